#pragma once
// The prefixes a drawing's labels use, whatever was loaded first: the
// catalog's, then the graph's own declarations, then a built-in table of
// well-known vocabularies. A name a store made up (ns1, ns2, ...) never stands
// in for a namespace the catalog or the table names.
#include <string_view>

#include "rdf/CDOMRDFgraph.h"
#include "rdf/PrefixTable.h"

namespace document {

// rdf, rdfs, owl, xsd, foaf, dc, dcterms, skos, schema and a few more.
const rdf::PrefixTable& WellKnownPrefixes();

// "ns" and digits: the kind of prefix stores generate for namespaces they
// were given no name for.
bool IsGeneratedPrefix(std::string_view prefix);

// The table for a drawing of a graph declaring `graph`. A namespace keeps the
// first name it gets in the order above; a prefix name is given to one
// namespace only (the first). `wellKnown` is the part of the built-in table
// to add (by default all of it).
rdf::PrefixTable DrawingPrefixes(const rdf::PrefixTable& catalog, const rdf::PrefixTable& graph,
                                 const rdf::PrefixTable& wellKnown = WellKnownPrefixes());

// The well-known namespaces `graph` uses (in a subject, predicate, resource
// object or type), so a drawing's table (and what it exports) holds no
// namespace the graph never names.
rdf::PrefixTable WellKnownPrefixesUsedBy(const rdf::CDOMRDFgraph& graph);

// The prefix of a pattern or datatype such as "person:*" when the table has
// no namespace for it; empty when it has one, or when the text is no prefixed
// name ("http://...", "*").
std::string_view UndeclaredPrefix(std::string_view text, const rdf::PrefixTable& table);

}  // namespace document
