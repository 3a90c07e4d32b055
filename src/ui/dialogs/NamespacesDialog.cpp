/*
 * Edits a prefix table as a two-column QTableWidget of URI and prefix. Rows come from
 * NamespaceRowsOf. Standard rows carry a flag under kStandardRole and are locked against editing.
 * Edits touch only the widget. Rows() reads the widget back into NamespaceRow values, and both
 * Suggest and accept work on those. accept commits any open cell edit and runs CheckNamespaceRows.
 * It stores the checked table in m_result and closes, or warns and stays open.
 */
#include "ui/dialogs/NamespacesDialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "rdf/MessageSink.h"
#include "ui/common/UserPrompts.h"

namespace ui {

namespace {

// Item data marking a standard row.
constexpr int kStandardRole = Qt::UserRole;
// Standard rows get this fixed background and black text, so they look the same in light and dark
// styles.
const QColor kStandardBackground(255, 255, 200);

}  // namespace

CDialNamespaces::CDialNamespaces(const rdf::PrefixTable& table, const layout::VisualGraph* graph,
                                 rdf::MessageSink& messages, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent),
      m_graph(graph),
      m_messages(messages),
      m_prompts(prompts),
      m_table(new QTableWidget(0, 2, this)),
      m_suggest(new QPushButton(QStringLiteral("Suggest"), this)) {
    setWindowTitle(graph ? QStringLiteral("Graph namespaces and prefixes")
                         : QStringLiteral("Global namespaces and prefixes"));
    resize(640, 420);

    m_table->setObjectName(QStringLiteral("namespaces"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("URI"), QStringLiteral("prefix")});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(kUriColumn, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(kPrefixColumn, QHeaderView::Fixed);
    m_table->setColumnWidth(kPrefixColumn, 75);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // AnyKeyPressed lets typing on a selected cell start editing it without a double click.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this, &CDialNamespaces::ShowContextMenu);
    // Rows are appended in the order NamespaceRowsOf returns them.
    for (const document::NamespaceRow& row : document::NamespaceRowsOf(table))
        AddRow(m_table->rowCount(), row);

    // The keys do what the context menu does.
    auto* insert = new QAction(this);
    insert->setShortcut(QKeySequence(Qt::Key_Insert));
    // WidgetShortcut fires only while the table itself has focus. Insert and Delete typed inside
    // an open cell editor therefore edit the text and do not add or remove rows.
    insert->setShortcutContext(Qt::WidgetShortcut);
    connect(insert, &QAction::triggered, this, &CDialNamespaces::InsertPrefix);
    m_table->addAction(insert);
    auto* remove = new QAction(this);
    remove->setShortcut(QKeySequence(Qt::Key_Delete));
    remove->setShortcutContext(Qt::WidgetShortcut);
    connect(remove, &QAction::triggered, this, &CDialNamespaces::DeletePrefix);
    m_table->addAction(remove);

    m_suggest->setObjectName(QStringLiteral("suggest"));
    // With auto-default off, focusing Suggest never makes it the default button, so Enter still
    // reaches OK.
    m_suggest->setAutoDefault(false);
    m_suggest->setToolTip(
        QStringLiteral("Propose prefixes for the namespaces the graph uses without one"));
    // Suggest needs a graph to scan, so it is hidden for the global table.
    m_suggest->setVisible(graph != nullptr);
    connect(m_suggest, &QPushButton::clicked, this, &CDialNamespaces::Suggest);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDialNamespaces::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDialNamespaces::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_suggest);
    bottom->addStretch(1);
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addLayout(bottom);
}

void CDialNamespaces::AddRow(int row, const document::NamespaceRow& values) {
    m_table->insertRow(row);
    for (int column : {kUriColumn, kPrefixColumn}) {
        auto* item = new QTableWidgetItem(
            QString::fromStdString(column == kUriColumn ? values.uri : values.prefix));
        // Both cells carry the standard flag, but Rows, DeletePrefix and the context menu read it
        // from the URI cell only.
        item->setData(kStandardRole, values.standard);
        if (values.standard) {
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setBackground(kStandardBackground);
            item->setForeground(QColor(Qt::black));  // readable on pale yellow in dark looks too
            item->setToolTip(QStringLiteral("A standard prefix: it cannot be changed"));
        }
        m_table->setItem(row, column, item);
    }
}

std::vector<document::NamespaceRow> CDialNamespaces::Rows() const {
    std::vector<document::NamespaceRow> rows;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem* uri = m_table->item(row, kUriColumn);
        const QTableWidgetItem* prefix = m_table->item(row, kPrefixColumn);
        // A missing cell reads as an empty string, and a row without a URI item counts as not
        // standard.
        rows.push_back({uri ? uri->text().toStdString() : std::string(),
                        prefix ? prefix->text().toStdString() : std::string(),
                        uri && uri->data(kStandardRole).toBool()});
    }
    return rows;
}

