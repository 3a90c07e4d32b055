/*
 * Collects head variables, rows and bindings as a result reader meets them, and in Complete turns
 * them into a ResultSet whose columns follow the head. Rows get their columns in the order names
 * are first seen, which is the head's order when the head comes first. m_columns and m_rowColumns
 * track that order and m_head tracks the head's order, and Complete reconciles the two. A reader
 * calls AddHeadVariable and EndHead, then StartRow and Bind for each row, or SetBoolean instead,
 * and then Complete once.
 */
#include "store/ResultsBuilder.h"

#include <algorithm>

namespace store {

void ResultsBuilder::AddHeadVariable(std::string_view name) {
    m_headSeen = true;
    if (std::find(m_head.begin(), m_head.end(), name) != m_head.end())
        return;
    m_head.emplace_back(name);
    // Once a row exists, the head no longer creates columns; Complete moves the cells into the
    // head's order instead.
    if (m_result.rows.empty())
        Column(name);  // the head first, as usual: its order is the rows' order
}

int ResultsBuilder::Column(std::string_view name) {
    const auto found = m_columns.find(std::string(name));
    if (found != m_columns.end())
        return found->second;
    const int column = static_cast<int>(m_rowColumns.size());
    m_columns.emplace(std::string(name), column);
    m_rowColumns.emplace_back(name);
    // A new column widens every row so far, leaving the new cell Unbound in each.
    for (auto& row : m_result.rows)
        row.resize(m_rowColumns.size());
    return column;
}

void ResultsBuilder::StartRow() {
    m_result.rows.emplace_back(m_rowColumns.size());
}

bool ResultsBuilder::Bind(std::string_view name, ResultTerm term, std::string& error) {
    // A Bind before any StartRow opens the first row.
    if (m_result.rows.empty())
        StartRow();
    // This is the 1-based number of the row being filled.
    const std::size_t rowNumber = m_result.rows.size();
    // Before EndHead, an unknown name simply gets a new column, and Complete checks it against the
    // head later.
    if (m_headDone && !m_columns.count(std::string(name))) {
        error = "row " + std::to_string(rowNumber) + " of the result binds ?" + std::string(name) +
                ", which the result's head does not list";
        return false;
    }
    const int column = Column(name);
    ResultTerm& cell = m_result.rows.back()[static_cast<std::size_t>(column)];
    if (cell.kind != TermKind::Unbound) {
        error = "row " + std::to_string(rowNumber) + " of the result binds ?" + std::string(name) +
                " twice";
        return false;
    }
    cell = std::move(term);
    return true;
}

void ResultsBuilder::SetBoolean(bool value) {
    m_result.isBoolean = true;
    m_result.boolean = value;
}

bool ResultsBuilder::Complete(std::string& error) {
    if (m_result.isBoolean) {
        m_result.rows.clear();
        return true;
    }
    // A head that was seen but is empty still makes a valid empty table; only a document with no
    // head, no rows and no bindings fails.
    if (!m_headSeen && m_result.rows.empty() && m_rowColumns.empty()) {
        error = "the result has neither a head nor an answer";
        return false;
    }
    for (const std::string& name : m_rowColumns) {
        if (std::find(m_head.begin(), m_head.end(), name) == m_head.end()) {
            error = "the result binds ?" + name + ", which the result's head does not list";
            return false;
        }
    }
    m_result.variables = m_head;
    // Virtuoso answers an ASK in JSON as a table of one column: a row holding
    // 1 for yes, no row for no.
    if (m_head.size() == 1 && (m_head[0] == "__ask_retval" || m_head[0] == "__ASK_RETVAL") &&
        m_result.rows.size() <= 1) {
        const bool yes = m_result.rows.size() == 1 && !m_result.rows[0].empty() &&
                         (m_result.rows[0][0].value == "1" || m_result.rows[0][0].value == "true");
        SetBoolean(yes);
        m_result.variables.clear();
        m_result.rows.clear();
        return true;
    }
    if (m_rowColumns.size() == m_head.size() &&
        std::equal(m_head.begin(), m_head.end(), m_rowColumns.begin())) {
        return true;
    }
    // The rows came before the head: their columns are put in its order.
    std::vector<int> from(m_head.size(), -1);
    // For example, head {a,b} with row columns {b,a} gives from {1,0}. A head variable that no row
    // bound stays -1, and its cells stay Unbound.
    for (std::size_t i = 0; i < m_head.size(); ++i) {
        const auto found = m_columns.find(m_head[i]);
        if (found != m_columns.end())
            from[i] = found->second;
    }
    for (auto& row : m_result.rows) {
        std::vector<ResultTerm> ordered(m_head.size());
        for (std::size_t i = 0; i < m_head.size(); ++i) {
            if (from[i] >= 0 && static_cast<std::size_t>(from[i]) < row.size())
                ordered[i] = std::move(row[static_cast<std::size_t>(from[i])]);
        }
        row = std::move(ordered);
    }
    return true;
}

}  // namespace store
