#pragma once
// The parser's names for blank nodes: "genid" and a decimal counter for an
// unnamed node, "_" and the rdf:nodeID value (or the document's label) for a
// named one.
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

// The name an export gives a blank node: a named node's "_" marker taken off
// ("_x" is written x), which reading the export back puts on again, so labels
// stay the same across any number of round trips; "genidN" as it is. For
// rdf:nodeID (`xmlName`) the marker stays when the rest cannot start an XML name.
inline std::string_view ExportedBlankNodeName(std::string_view label, bool xmlName) {
    if (label.size() < 2 || label[0] != '_')
        return label;
    const auto first = static_cast<unsigned char>(label[1]);
    const bool nameStart =
        (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first >= 0x80;
    return xmlName && !nameStart ? label : label.substr(1);
}

}  // namespace rdf
