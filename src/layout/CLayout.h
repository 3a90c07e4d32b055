#pragma once
// The layout driver's side of a document: the engine's graph that mirrors the
// visual graph (built once per load), and the steps around an engine run:
// preparing the request, reading the result back into the boxes and arrows.
#include <cstdint>

#include "layout/LayoutEngine.h"
#include "layout/VisualGraph.h"

namespace layout {

struct Extent {
    int width = 50;
    int height = 50;
    friend bool operator==(const Extent&, const Extent&) = default;
};

class CLayout {
public:
    virtual ~CLayout() = default;

    // Mirrors `graph`: node numbers in the order nodes are first met (a source,
    // then its targets), edge numbers in link order; sets ogdfNode and ogdfEdge.
    void BuildOgdfGraph(VisualGraph& graph);

    const EngineGraph& Graph() const { return m_engineGraph; }
    VisualGraph* VisualGraphPtr() const { return m_graph; }

private:
    EngineGraph m_engineGraph;
    VisualGraph* m_graph = nullptr;
};

// Everything an engine run needs, taken from the document on the calling thread.
struct LayoutRequest {
    LayoutKind kind = kForceDirected;  // the kind that will run (after the fallbacks)
    EngineGraph graph;
    EngineSettings settings;
    // While a view toggle hides nodes or links, `graph` holds only what is
    // shown: shownNodes[i] and shownEdges[j] are the indices of its node i and
    // edge j in the mirror (both empty when everything is shown).
    std::vector<int> shownNodes;
    std::vector<int> shownEdges;
    // With hidden parts: the whole mirror, with the box sizes of `graph`'s
    // time (empty when everything is shown: `graph` is the mirror then).
    EngineGraph mirror;
    size_t mirrorNodes = 0;  // the mirror's size when the request was made
    size_t mirrorEdges = 0;
};

// Nodes of `graph` not hidden by a view toggle.
size_t ShownNodeCount(const VisualGraph& graph);

// The engine's result for the whole mirror: shown nodes where the engine put
// them, a hidden node on a shown neighbour (it is not drawn), hidden edges
// without a route. A request without hidden parts is returned as it is.
EngineResult ExpandToMirror(const LayoutRequest& request, const EngineResult& result,
                            const EngineGraph& mirror);

// The start positions of the energy layout: x = r mod 1024, y = r' mod 1024
// for two successive values of the C library's rand(), per node in list order.
std::vector<PointF> EnergyStartPositions(size_t nodeCount);

// Applies the node-count fallbacks and the quality setting; copies box sizes
// from the visual graph (they may have changed since BuildOgdfGraph).
LayoutRequest PrepareLayout(const CLayout& layout, const VisualGraph& graph, LayoutKind kind,
                            const LayoutParameters& parameters);

// Writes the engine's result into the boxes and links and returns the extent
// ((int)maxRight + 50, (int)maxBottom + 50; hidden boxes do not count).
// `result` must have succeeded and cover the whole mirror.
Extent ReadBackLayout(VisualGraph& graph, LayoutKind kind, const EngineResult& result);

// Moves each box of `graph` to the centre `centres` holds for its engine
// node (hidden boxes too) and returns the far corner of the shown boxes.
PointF MoveBoxesTo(VisualGraph& graph, const std::vector<PointF>& centres);

// The points of a link from the box `source` to the box `target` as the
// read-back draws them: a self-loop's own route, an orthogonal route as it
// came, else the route's bends between the points where the link leaves its
// boxes.
std::vector<PointF> LinkPointsFor(LayoutKind kind, const RectF& source, const RectF& target,
                                  bool selfLoop, const std::vector<PointF>& route);

// Room kept to the right of a self-loop for its label, beyond the drawing's margin.
inline constexpr float kLoopLabelRoom = 100.0f;

// Where the segment from m (inside `box`) towards p leaves the box; p itself
// when p lies inside or on the box.
PointF ClipToBox(const RectF& box, PointF m, PointF p);

// The route of a statement whose subject is its object: a loop out of the
// box's right side and back into it, so the arrow and its label show beside
// the box instead of hiding under it (it stays within the extent's margin).
std::vector<PointF> SelfLoopRoute(const RectF& box);

}  // namespace layout
