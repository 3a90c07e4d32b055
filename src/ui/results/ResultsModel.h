#pragma once
// A SELECT result as a Qt table model: one column per variable in the
// request's order, IRIs shortened with the catalog's prefixes as drawings
// show them, literals by their text (language and datatype in the tool-tip),
// numbers sorted as numbers.
#include <QAbstractTableModel>

#include "rdf/PrefixTable.h"
#include "store/ResultSet.h"

namespace ui {

class ResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The role that sorts: numbers for numeric literals, else the shown text.
    static constexpr int kSortRole = Qt::UserRole + 1;

    ResultsModel(store::ResultSet results, rdf::PrefixTable prefixes, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const store::ResultSet& Results() const { return m_results; }
    const store::ResultTerm& Term(int row, int column) const;
    // A cell as the table shows it.
    QString CellText(const store::ResultTerm& term) const;

private:
    store::ResultSet m_results;
    rdf::PrefixTable m_prefixes;
};

}  // namespace ui
