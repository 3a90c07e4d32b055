#include "layout/InProcessLayoutEngine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "layout/CLayout.h"
#include "layout/OverlapRemoval.h"

namespace layout {

namespace {

constexpr float kOriginMargin = 10.0f;

// A straight route, clipped at both boxes, for edges whose engine route no
// longer fits (its boxes were moved) or was never made.
std::vector<PointF> StraightRoute(const EngineGraph& graph, const std::vector<PointF>& centres,
                                  const EngineEdge& e) {
    auto box = [&](int i) {
        return RectF{centres[i].x - graph.sizes[i].x / 2, centres[i].y - graph.sizes[i].y / 2,
                     graph.sizes[i].x, graph.sizes[i].y};
    };
    const PointF cS = centres[e.source], cT = centres[e.target];
    return {ClipToBox(box(e.source), cS, cT), ClipToBox(box(e.target), cT, cS)};
}

// circo caches attribute handles of the last graph it saw in static variables
// and finds them again by the graph's address; a later graph allocated at the
// same address makes it read freed memory. So circo runs once per process; a
// worker process lays out one graph and exits, and always gets its turn.
bool TakeCircoTurn() {
    static std::atomic<bool> used{false};
    return !used.exchange(true);
}

RectF BoxAt(const EngineGraph& graph, const std::vector<PointF>& centres, int i) {
    return RectF{centres[i].x - graph.sizes[i].x / 2, centres[i].y - graph.sizes[i].y / 2,
                 graph.sizes[i].x, graph.sizes[i].y};
}

bool StrictlyInside(const RectF& box, PointF p) {
    return p.x > box.left && p.x < box.right() && p.y > box.top && p.y < box.bottom();
}

// Makes a polyline start on the source box border and end on the target box
// border: points inside a box are dropped and the crossing put in their place,
// an end short of its box is joined to the box's border.
std::vector<PointF> FitPolylineToBoxes(std::vector<PointF> route, const RectF& source,
                                       const RectF& target) {
    auto centre = [](const RectF& r) { return PointF{r.left + r.width / 2, r.top + r.height / 2}; };
    auto fitStart = [&](std::vector<PointF>& line, const RectF& box) {
        size_t i = 0;
        while (i < line.size() && StrictlyInside(box, line[i]))
            ++i;
        if (i == line.size())
            return false;
        const PointF start =
            i > 0 ? ClipToBox(box, line[i - 1], line[i]) : ClipToBox(box, centre(box), line[0]);
        line.erase(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(i));
        if (!(line.front() == start))
            line.insert(line.begin(), start);
        return true;
    };
    if (route.empty() || !fitStart(route, source))
        return {};
    std::reverse(route.begin(), route.end());
    if (!fitStart(route, target))
        return {};
    std::reverse(route.begin(), route.end());
    return route;
}

}  // namespace

void NormaliseOrigin(EngineResult& result, const EngineGraph& graph, float margin) {
    if (result.centres.empty())
        return;
    float minX = INFINITY, minY = INFINITY;
    for (size_t i = 0; i < result.centres.size(); ++i) {
        minX = std::min(minX, result.centres[i].x - graph.sizes[i].x / 2);
        minY = std::min(minY, result.centres[i].y - graph.sizes[i].y / 2);
    }
    const float dx = margin - minX, dy = margin - minY;
    for (PointF& c : result.centres)
        c = {c.x + dx, c.y + dy};
    for (auto& route : result.routes)
        for (PointF& p : route)
            p = {p.x + dx, p.y + dy};
}

EngineResult RunSingleCircle(const EngineGraph& graph) {
    EngineResult result;
    const size_t n = graph.sizes.size();
    result.centres.resize(n);
    result.routes.assign(graph.edges.size(), {});
    // Each box takes an arc as long as its diagonal plus a gap; the circle is
    // as long as all arcs together.
    std::vector<float> arc(n);
    double total = 0;
    for (size_t i = 0; i < n; ++i) {
        arc[i] = std::hypot(graph.sizes[i].x, graph.sizes[i].y) + 10.0f;
        total += arc[i];
    }
    const double radius = std::max(total / (2 * std::numbers::pi), 1.0);
    double along = 0;
    for (size_t i = 0; i < n; ++i) {
        const double angle = (along + arc[i] / 2) / radius;
        result.centres[i] = {static_cast<float>(radius * std::cos(angle)),
                             static_cast<float>(radius * std::sin(angle))};
        along += arc[i];
    }
    result.ok = true;
    return result;
}

EngineResult InProcessLayoutEngine::Run(const EngineGraph& graph, int kind,
                                        const EngineSettings& settings) {
    EngineResult result;
    if (kind < kForceDirected || kind > kCircular) {
        result.error = "Unknown layout " + std::to_string(kind) + ".";
        return result;
    }
    if (graph.sizes.empty()) {
        result.ok = true;
        return result;
    }
    for (const EngineEdge& e : graph.edges) {
        if (e.source < 0 || e.target < 0 || e.source >= static_cast<int>(graph.sizes.size()) ||
            e.target >= static_cast<int>(graph.sizes.size())) {
            result.error = "The layout graph has an edge to a missing node.";
            return result;
        }
    }
    const int n = static_cast<int>(graph.sizes.size());
    if (kind == kEnergy)
        result = RunEnergy(graph, settings);
    else if (kind == kCircular && (n > kCircoMaxNodes || !TakeCircoTurn()))
        result = RunSingleCircle(graph);
    else
        result = RunGraphviz(graph, kind, settings);
    if (!result.ok)
        return result;
    result.routes.resize(graph.edges.size());

    if (settings.parameters.removeOverlaps && CountOverlaps(result.centres, graph.sizes) > 0) {
        std::vector<PointF> before = result.centres;
        RemoveOverlaps(result.centres, graph.sizes);
        // Routes that touched a moved box are made straight again.
        for (size_t i = 0; i < graph.edges.size(); ++i) {
            const EngineEdge& e = graph.edges[i];
            if (before[e.source] == result.centres[e.source] &&
                before[e.target] == result.centres[e.target])
                continue;
            result.routes[i] = kind == kOrthogonal ? StraightRoute(graph, result.centres, e)
                                                   : std::vector<PointF>{};
        }
    }
    if (kind == kOrthogonal) {
        // Polylines run from border to border; an edge the orthogonal router
        // left without one (a self-loop, for one) is drawn straight.
        for (size_t i = 0; i < graph.edges.size(); ++i) {
            const EngineEdge& e = graph.edges[i];
            if (e.source != e.target)
                result.routes[i] = FitPolylineToBoxes(std::move(result.routes[i]),
                                                      BoxAt(graph, result.centres, e.source),
                                                      BoxAt(graph, result.centres, e.target));
            if (result.routes[i].size() < 2)
                result.routes[i] = StraightRoute(graph, result.centres, e);
        }
    }
    NormaliseOrigin(result, graph, kOriginMargin);
    return result;
}

}  // namespace layout