void CDialNamespaces::InsertPrefix() {
    const QList<QTableWidgetSelectionRange> selected = m_table->selectedRanges();
    int row = m_table->rowCount();
    if (!selected.isEmpty()) {
        // Selection is single-row, so the first range's top row is the selected row. The new row
        // goes before it and pushes it down by one.
        row = selected.front().topRow();
        // Cleared first so the new row becomes the only selection.
        m_table->clearSelection();
    }
    AddRow(row, {});
    m_table->selectRow(row);
    m_table->setCurrentCell(row, kUriColumn);
    // The URI cell opens for editing at once, so the user can type the namespace straight away.
    m_table->editItem(m_table->item(row, kUriColumn));
}

void CDialNamespaces::DeletePrefix() {
    const QList<QTableWidgetSelectionRange> selected = m_table->selectedRanges();
    m_table->clearSelection();
    // From the bottom up, so the row numbers still to come stay valid.
    for (auto range = selected.rbegin(); range != selected.rend(); ++range) {
        // Inside each range the rows also go bottom-up. Standard rows are skipped, and because of
        // the clearSelection above they end up deselected.
        for (int row = range->bottomRow(); row >= range->topRow(); --row) {
            const QTableWidgetItem* uri = m_table->item(row, kUriColumn);
            if (!(uri && uri->data(kStandardRole).toBool()))
                m_table->removeRow(row);
        }
    }
}

void CDialNamespaces::Suggest() {
    if (!m_graph)
        return;
    // Disabled after one run and re-enabled only by reopening the dialog.
    m_suggest->setEnabled(false);  // once per opening
    std::vector<document::NamespaceRow> rows = Rows();
    // SuggestPrefixes appends to rows, so the entries from index before onward are the proposals.
    // For example, 7 rows with 2 accepted proposals gives size 9, and rows[7] and rows[8] are
    // added to the table.
    const size_t before = rows.size();
    document::SuggestPrefixes(*m_graph, rows, [this](const std::string& question) {
        // Each question becomes a yes/no prompt parented to this dialog. The answer decides
        // whether that proposal is kept.
        return m_prompts.AskYesNo(this, QString::fromStdString(question));
    });
    // The rows typed so far stay; the accepted proposals come after them.
    for (size_t i = before; i < rows.size(); ++i)
        AddRow(m_table->rowCount(), rows[i]);
}

void CDialNamespaces::accept() {
    // An edit still open counts as typed.
    if (QWidget* editor = m_table->focusWidget(); editor && editor != m_table)
        m_table->setFocus();
    m_table->clearSelection();
    const document::NamespaceRowsCheck check = document::CheckNamespaceRows(Rows());
    // On failure m_result keeps its previous value and the dialog stays open for corrections.
    if (!check.table) {
        m_messages.ShowWarning(check.warning);
        return;
    }
    m_result = check.table;
    QDialog::accept();
}

void CDialNamespaces::ShowContextMenu(const QPoint& at) {
    // rowAt returns -1 below the last row. Then nothing new is selected, and Insert places its row
    // before any row already selected, or at the end.
    const int row = m_table->rowAt(at.y());
    if (row >= 0)
        m_table->selectRow(row);
    QMenu menu(this);
    menu.addAction(QStringLiteral("Insert prefix"), this, &CDialNamespaces::InsertPrefix);
    const QTableWidgetItem* uri = row >= 0 ? m_table->item(row, kUriColumn) : nullptr;
    // Delete is offered only for a non-standard row under the cursor.
    if (uri && !uri->data(kStandardRole).toBool())
        menu.addAction(QStringLiteral("Delete prefix"), this, &CDialNamespaces::DeletePrefix);
    // The request position is in viewport coordinates, so it is mapped from the viewport, not from
    // the table.
    menu.exec(m_table->viewport()->mapToGlobal(at));
}

}  // namespace ui
