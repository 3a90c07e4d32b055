/*
 * Presents a store::ResultSet as a read-only Qt table whose rows and columns come straight from
 * the result's rows and variables. data() turns each term into display text, a tool-tip or a sort
 * key. headerData labels columns as ?variable and rows from 1. IRIs and datatypes are shortened
 * through the prefix table the model holds from construction.
 */
#include "ui/results/ResultsModel.h"

#include "store/ResultsText.h"

namespace ui {

namespace {

// True only for a datatype IRI in the XSD namespace whose local part is one of the listed numeric
// types; xsd:integer gives true, while xsd:string or a datatype outside that namespace gives
// false.
bool IsNumericType(const std::string& datatype) {
    static constexpr std::string_view kXsd = "http://www.w3.org/2001/XMLSchema#";
    // rfind from position 0 can only match at the start, so this tests whether the datatype begins
    // with the namespace.
    if (datatype.rfind(kXsd, 0) != 0)
        return false;
    const std::string_view local = std::string_view(datatype).substr(kXsd.size());
    for (std::string_view numeric :
         {"integer", "decimal", "double", "float", "int", "long", "short", "byte",
          "nonNegativeInteger", "positiveInteger", "negativeInteger", "nonPositiveInteger",
          "unsignedInt", "unsignedLong", "unsignedShort", "unsignedByte"}) {
        if (local == numeric)
            return true;
    }
    return false;
}

}  // namespace

ResultsModel::ResultsModel(store::ResultSet results, rdf::PrefixTable prefixes, QObject* parent)
    : QAbstractTableModel(parent), m_results(std::move(results)), m_prefixes(std::move(prefixes)) {}

int ResultsModel::rowCount(const QModelIndex& parent) const {
    // A flat table has no children, so any valid parent gets zero rows; columnCount follows the
    // same rule.
    return parent.isValid() ? 0 : static_cast<int>(m_results.rows.size());
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_results.variables.size());
}

const store::ResultTerm& ResultsModel::Term(int row, int column) const {
    // There is no range check, so row and column must lie within the results.
    return m_results.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

QString ResultsModel::CellText(const store::ResultTerm& term) const {
    switch (term.kind) {
        case store::TermKind::Unbound:
            return {};
        case store::TermKind::Iri:
            return QString::fromStdString(rdf::AbbreviateUri(term.value, m_prefixes));
        case store::TermKind::Blank:
            return QString::fromStdString("_:" + term.value);
        case store::TermKind::Literal:
            return QString::fromStdString(term.value);
    }
    return {};
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const store::ResultTerm& term = Term(index.row(), index.column());
    switch (role) {
        case Qt::DisplayRole:
            return CellText(term);
        case Qt::ToolTipRole: {
            if (term.kind != store::TermKind::Literal)
                return QString::fromStdString(store::TermAsTsv(term));
            // The tool-tip is built from a copy whose value is cut to its first 500 bytes and
            // whose third field is emptied; a non-empty datatype is then added after ^^ in its
            // shortened form, e.g. ^^xsd:integer.
            QString tip = QString::fromStdString(store::TermAsTsv(
                store::ResultTerm{term.kind, term.value.substr(0, 500), {}, term.language}));
            if (!term.datatype.empty())
                tip += "^^" + QString::fromStdString(rdf::AbbreviateUri(term.datatype, m_prefixes));
            return tip;
        }
        case kSortRole:
            // Numeric literals sort by value, so 10 follows 9 instead of preceding it as text
            // would. A value that does not parse, or any other kind of term, falls back to the
            // shown text.
            if (term.kind == store::TermKind::Literal && IsNumericType(term.datatype)) {
                bool ok = false;
                const double number = QString::fromStdString(term.value).toDouble(&ok);
                if (ok)
                    return number;
            }
            return CellText(term);
        default:
            return {};
    }
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return QString::fromStdString("?" + m_results.variables[static_cast<std::size_t>(section)]);
}

}  // namespace ui
