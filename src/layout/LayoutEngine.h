#pragma once
// The one interface between the document and a layout engine: plain data in
// (box sizes, edges, settings), positions and edge routes out. Callers never
// see the engine behind it (Graphviz, igraph, our own placements), nor whether
// it runs in this process or in a worker process.
#include <string>
#include <vector>

#include "layout/LayoutKind.h"
#include "layout/VisualGraph.h"

namespace layout {

struct EngineEdge {
    int source = 0;
    int target = 0;
};

// The engine's graph: node i has the size sizes[i] (drawing units), edges by index.
struct EngineGraph {
    std::vector<PointF> sizes;  // x = width, y = height
    std::vector<EngineEdge> edges;
};

struct EngineSettings {
    LayoutParameters parameters;
    int quality = 0;  // force-directed: 0 best ... 2 fastest
    // Energy layout: one start position per node (empty: the engine chooses).
    std::vector<PointF> startPositions;
    // Set by the hierarchical layout for its Graphviz runs (never sent to a
    // worker): the least number of ranks each edge spans (empty: one), and
    // ranks from left to right instead of top-down.
    std::vector<int> edgeMinimumRanks;
    bool leftToRight = false;
};

struct EngineResult {
    bool ok = false;
    std::string error;            // why the layout failed; empty on success
    std::vector<PointF> centres;  // one per node, y pointing down, drawing units
    // One route per edge. For the orthogonal layout the whole polyline from
    // border to border; for the others only the bends (often empty).
    std::vector<std::vector<PointF>> routes;
};

class LayoutEngine {
public:
    virtual ~LayoutEngine() = default;
    // Runs the layout `kind` (291 to 295); never throws, failures come back in `error`.
    virtual EngineResult Run(const EngineGraph& graph, LayoutKind kind,
                             const EngineSettings& settings) = 0;
    // Stops a Run in progress from another thread, where the engine can; that
    // Run then fails with the text "The layout was cancelled.".
    virtual void Cancel() {}
};

}  // namespace layout
