#pragma once
// Moves boxes apart until no two overlap, changing the drawing as little as it
// can: a few rounds of pairwise pushes found through a uniform grid, then a
// greedy pass that puts each box still in conflict at the nearest free place
// among the others. O(n) per round for boxes of similar size, a bounded number
// of rounds; the same boxes give the same result whatever the thread count.
#include <cstddef>
#include <vector>

#include "layout/VisualGraph.h"

namespace layout {

// `centres` are moved in place; `sizes` hold width (x) and height (y). Boxes
// closer than `gap` count as overlapping. Returns the number of moved boxes.
// `threads`: 0 for as many as the machine has (at most 4).
size_t RemoveOverlaps(std::vector<PointF>& centres, const std::vector<PointF>& sizes,
                      float gap = 4.0f, int threads = 0);

// Number of overlapping pairs (interiors intersect), through the same grid.
size_t CountOverlaps(const std::vector<PointF>& centres, const std::vector<PointF>& sizes);
// Whether any two boxes overlap: as CountOverlaps() > 0, but stops at the first.
bool AnyOverlap(const std::vector<PointF>& centres, const std::vector<PointF>& sizes);
// Of a visual graph: the boxes that are shown (hidden ones sit under their neighbours).
size_t CountOverlaps(const VisualGraph& graph);

}  // namespace layout
