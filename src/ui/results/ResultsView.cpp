/*
 * Shows a ResultsModel through a sort proxy, so clicking a header reorders only the view while the
 * model keeps the store's order. Each way back to a term (double click, copy, export) maps the
 * view index to a source row through the proxy before asking the model. Copy and export are
 * actions on the table, and export writes through QSaveFile and reports a failure to the message
 * sink.
 */
#include "ui/results/ResultsView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QSaveFile>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <map>
#include <set>

#include "rdf/MessageSink.h"
#include "store/ResultsText.h"
#include "ui/results/ResultsModel.h"

namespace ui {

ResultsView::ResultsView(ResultsModel* model, rdf::MessageSink& messages, OpenResource openResource,
                         QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_sorted(new QSortFilterProxyModel(this)),
      m_table(new QTableView(this)),
      m_messages(messages),
      m_openResource(std::move(openResource)) {
    // Reparenting the model to the view makes it deleted together with the view.
    model->setParent(this);
    m_sorted->setSourceModel(model);
    // The proxy sorts by kSortRole, so numeric literals compare as numbers rather than by their
    // display text.
    m_sorted->setSortRole(ResultsModel::kSortRole);
    m_table->setModel(m_sorted);
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(-1, Qt::AscendingOrder);  // the store's order until a header is clicked
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->horizontalHeader()->setDefaultSectionSize(220);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);

    // Each action lives on the table and shows in its context menu through ActionsContextMenu; its
    // shortcut works only while the table or a child of it has focus.
    const auto add = [this](const QString& text, const QKeySequence& keys, auto slot) {
        auto* action = new QAction(text, m_table);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, slot);
        m_table->addAction(action);
    };
    add(tr("Copy"), QKeySequence::Copy, [this] { CopyCells(); });
    add(tr("Copy Rows"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), [this] { CopyRows(); });
    add(tr("Export CSV..."), {}, [this] { AskExport(true); });
    add(tr("Export TSV..."), {}, [this] { AskExport(false); });

    // Only an IRI cell opens anything, and only when an opener was given; the full IRI is passed,
    // not the shortened text the cell shows.
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        const QModelIndex source = m_sorted->mapToSource(index);
        const store::ResultTerm& term = m_model->Term(source.row(), source.column());
        if (term.kind == store::TermKind::Iri && m_openResource)
            m_openResource(term.value);
    });
}

QString ResultsView::SelectedCellsText() const {
    // Cells by their place in the view, so the text reads as the table does.
    std::map<int, std::map<int, QString>> cells;
    // The nested std::map orders cells by view row and column, so the text follows reading order
    // whatever order the selection was made in; unselected columns are left out, not written as
    // empty fields.
    for (const QModelIndex& index : m_table->selectionModel()->selectedIndexes()) {
        const QModelIndex source = m_sorted->mapToSource(index);
        cells[index.row()][index.column()] = QString::fromStdString(
            store::TermAsPlainText(m_model->Term(source.row(), source.column())));
    }
    QString text;
    for (const auto& [row, columns] : cells) {
        QStringList line;
        for (const auto& [column, cell] : columns)
            line << cell;
        text += line.join('\t') + '\n';
    }
    return text;
}

QString ResultsView::SelectedRowsText() const {
    std::set<int> rows;
    // The set holds each view row once, however many of its cells are selected, in the order
    // shown; every row is then written with all its columns.
    for (const QModelIndex& index : m_table->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    QString text;
    for (int row : rows) {
        const int source = m_sorted->mapToSource(m_sorted->index(row, 0)).row();
        QStringList line;
        for (int column = 0; column < m_model->columnCount(); ++column)
            line << QString::fromStdString(store::TermAsTsv(m_model->Term(source, column)));
        text += line.join('\t') + '\n';
    }
    return text;
}

void ResultsView::CopyCells() {
    QApplication::clipboard()->setText(SelectedCellsText());
}

void ResultsView::CopyRows() {
    QApplication::clipboard()->setText(SelectedRowsText());
}

store::ResultSet ResultsView::InViewOrder() const {
    store::ResultSet ordered;
    ordered.variables = m_model->Results().variables;
    ordered.rows.reserve(static_cast<std::size_t>(m_sorted->rowCount()));
    // Rows are taken in proxy order, so an export matches the sort currently shown.
    for (int row = 0; row < m_sorted->rowCount(); ++row) {
        const int source = m_sorted->mapToSource(m_sorted->index(row, 0)).row();
        ordered.rows.push_back(m_model->Results().rows[static_cast<std::size_t>(source)]);
    }
    return ordered;
}

bool ResultsView::Export(const QString& path, bool csv) {
    const store::ResultSet ordered = InViewOrder();
    const std::string text = csv ? store::ResultsAsCsv(ordered) : store::ResultsAsTsv(ordered);
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit. A failed open, a short write or a failed
    // commit skips the commit and shows one message with Qt's error text.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit()) {
        m_messages.ShowMessage("The results could not be written to " + path.toStdString() + ": " +
                               file.errorString().toStdString());
        return false;
    }
    return true;
}

void ResultsView::AskExport(bool csv) {
    const QString path =
        QFileDialog::getSaveFileName(this, csv ? tr("Export CSV") : tr("Export TSV"), QString(),
                                     csv ? tr("CSV files (*.csv)") : tr("TSV files (*.tsv)"));
    // A cancelled dialog returns an empty path, and then nothing is written.
    if (!path.isEmpty())
        Export(path, csv);
}

}  // namespace ui
