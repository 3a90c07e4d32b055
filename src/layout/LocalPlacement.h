#pragma once
// New boxes in a drawing that is already laid out. Every box already there is
// pinned: the new ones go around an anchor box, into the nearest free space,
// and their links are drawn straight. Deterministic, and cheap for the few
// boxes an expansion brings (each try is checked against the shown boxes).
#include <vector>

#include "layout/CLayout.h"
#include "layout/VisualGraph.h"

namespace layout {

// Gap kept between a placed box and any other box, in drawing units.
inline constexpr float kPlacementGap = 12;

// Places `node` (of `graph`, its size measured) around `anchor`: on rings of
// growing radius about the anchor's centre, at the first spot where its box
// with the gap overlaps no shown box of `graph` other than the ones in
// `unplaced`, at coordinates no smaller than the gap. No other box moves.
void PlaceAround(const VisualGraph& graph, const CGraphNode& anchor, CGraphNode& node,
                 const std::vector<const CGraphNode*>& unplaced);

// The link from `source` as a straight segment between the two box borders.
void RouteStraight(const CGraphNode& source, CGraphLink& link);

// The extent of the shown boxes as ReadBackLayout gives it: (int)maxRight + 50,
// (int)maxBottom + 50.
Extent DrawingExtent(const VisualGraph& graph);

}  // namespace layout
