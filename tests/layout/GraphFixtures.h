#pragma once
// Small graphs shared by the layout tests.
#include <string>

#include "layout/LayoutEngine.h"
#include "rdf/CDOMRDFgraph.h"

namespace layout::testing {

inline constexpr const char* kXsdString = "http://www.w3.org/2001/XMLSchema#string";

// An RDF-like graph: `subjects` resources with a type, a shared hub, `leaves`
// literal values each and links between neighbours.
rdf::CDOMRDFgraph RdfLikeModel(int subjects, int leaves);

// An engine graph of `n` boxes of 60 x 14 with the given edges.
EngineGraph BoxesGraph(int n, std::vector<EngineEdge> edges);

// An RDF-like engine graph of about `nodes` boxes: subjects of varied widths
// with an rdf:type link to one of eight class hubs, links to two other
// subjects and three literal leaves of varied widths each. The same graph for
// the same arguments.
EngineGraph RdfLikeEngineGraph(int nodes, unsigned seed = 1);

// True when every number is finite.
bool AllFinite(const EngineResult& result);

}  // namespace layout::testing
