#pragma once
// A multilevel force layout for big graphs: the graph is coarsened by merging
// neighbours until a few dozen nodes remain, the coarsest graph is laid out,
// and each finer graph starts from its coarser drawing and is refined.
// Springs pull linked nodes together, every pair of nodes pushes apart (far
// pairs through a Barnes-Hut tree), both cores share the force sums. The same
// graph gives the same drawing, whatever the number of threads.
#include <vector>

#include "layout/LayoutEngine.h"

namespace layout {

struct MultilevelSettings {
    // The wanted distance between the centres of linked nodes of typical size.
    float edgeLength = 60.0f;
    int threads = 0;  // 0: as many as the machine has, at most 4
    // Optional: nodes that keep the places given in `positions` while the
    // others are laid out around them (no coarsening then). Empty: none.
    std::vector<char> pinned;
    std::vector<PointF> positions;
};

// Centres for the nodes of `graph` (box sizes give each node its weight).
std::vector<PointF> MultilevelForceLayout(const EngineGraph& graph,
                                          const MultilevelSettings& settings);

}  // namespace layout
