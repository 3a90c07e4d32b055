#pragma once
// XML names without a colon (NCName): what may follow a prefix in an element
// name, and what rdf:nodeID values and prefixes must be. Characters follow the
// XML 1.0 name rules, limited to the Basic Multilingual Plane (the XML reader
// Orb parses with takes no names beyond it).
#include <string_view>

namespace rdf {

// True when `text` is a non-empty NCName (valid UTF-8 throughout).
bool IsNcName(std::string_view text);

// The offset where the longest NCName at the end of `text` starts; text.size()
// when `text` does not end with one. So "http://ex.org/a1" gives the offset of
// "a1", and "http://ex.org/" gives its size.
size_t NcNameTailStart(std::string_view text);

}  // namespace rdf
