#pragma once
// Cheaper force-directed layouts of big graphs: nodes with a single neighbour
// (in RDF graphs mostly literals) are taken out before the layout, their
// neighbour grows to the size of the block they will form with it, the
// smaller graph is laid out, and the leaves are put back in rows above and
// below their neighbour. Most of an RDF graph's nodes are such leaves, so the
// layout engine sees a fraction of the graph, and every literal ends up
// beside its subject.
#include <vector>

#include "layout/LayoutEngine.h"

namespace layout {

struct FoldedGraph {
    EngineGraph core;                        // the graph without its leaves
    std::vector<int> coreOf;                 // node -> core index, -1 for a leaf
    std::vector<int> coreNodes;              // core index -> node
    std::vector<std::vector<int>> leavesOf;  // core index -> its leaves (nodes)
};

// Leaves: nodes with exactly one link (self-loops aside) whose neighbour has
// more, and the second node of a pair linked only to each other.
FoldedGraph FoldLeaves(const EngineGraph& graph);

// Centres of all nodes from the blocks' centres (`coreCentres`, one per core
// node): each core node in its block, its leaves in rows above and below it.
std::vector<PointF> UnfoldLeaves(const EngineGraph& graph, const FoldedGraph& folded,
                                 const std::vector<PointF>& coreCentres);

}  // namespace layout
