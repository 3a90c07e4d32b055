#pragma once
// The layouts run in this process: Graphviz for the force-directed (sfdp),
// hierarchical (dot), orthogonal (neato with orthogonal edges) and small
// circular (circo) layouts, igraph's Fruchterman-Reingold for the energy
// layout, a single circle of our own for big circular layouts, then our own
// overlap removal. Graphviz is not thread-safe: runs are serialised by a
// process-wide lock, and an abort() inside it ends the process, so the
// application runs this engine inside a worker process (WorkerLayoutEngine).
#include "layout/LayoutEngine.h"

namespace layout {

// Above this many nodes the circular layout is our single circle instead of
// circo. circo also runs only once per process (it keeps stale state between
// graphs): later circular layouts in the same process use the single circle.
inline constexpr int kCircoMaxNodes = 150;

class InProcessLayoutEngine : public LayoutEngine {
public:
    EngineResult Run(const EngineGraph& graph, int kind, const EngineSettings& settings) override;
};

// The pieces, exposed for the benchmark and the tests.
EngineResult RunGraphviz(const EngineGraph& graph, int kind, const EngineSettings& settings);
EngineResult RunEnergy(const EngineGraph& graph, const EngineSettings& settings);
EngineResult RunSingleCircle(const EngineGraph& graph);

// Shifts centres and routes so that the boxes start at (margin, margin).
void NormaliseOrigin(EngineResult& result, const EngineGraph& graph, float margin);

}  // namespace layout
