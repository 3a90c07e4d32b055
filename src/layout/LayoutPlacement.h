#pragma once
// The read-back of a layout in two halves, so that the window of a big graph
// only takes the result: the links' points are worked out from the request
// and the engine's result alone, on the layout's worker; the graph's own
// thread then moves each box and swaps each link's points in.
#include <vector>

#include "layout/CLayout.h"

namespace layout {

struct LayoutPlacement {
    LayoutKind kind = kForceDirected;
    std::vector<PointF> centres;  // per mirror node
    // The box sizes the links were cut at, per mirror node.
    std::vector<PointF> sizes;
    // Per mirror edge: its ends, and the link's points as drawn.
    std::vector<EngineEdge> edges;
    std::vector<LinkPoints> points;
};

// On any thread: what ReadBackLayout would write, from a successful `result`
// of `request` (expanded to the mirror when parts were hidden).
LayoutPlacement PlaceLayout(const LayoutRequest& request, EngineResult result);

// On the graph's thread: the boxes move to their centres and the links take
// their points (`placement` is emptied on the way); returns the extent as
// ReadBackLayout does. A box whose size changed since the request keeps its
// centre and its links are cut at its new sides. The placement must be of
// this graph's mirror.
Extent TakePlacement(VisualGraph& graph, LayoutPlacement& placement);

}  // namespace layout
