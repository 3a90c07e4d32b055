// The hierarchical layout made to fit a window. RDF graphs are shallow and
// wide: a few subjects with many literals and types under them, so ranks
// from top to bottom give one long row. Two remedies, each tried and the
// drawing that fills the window best kept: ranks from left to right (wide
// boxes then stack), and leaves of one node staggered over several ranks.
#include <algorithm>
#include <cmath>

#include "layout/InProcessLayoutEngine.h"
#include "layout/LayoutModule.h"

namespace layout {

namespace {

// Aspect ratios (width over height) a drawing may have.
constexpr double kMinAspect = 1.0 / 3.0;
constexpr double kMaxAspect = 3.0;
constexpr int kMaxLevels = 4;
// Above this many nodes, fewer trials.
constexpr size_t kSmallGraph = 150;

struct Size {
    double width = 0;
    double height = 0;
    double Aspect() const { return width / std::max(height, 1.0); }
};

Size DrawingSize(const EngineGraph& graph, const std::vector<PointF>& centres) {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (size_t i = 0; i < centres.size(); ++i) {
        x0 = std::min(x0, double(centres[i].x - graph.sizes[i].x / 2));
        x1 = std::max(x1, double(centres[i].x + graph.sizes[i].x / 2));
        y0 = std::min(y0, double(centres[i].y - graph.sizes[i].y / 2));
        y1 = std::max(y1, double(centres[i].y + graph.sizes[i].y / 2));
    }
    return centres.empty() ? Size{} : Size{x1 - x0, y1 - y0};
}

// How far an aspect lies outside the allowed band (0 inside), in log units.
double OutOfBand(double aspect) {
    const double a = std::log(std::max(aspect, 1e-9));
    return std::max({0.0, std::log(kMinAspect) - a, a - std::log(kMaxAspect)});
}

}  // namespace

std::vector<int> StaggerLeaves(const EngineGraph& graph, int levels, int* mostLeaves) {
    const size_t n = graph.sizes.size();
    std::vector<int> degree(n, 0);
    for (const EngineEdge& e : graph.edges) {
        if (e.source == e.target)
            continue;
        ++degree[e.source];
        ++degree[e.target];
    }
    std::vector<int> minimumRanks(graph.edges.size(), 1);
    std::vector<int> leaves(n, 0);
    for (size_t i = 0; i < graph.edges.size(); ++i) {
        const EngineEdge& e = graph.edges[i];
        if (e.source == e.target)
            continue;
        int parent = -1;
        if (degree[e.target] == 1 && degree[e.source] > 1)
            parent = e.source;
        else if (degree[e.source] == 1 && degree[e.target] > 1)
            parent = e.target;
        if (parent < 0)
            continue;
        minimumRanks[i] = 1 + leaves[parent]++ % std::max(levels, 1);
    }
    if (mostLeaves)
        *mostLeaves = n ? *std::max_element(leaves.begin(), leaves.end()) : 0;
    return minimumRanks;
}

EngineResult RunHierarchical(const EngineGraph& graph, const EngineSettings& settings) {
    const LayoutParameters& p = settings.parameters;
    const double view = p.viewAspect > 0 ? p.viewAspect : 1.5;
    std::vector<bool> directions;  // left to right?
    if (p.hierarchyDirection != kDirectionLeftToRight)
        directions.push_back(false);
    if (p.hierarchyDirection != kDirectionTopDown)
        directions.push_back(true);
    int mostLeaves = 0;
    StaggerLeaves(graph, 1, &mostLeaves);

    EngineResult best;
    double bestOut = INFINITY, bestFit = 0;
    for (bool leftToRight : directions) {
        double previousFit = 0;
        for (int levels = 1; levels <= std::min(kMaxLevels, std::max(mostLeaves, 1)); ++levels) {
            EngineSettings run = settings;
            run.leftToRight = leftToRight;
            run.edgeMinimumRanks = StaggerLeaves(graph, levels, nullptr);
            EngineResult result = RunGraphviz(graph, kHierarchical, run);
            if (!result.ok)
                return result;
            const Size size = DrawingSize(graph, result.centres);
            // The scale at which the drawing fits a window of this aspect.
            const double fit =
                std::min(view / std::max(size.width, 1.0), 1.0 / std::max(size.height, 1.0));
            const double out = OutOfBand(size.Aspect());
            if (out < bestOut - 1e-9 || (out <= bestOut + 1e-9 && fit > bestFit)) {
                best = std::move(result);
                bestOut = out;
                bestFit = fit;
            }
            // More levels only make the drawing longer along the ranks'
            // direction: stop once that no longer helps, and on big graphs
            // (each run of dot takes a while) as soon as the drawing is
            // within the band.
            if (out == 0 && (fit < previousFit || graph.sizes.size() > kSmallGraph))
                break;
            previousFit = fit;
        }
    }
    return best;
}

}  // namespace layout
