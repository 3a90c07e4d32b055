#pragma once
// The triples of a loaded graph as N-Triples lines: what `orb triples` prints.
// Blank nodes (labels genidN made by the parser, _x for rdf:nodeID x) are
// written as _: labels, rdf:type statements included.
#include <string>
#include <string_view>
#include <vector>

#include "rdf/CDOMRDFgraph.h"
#include "rdf/StringObj.h"

namespace store {

// True for the parser's blank-node labels: "genid" and digits, or "_" and a name.
bool IsBlankNodeLabel(std::string_view term);

// One term: <iri>, _:label, or a literal "..." with @lang or ^^<datatype>
// (none for xsd:string).
std::string NTriplesTerm(const rdf::StringObj& term);
std::string NTriplesResource(std::string_view uriOrLabel);

// A language tag as N-Triples allows it: runs of bytes other than ASCII
// letters and digits become '-' ("en_US" gives "en-US"); a first subtag that
// is not all letters gets "x-" in front. Empty when nothing is left.
std::string NTriplesLanguageTag(std::string_view lang);

// Every stored triple as one line (without line end), sorted by bytes.
std::vector<std::string> NTriplesLines(const rdf::CDOMRDFgraph& graph);

}  // namespace store
