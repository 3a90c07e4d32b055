/*
 * Reorders a result table's columns in place, moving the variable names and every row's cells
 * together so that each row still lines up with `variables`.
 */
#include "store/ResultSet.h"

#include <algorithm>

namespace store {

void OrderColumns(ResultSet& results, const std::vector<std::string>& order) {
    std::vector<std::size_t> from;
    for (const std::string& name : order) {
        const auto at = std::find(results.variables.begin(), results.variables.end(), name);
        const auto index = static_cast<std::size_t>(at - results.variables.begin());
        // For example, variables {a,b,c} with order {c,x,c} give from {2,0,1}: "x" is missing and
        // the second "c" repeats, so both are dropped, and the result is {c,a,b}.
        if (at != results.variables.end() &&
            std::find(from.begin(), from.end(), index) == from.end())
            from.push_back(index);
    }
    for (std::size_t i = 0; i < results.variables.size(); ++i) {
        if (std::find(from.begin(), from.end(), i) == from.end())
            from.push_back(i);
    }
    std::vector<std::string> names;
    for (std::size_t i : from)
        names.push_back(results.variables[i]);
    results.variables = std::move(names);
    for (auto& row : results.rows) {
        std::vector<ResultTerm> ordered;
        ordered.reserve(from.size());
        for (std::size_t i : from)
            ordered.push_back(i < row.size() ? std::move(row[i]) : ResultTerm{});
        row = std::move(ordered);
    }
}

}  // namespace store
