#pragma once
// The results table of a SELECT, a tab beside the drawings: sorting by a
// column, copy of cells (Ctrl+C) and of whole rows, export as CSV or TSV, and
// a double click on an IRI that opens the resource's neighbourhood.
#include <QWidget>
#include <functional>
#include <string>

#include "store/ResultSet.h"

class QSortFilterProxyModel;
class QTableView;

namespace rdf {
class MessageSink;
}

namespace ui {

class ResultsModel;

class ResultsView : public QWidget {
    Q_OBJECT
public:
    using OpenResource = std::function<void(const std::string& iri)>;

    ResultsView(ResultsModel* model, rdf::MessageSink& messages, OpenResource openResource,
                QWidget* parent = nullptr);

    // The selected cells as lines of tab-separated plain texts (IRIs whole).
    QString SelectedCellsText() const;
    // The rows holding a selected cell, as TSV lines of whole terms.
    QString SelectedRowsText() const;
    // Writes the table, in its current order of rows, as CSV or TSV; false
    // (after a message) when the file cannot be written.
    bool Export(const QString& path, bool csv);

    QTableView* Table() const { return m_table; }
    const ResultsModel& Model() const { return *m_model; }

private:
    void CopyCells();
    void CopyRows();
    void AskExport(bool csv);
    store::ResultSet InViewOrder() const;

    ResultsModel* m_model;
    QSortFilterProxyModel* m_sorted;
    QTableView* m_table;
    rdf::MessageSink& m_messages;
    OpenResource m_openResource;
};

}  // namespace ui
