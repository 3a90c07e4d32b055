#pragma once
// The statements of one resource as the details pane lists them: those the
// drawing shows (literal boxes included, hidden or not) joined with those a
// store sent, each once, outgoing first, in predicate order.
#include <string>
#include <vector>

#include "layout/VisualGraph.h"
#include "rdf/CDOMRDFgraph.h"
#include "rdf/StringObj.h"

namespace document {

struct ResourceStatement {
    bool outgoing = true;   // the resource is the subject (else the object)
    std::string predicate;  // full IRI
    rdf::StringObj other;   // the object, or the subject of an incoming statement
    friend bool operator==(const ResourceStatement&, const ResourceStatement&) = default;
};

// The statements of the resource `iri` in the drawing ("N more" nodes aside).
std::vector<ResourceStatement> DrawnStatements(const layout::VisualGraph& graph,
                                               const std::string& iri);
// The statements of `iri` in a page fetched from a store.
std::vector<ResourceStatement> FetchedStatements(const rdf::CDOMRDFgraph& page,
                                                 const std::string& iri);
// Both lists as one: sorted, each statement once.
std::vector<ResourceStatement> JoinStatements(std::vector<ResourceStatement> a,
                                              const std::vector<ResourceStatement>& b);

}  // namespace document
