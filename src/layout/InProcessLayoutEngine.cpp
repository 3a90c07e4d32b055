/*
 * Runs a plane layout by its record and then reworks the result the same way for every layout. Run
 * rejects unknown kinds and edges whose ends are not node indices, and returns an empty successful
 * result for a graph with no nodes. Otherwise it calls the record's run function and pads the
 * routes to one per edge. If the parameters ask for it, it then removes overlaps and reroutes each
 * edge whose ends moved. It packs components where the record asks, and last shifts everything to
 * the margin. RunFolded is a separate entry point that lays out a leaf-folded copy of the graph
 * with a given core function.
 */
#include "layout/InProcessLayoutEngine.h"

#include <algorithm>
#include <cmath>

#include "layout/CLayout.h"
#include "layout/ComponentPacking.h"
#include "layout/LayoutModule.h"
#include "layout/LeafFolding.h"
#include "layout/OverlapRemoval.h"

namespace layout {

namespace {

// Gap kept between the origin and the leftmost and topmost box edges after NormaliseOrigin.
constexpr float kOriginMargin = 10.0f;

}  // namespace

std::vector<PointF> StraightRoute(const EngineGraph& graph, const std::vector<PointF>& centres,
                                  const EngineEdge& e) {
    // Each end clips the line from its own centre toward the other centre against its own box, so
    // the route is two border points.
    const PointF cS = centres[e.source], cT = centres[e.target];
    return {ClipToBox(BoxAt(graph, centres, e.source), cS, cT),
            ClipToBox(BoxAt(graph, centres, e.target), cT, cS)};
}

// The corner is the centre minus half the size: centre (50, 20) and size (40, 10) give corner (30,
// 15).
RectF BoxAt(const EngineGraph& graph, const std::vector<PointF>& centres, int i) {
    return RectF{centres[i].x - graph.sizes[i].x / 2, centres[i].y - graph.sizes[i].y / 2,
                 graph.sizes[i].x, graph.sizes[i].y};
}

EngineResult RunFolded(const EngineGraph& graph, const EngineSettings& settings,
                       EngineResult (*runCore)(const EngineGraph&, const EngineSettings&)) {
    const FoldedGraph folded = FoldLeaves(graph);
    EngineSettings coreSettings = settings;
    // Start positions are indexed by original node, so they are remapped through coreNodes, in
    // which entry k gives the original index of core node k.
    if (!settings.startPositions.empty()) {
        coreSettings.startPositions.clear();
        for (int v : folded.coreNodes)
            coreSettings.startPositions.push_back(settings.startPositions[v]);
    }
    EngineResult core = runCore(folded.core, coreSettings);
    if (!core.ok)
        return core;
    // Keep the blocks of leaves apart before they are put back.
    if (settings.parameters.removeOverlaps)
        RemoveOverlaps(core.centres, folded.core.sizes);
    EngineResult result;
    result.ok = true;
    result.centres = UnfoldLeaves(graph, folded, core.centres);
    result.routes.assign(graph.edges.size(), {});
    return result;
}

void NormaliseOrigin(EngineResult& result, const EngineGraph& graph, float margin) {
    if (result.centres.empty())
        return;
    float minX = INFINITY, minY = INFINITY;
    for (size_t i = 0; i < result.centres.size(); ++i) {
        minX = std::min(minX, result.centres[i].x - graph.sizes[i].x / 2);
        minY = std::min(minY, result.centres[i].y - graph.sizes[i].y / 2);
    }
    // A leftmost box edge at -30 with margin 10 gives dx = 40.
    const float dx = margin - minX, dy = margin - minY;
    for (PointF& c : result.centres)
        c = {c.x + dx, c.y + dy};
    // Bend points are shifted with the centres so that routes stay attached to their boxes.
    for (auto& route : result.routes)
        for (PointF& p : route)
            p = {p.x + dx, p.y + dy};
}

EngineResult InProcessLayoutEngine::Run(const EngineGraph& graph, LayoutKind kind,
                                        const EngineSettings& settings) {
    EngineResult result;
    const LayoutModule* module = ModuleOf(kind);
    if (!module) {
        result.error = "Unknown layout " + std::to_string(CommandId(kind)) + ".";
        return result;
    }
    // Modules are only given graphs with at least one node.
    if (graph.sizes.empty()) {
        result.ok = true;
        return result;
    }
    // Checked before any module indexes centres or sizes by edge ends.
    for (const EngineEdge& e : graph.edges) {
        if (e.source < 0 || e.target < 0 || e.source >= static_cast<int>(graph.sizes.size()) ||
            e.target >= static_cast<int>(graph.sizes.size())) {
            result.error = "The layout graph has an edge to a missing node.";
            return result;
        }
    }
    result = module->run(graph, settings);
    if (!result.ok)
        return result;
    // Guarantees one route per edge for the loops below; a module may return fewer.
    result.routes.resize(graph.edges.size());

    if (settings.parameters.removeOverlaps && AnyOverlap(result.centres, graph.sizes)) {
        // Kept so that moved ends can be found by exact comparison after the removal.
        std::vector<PointF> before = result.centres;
        RemoveOverlaps(result.centres, graph.sizes);
        // Routes that touched a moved box are made straight again.
        for (size_t i = 0; i < graph.edges.size(); ++i) {
            const EngineEdge& e = graph.edges[i];
            if (before[e.source] == result.centres[e.source] &&
                before[e.target] == result.centres[e.target])
                continue;
            // Bends computed for the old positions no longer fit, so they are dropped; whole-route
            // layouts get a fresh straight border-to-border line instead.
            result.routes[i] = module->wholeRoutes ? StraightRoute(graph, result.centres, e)
                                                   : std::vector<PointF>{};
        }
    }
    if (module->packsComponents) {
        // Packing moves whole components, so every route is cleared, including the ones rebuilt
        // above.
        PackComponents(graph, result.centres);
        for (auto& route : result.routes)
            route.clear();
    }
    // Runs last, so the margin applies to the final positions.
    NormaliseOrigin(result, graph, kOriginMargin);
    return result;
}

}  // namespace layout
