#pragma once
// The details pane: every statement of the resource selected in a drawing --
// literals with their language or datatype even when the drawing hides them,
// IRIs as links that open a drawing around them or expand them in place --
// with the counts of its links out and in, asked of the store when the
// drawing came from one (the drawing may hold only part), and Copy IRI.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "document/ResourceStatements.h"
#include "document/StoreSession.h"

class QLabel;
class QPushButton;
class QTextBrowser;
class QUrl;

namespace ui {

class CGraphFrame;

struct DetailsPanelContext {
    document::StoreSession* session = nullptr;
    int storePageSize = 500;  // statements asked of the store at most
    // A drawing around `iri` in the store's graph `graph` ("" for all).
    std::function<void(const std::string& iri, const std::string& graph)> openAround;
    // Expand of the node at this index of the window's drawing.
    std::function<void(CGraphFrame& frame, size_t node)> expand;
};

class CDetailsPanel : public QWidget {
    Q_OBJECT
public:
    explicit CDetailsPanel(DetailsPanelContext context, QWidget* parent = nullptr);

    // Shows the one resource selected in `frame` (none: a hint), its statements
    // in the drawing at once, then those of the store when it answers.
    void ShowSelection(CGraphFrame* frame);

    // What the pane shows, for tests: the resource and the statements listed.
    const std::string& Iri() const { return m_iri; }
    const std::vector<document::ResourceStatement>& Statements() const { return m_statements; }
    QLabel* CountsLabel() const { return m_counts; }
    QTextBrowser* Text() const { return m_text; }
    // Follows a link of the text as a click on it would ("around:N", "expand:N").
    void FollowLink(const QUrl& link);

private:
    void Read(const std::shared_ptr<const document::NeighbourhoodReply>& reply);
    void Render();
    QString TermHtml(const rdf::StringObj& term);
    QString Short(const std::string& iri) const;

    DetailsPanelContext m_context;
    QLabel* m_title = nullptr;
    QLabel* m_counts = nullptr;
    QPushButton* m_copy = nullptr;
    QTextBrowser* m_text = nullptr;

    QPointer<CGraphFrame> m_frame;
    std::string m_iri;
    std::string m_graph;  // the store graph the drawing came from
    std::vector<document::ResourceStatement> m_statements;
    std::vector<std::string> m_linked;  // the IRIs the links name, by number
    QString m_countText;
    unsigned m_ticket = 0;  // the store request for m_iri, 0 when none waits
};

}  // namespace ui
