#pragma once
// Building the visual graph from loaded triples, its labels and box sizes, and
// the hit test. Free functions over a VisualGraph (the document's m_graph).
#include "layout/TextMeasurer.h"
#include "layout/VisualGraph.h"
#include "rdf/CDOMRDFgraph.h"
#include "rdf/PrefixTable.h"

namespace layout {

// Fills `graph` (expected empty) from `model`: one node per resource, one per
// literal occurrence, links in the order "a" first (one per rdf:type value, in
// the order the types were read), then properties by
// predicate bytes. Ends with UpdateLabels.
void BuildVisualGraph(VisualGraph& graph, rdf::CDOMRDFgraph& model,
                      const rdf::PrefixTable& prefixes, const TextMeasurer& measurer,
                      float boxMargin);

// Node labels from `prefixes` (links keep theirs); literal labels are cut to
// 32 bytes at a character boundary. Ends with MeasureNodes.
void UpdateLabels(VisualGraph& graph, const rdf::PrefixTable& prefixes,
                  const TextMeasurer& measurer, float boxMargin);

// Box sizes from the labels; a kind without label font keeps its boxes as they were.
void MeasureNodes(VisualGraph& graph, const TextMeasurer& measurer, float boxMargin);
// The label of a "N more" node: "1 more", "12 345 more".
std::string MoreLabel(long long count);

// The first node in list order whose box holds (x, y); right and bottom edges are outside.
CGraphNode* NodeAt(VisualGraph& graph, float x, float y);
const CGraphNode* NodeAt(const VisualGraph& graph, float x, float y);

// The longest label a literal node shows, in bytes.
inline constexpr size_t kLiteralLabelBytes = 32;

}  // namespace layout
