#pragma once
// The layouts run in this process, each by its record (LayoutModule.h), then
// our own overlap removal and, for layouts of straight links, the packing of
// components. Graphviz is not thread-safe: runs are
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
// into blocks around their neighbour (LeafFolding.h), the rest laid out by `runCore`.
EngineResult RunFolded(const EngineGraph& graph, const EngineSettings& settings,
                       EngineResult (*runCore)(const EngineGraph&, const EngineSettings&));
// A straight route between the borders of an edge's boxes.
std::vector<PointF> StraightRoute(const EngineGraph& graph, const std::vector<PointF>& centres,
                                  const EngineEdge& e);
RectF BoxAt(const EngineGraph& graph, const std::vector<PointF>& centres, int i);
// The least number of ranks of each edge that spreads the leaves (nodes with
// one neighbour) of each node over `levels` ranks, in turn; other edges 1.
// `mostLeaves`, when given, receives the largest number of leaves of one node.
std::vector<int> StaggerLeaves(const EngineGraph& graph, int levels, int* mostLeaves);

// Shifts centres and routes so that the boxes start at (margin, margin).
void NormaliseOrigin(EngineResult& result, const EngineGraph& graph, float margin);

}  // namespace layout
