#pragma once
// The namespaces dialog: edits a copy of a prefix table (the global one, or a
// graph document's) as rows of namespace URI and prefix, edited in place.
// The five standard rows are pale yellow and can be neither edited nor
// deleted. The context menu (and the Insert and Delete keys) insert and delete
// rows. For a document, Suggest proposes "ns%d" prefixes for the namespaces
// its resources use without one (once per opening). OK runs the checks of
// NamespaceRows.h; on a failure it warns and stays open, else Result() holds
// the new table. Nothing changes in the edited table itself: the caller
// applies the result.
#include <QDialog>
#include <optional>
#include <vector>

#include "document/NamespaceRows.h"
#include "layout/VisualGraph.h"
#include "rdf/PrefixTable.h"

class QPushButton;
class QTableWidget;

namespace rdf {
class MessageSink;
}

namespace ui {

class UserPrompts;

class CDialNamespaces : public QDialog {
    Q_OBJECT
public:
    // `graph` is the document's visual graph, or null for the global table
    // (then there is no Suggest). Warnings go to `messages`, Suggest's
    // questions to `prompts`.
    CDialNamespaces(const rdf::PrefixTable& table, const layout::VisualGraph* graph,
                    rdf::MessageSink& messages, UserPrompts& prompts, QWidget* parent = nullptr);

    // The accepted table; empty until OK passed its checks.
    const std::optional<rdf::PrefixTable>& Result() const { return m_result; }

    QTableWidget* Table() const { return m_table; }
    QPushButton* SuggestButton() const { return m_suggest; }
    std::vector<document::NamespaceRow> Rows() const;

    // Insert prefix (325): a new empty row before the selected one, or at the
    // end; its URI cell is edited.
    void InsertPrefix();
    // Delete prefix (326): selected rows go, standard rows are only deselected.
    void DeletePrefix();
    void Suggest();

    void accept() override;

    static constexpr int kUriColumn = 0;
    static constexpr int kPrefixColumn = 1;

private:
    void AddRow(int row, const document::NamespaceRow& values);
    void ShowContextMenu(const QPoint& at);

    const layout::VisualGraph* m_graph;
    rdf::MessageSink& m_messages;
    UserPrompts& m_prompts;
    QTableWidget* m_table;
    QPushButton* m_suggest;
    std::optional<rdf::PrefixTable> m_result;
};

}  // namespace ui
