#pragma once
// Writes triples as an RDF/XML document. The namespaces of a prefix table are
// written twice: as DOCTYPE entities, which shorten URIs and literal texts
// (&ex;name), and as namespace declarations, which name the property elements.
// Each subject becomes one rdf:Description with one property element per
// statement; blank nodes (the parser's labels) are written with rdf:nodeID, so
// the file reads back to the same graph.
//
// The writer is fed plain records and knows nothing of where they come from.
// A predicate that no prefix of the table turns into an element name gets a
// generated prefix (ns0, ns1, ...) for the namespace left of its longest
// trailing XML name. Table entries that cannot be declared in XML (a prefix
// that is not an XML name, a prefix used twice, a reserved prefix or
// namespace) are left out. The RDF namespace is always declared, as "rdf"
// (the prefix readers expect), whatever prefix the table gives it.
//
// Cost: one pass over the records after one pass over their predicates; the
// text is appended to a string.
#include <string>
#include <string_view>
#include <vector>

#include "rdf/PrefixTable.h"
#include "rdf/StringObj.h"

namespace rdf {

// One statement of a subject: the predicate URI and its object term.
struct RdfXmlProperty {
    std::string_view predicate;
    const StringObj* object = nullptr;
};

// One subject (a URI or a blank-node label) and its statements in the order
// they are written.
struct RdfXmlDescription {
    std::string_view subject;
    std::vector<RdfXmlProperty> properties;
};

// Appends the whole document to `out`. Returns an empty string on success;
// else the reason, and `out` is left as it was: a predicate that cannot be an
// element name, or a text holding a character an XML file cannot carry
// (control characters other than tab, line feed and carriage return).
std::string WriteRdfXml(const std::vector<RdfXmlDescription>& descriptions,
                        const PrefixTable& prefixes, std::string& out);

}  // namespace rdf
