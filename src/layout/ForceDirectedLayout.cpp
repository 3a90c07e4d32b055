// The force-directed layout: Graphviz's sfdp on small graphs; on big ones
// (quality 2) the leaves are folded into blocks beside their neighbour and the
// rest is laid out by our multilevel force layout, which grows about as
// n log n where sfdp's drawing with its overlap removal grew as n^1.6.
#include <algorithm>
#include <cmath>

#include "layout/InProcessLayoutEngine.h"
#include "layout/LayoutModule.h"
#include "layout/MultilevelForce.h"

namespace layout {

namespace {

EngineResult RunSfdp(const EngineGraph& graph, const EngineSettings& settings) {
    return RunGraphviz(graph, kForceDirected, settings);
}

// The side of a square of the median box's area: blocks of folded leaves
// differ widely in size, the median keeps the typical link short.
float TypicalSide(const EngineGraph& graph) {
    std::vector<float> sides;
    sides.reserve(graph.sizes.size());
    for (PointF s : graph.sizes)
        sides.push_back(std::sqrt(s.x * s.y));
    if (sides.empty())
        return 0;
    std::nth_element(sides.begin(), sides.begin() + sides.size() / 2, sides.end());
    return sides[sides.size() / 2];
}

EngineResult RunMultilevel(const EngineGraph& graph, const EngineSettings& settings) {
    MultilevelSettings multilevel;
    const float unit =
        settings.parameters.unitEdgeLength > 0 ? settings.parameters.unitEdgeLength : 1.0f;
    multilevel.edgeLength = unit + TypicalSide(graph);
    EngineResult result;
    result.centres = MultilevelForceLayout(graph, multilevel);
    result.routes.assign(graph.edges.size(), {});
    result.ok = true;
    return result;
}

}  // namespace

EngineResult RunForceDirected(const EngineGraph& graph, const EngineSettings& settings) {
    return settings.quality >= 2 ? RunFolded(graph, settings, RunMultilevel)
                                 : RunSfdp(graph, settings);
}

}  // namespace layout
