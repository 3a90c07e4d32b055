#pragma once
// The Find pane: a box for words, the graph to search (or all of them), and
// the hits, 50 at a time with "More hits". Enter in the box searches; Enter or
// a double click on a hit opens a drawing around it. Each search runs as a
// task on a worker (progress and Cancel as for a load); the status bar is told
// how many hits came and which way the store was searched.
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "rdf/MessageSink.h"
#include "rdf/PrefixTable.h"
#include "store/ResourceSearch.h"
#include "store/StoreExploration.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui {

class TaskRunner;

struct SearchPanelContext {
    store::StoreConnection* connection = nullptr;
    TaskRunner* tasks = nullptr;
    rdf::MessageSink* messages = nullptr;
    const rdf::PrefixTable* prefixes = nullptr;        // for the prefixed IRIs shown
    std::function<store::StoreAddress()> address;      // the store in use
    std::function<std::vector<std::string>()> graphs;  // the store's graph names
    std::function<store::SearchSettings()> settings;
    // Opens a drawing around a hit, in the graph searched (empty: all).
    std::function<void(const std::string& iri, const std::string& graph)> openAround;
    std::function<void(const QString&)> showStatus;
};

class CSearchPanel : public QWidget {
    Q_OBJECT
public:
    explicit CSearchPanel(SearchPanelContext context, QWidget* parent = nullptr);

    // Ctrl+F: the box gets the focus with its words selected.
    void FocusSearchBox();
    // The store changed: its graphs are listed anew and its way of searching found again.
    void StoreChanged();

    QLineEdit* SearchBox() const { return m_box; }
    QListWidget* Hits() const { return m_hits; }
    QPushButton* MoreButton() const { return m_more; }

private:
    void Search(bool more);
    void ShowHits(const std::vector<store::SearchHit>& hits, bool more, store::SearchMethod method);
    void OpenCurrentHit();
    std::string ChosenGraph() const;

    SearchPanelContext m_context;
    QLineEdit* m_box = nullptr;
    QComboBox* m_graph = nullptr;
    QListWidget* m_hits = nullptr;
    QPushButton* m_more = nullptr;
    QLabel* m_summary = nullptr;
    store::SearchRequest m_last;                          // the request of the hits shown
    std::map<std::string, store::SearchMethod> m_method;  // found per store URL
};

}  // namespace ui
