/*
 * Looks up one binding by row index and variable name; a row out of range and an unbound variable
 * both give nullptr.
 */
#include "store/SparqlResults.h"

namespace store {

const rdf::StringObj* SparqlResults::Find(size_t row, const std::string& variable) const {
    if (row >= rows.size())
        return nullptr;
    const auto found = rows[row].find(variable);
    return found == rows[row].end() ? nullptr : &found->second;
}

}  // namespace store
