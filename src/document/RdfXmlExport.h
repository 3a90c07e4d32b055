#pragma once
// The graph on screen as an RDF/XML document: every resource box with
// outgoing links is one rdf:Description, every link one property element
// (an "a" link an rdf:type), in the order of the boxes and of their links.
// Namespaces come from the document's prefix table.
#include <deque>
#include <string>
#include <string_view>

#include "layout/VisualGraph.h"
#include "rdf/PrefixTable.h"

namespace document {

// Appends the document to `out`; returns an empty string on success, else
// the reason nothing was written (see rdf::WriteRdfXml).
std::string ExportRdfXml(const layout::VisualGraph& graph, const rdf::PrefixTable& prefixes,
                         std::string& out);

// The predicate URI of a link: its own, rdf:type for an "a" link, else its
// label spelt out with the prefixes (kept in `spelt`, which must outlive it).
std::string_view LinkPredicate(const layout::CGraphLink& link, const rdf::PrefixTable& prefixes,
                               std::deque<std::string>& spelt);

// The warning for a file that cannot be written ("%s" is the path).
inline constexpr const char* kCouldNotCreate = "could not create '%s'";

}  // namespace document
