#pragma once
// A class overview drawn with the drawing's own boxes and arrows: one box per
// group of the overview (a class, the untyped resources of a namespace, the
// untyped blank nodes) holding its resource count and its literal predicates,
// bigger as the group is bigger, and one arrow per predicate between two
// groups labelled "predicate (count)".
#include <optional>
#include <string>

#include "layout/VisualGraph.h"
#include "rdf/CDOMRDFgraph.h"
#include "rdf/PrefixTable.h"
#include "store/ClassOverview.h"
#include "style/DrawStyle.h"

namespace document {

// The resource that stands for a group in the drawing: the class itself, the
// namespace, or a blank node for the groups without an IRI.
std::string GroupNodeIri(const store::OverviewGroup& group);

// The overview as the triples the drawing is built from: one subject per
// group, one statement per link, and prefixes made up for the namespaces no
// table names ("http://x.org/ns/library#" is "library").
void OverviewStatements(const store::ClassOverview& overview, rdf::CDOMRDFgraph& graph);

// Once built: the counts in the link labels, the boxes' detail lines and
// sizes. The caller measures the boxes again.
void DecorateOverview(const store::ClassOverview& overview, layout::VisualGraph& graph,
                      const rdf::PrefixTable& prefixes);

// The look of an overview: framed, tinted class boxes and predicate labels.
style::CDrawStyle ClassOverviewStyle();

// The group a node of the overview drawing stands for; nothing for others.
std::optional<store::OverviewGroup> GroupOfNode(const store::ClassOverview& overview,
                                                const layout::CGraphNode& node);

// 1234567 as "1 234 567".
std::string CountText(long long count);

}  // namespace document
