#pragma once
// Reads the entries of a W3C test manifest (Turtle): just enough Turtle for
// the manifests of the RDF test suites (prefixes, ";" lists, "( )" lists,
// long and short strings, comments).
#include <string>
#include <string_view>
#include <vector>

namespace rdf::test {

struct ManifestEntry {
    std::string name;    // mf:name
    std::string type;    // local name of the rdf:type, e.g. "TestXMLEval"
    std::string action;  // mf:action, relative to the manifest
    std::string result;  // mf:result, relative to the manifest; empty if none
};

// The entries listed by mf:entries, in their order.
std::vector<ManifestEntry> ReadManifest(std::string_view turtle);

}  // namespace rdf::test
