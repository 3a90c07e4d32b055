// The energy layout: Fruchterman-Reingold spring embedding. igraph's version
// with a grid for the repulsion stays below a second at 10 000 nodes; without
// igraph, Graphviz's fdp does the same job more slowly.
#include <algorithm>
#include <cmath>

#include "layout/InProcessLayoutEngine.h"
#include "layout/LayoutModule.h"

#ifdef ORB_HAVE_IGRAPH
#include "layout/IgraphGraph.h"
#endif

namespace layout {

namespace {

// Distance between linked boxes: room for a typical box (the side of a square
// of its area) plus a gap.
float TypicalSpacing(const EngineGraph& graph) {
    std::vector<float> dims;
    for (PointF s : graph.sizes)
        dims.push_back(std::sqrt(s.x * s.y));
    if (dims.empty())
        return 40.0f;
    std::nth_element(dims.begin(), dims.begin() + dims.size() / 2, dims.end());
    return dims[dims.size() / 2] + 20.0f;
}

}  // namespace

EngineResult RunEnergy(const EngineGraph& graph, const EngineSettings& settings) {
#ifdef ORB_HAVE_IGRAPH
    EngineResult result;
    const igraph_integer_t n = static_cast<igraph_integer_t>(graph.sizes.size());
    igraph_t g;
    MakeIgraph(graph, &g);
    igraph_matrix_t positions;
    igraph_matrix_init(&positions, n, 2);
    // The start positions span 1024 units; the algorithm works on a square of
    // side about sqrt(n), so they are scaled into it.
    const bool seeded = settings.startPositions.size() == graph.sizes.size();
    const double side = std::sqrt(static_cast<double>(n));
    for (igraph_integer_t i = 0; i < n; ++i) {
        MATRIX(positions, i, 0) = seeded ? settings.startPositions[i].x * side / 1024.0 : 0;
        MATRIX(positions, i, 1) = seeded ? settings.startPositions[i].y * side / 1024.0 : 0;
    }
    igraph_rng_seed(igraph_rng_default(), 1);  // the same drawing for the same graph
    const igraph_error_t status = igraph_layout_fruchterman_reingold(
        &g, &positions, seeded, 400, side / 10.0, IGRAPH_LAYOUT_AUTOGRID, nullptr, nullptr, nullptr,
        nullptr, nullptr);
    if (status != IGRAPH_SUCCESS) {
        result.error = std::string("The energy layout failed: ") + igraph_strerror(status);
    } else {
        const float spacing = TypicalSpacing(graph);
        result.centres.resize(graph.sizes.size());
        for (igraph_integer_t i = 0; i < n; ++i)
            result.centres[i] = {static_cast<float>(MATRIX(positions, i, 0) * spacing),
                                 static_cast<float>(MATRIX(positions, i, 1) * spacing)};
        result.routes.assign(graph.edges.size(), {});
        result.ok = true;
    }
    igraph_matrix_destroy(&positions);
    igraph_destroy(&g);
    return result;
#else
    return RunGraphviz(graph, kEnergy, settings);
#endif
}

EngineResult RunEnergyLayout(const EngineGraph& graph, const EngineSettings& settings) {
    return settings.quality >= 2 ? RunFolded(graph, settings, RunEnergy)
                                 : RunEnergy(graph, settings);
}

}  // namespace layout
