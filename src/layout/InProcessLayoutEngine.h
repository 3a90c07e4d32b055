#pragma once
// The layouts run in this process: Graphviz for the force-directed (sfdp),
// hierarchical (dot) and orthogonal (neato with orthogonal edges) layouts,
// igraph's Fruchterman-Reingold for the energy layout, circles of our own for
// the circular layout, then our own overlap removal. Graphviz is not thread-safe: runs are
// serialised by a process-wide lock, and an abort() inside it ends the process, so the application
// runs this engine inside a worker process (WorkerLayoutEngine).
#include "layout/LayoutEngine.h"

namespace layout {

class InProcessLayoutEngine : public LayoutEngine {
public:
    EngineResult Run(const EngineGraph& graph, LayoutKind kind,
                     const EngineSettings& settings) override;
};

// The pieces, exposed for the benchmark and the tests.
EngineResult RunGraphviz(const EngineGraph& graph, LayoutKind kind, const EngineSettings& settings);
EngineResult RunEnergy(const EngineGraph& graph, const EngineSettings& settings);
// The force-directed or energy layout of big graphs (quality 2): leaves folded
// into rings around their neighbour (LeafFolding.h), the rest laid out.
EngineResult RunFolded(const EngineGraph& graph, LayoutKind kind, const EngineSettings& settings);
// One circle per connected component, neighbours side by side, circles packed
// in rows. (Graphviz's circo was measured and left out: on RDF graphs with wide
// boxes and many leaves its drawings are about ten times larger than needed,
// 6 s at 500 nodes, and it keeps stale state between graphs in one process.)
EngineResult RunCircles(const EngineGraph& graph);

// The hierarchical layout that fills a window of the parameters' aspect best:
// ranks top-down or left to right (as the parameters allow), leaves staggered
// over one to four ranks; drawings between 1:3 and 3:1 are preferred.
EngineResult RunHierarchical(const EngineGraph& graph, const EngineSettings& settings);
// The least number of ranks of each edge that spreads the leaves (nodes with
// one neighbour) of each node over `levels` ranks, in turn; other edges 1.
// `mostLeaves`, when given, receives the largest number of leaves of one node.
std::vector<int> StaggerLeaves(const EngineGraph& graph, int levels, int* mostLeaves);

// Shifts centres and routes so that the boxes start at (margin, margin).
void NormaliseOrigin(EngineResult& result, const EngineGraph& graph, float margin);

}  // namespace layout
