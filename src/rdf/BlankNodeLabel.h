#pragma once
// The parser's names for blank nodes: "genid" and a decimal counter for an
// unnamed node, "_" and the rdf:nodeID value for a named one.
#include <algorithm>
#include <string_view>

namespace rdf {

inline bool IsBlankNodeLabel(std::string_view term) {
    if (term.size() >= 2 && term[0] == '_')
        return true;
    if (term.size() > 5 && term.substr(0, 5) == "genid")
        return std::all_of(term.begin() + 5, term.end(),
                           [](char c) { return c >= '0' && c <= '9'; });
    return false;
}

}  // namespace rdf
