#include "layout/InProcessLayoutEngine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "layout/CLayout.h"
#include "layout/ComponentPacking.h"
#include "layout/LeafFolding.h"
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

EngineResult RunFolded(const EngineGraph& graph, LayoutKind kind, const EngineSettings& settings) {
    const FoldedGraph folded = FoldLeaves(graph);
    EngineSettings coreSettings = settings;
    if (!settings.startPositions.empty()) {
        coreSettings.startPositions.clear();
        for (int v : folded.coreNodes)
            coreSettings.startPositions.push_back(settings.startPositions[v]);
    }
    EngineResult core = kind == kEnergy ? RunEnergy(folded.core, coreSettings)
                                        : RunGraphviz(folded.core, kind, coreSettings);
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
    const float dx = margin - minX, dy = margin - minY;
    for (PointF& c : result.centres)
        c = {c.x + dx, c.y + dy};
    for (auto& route : result.routes)
        for (PointF& p : route)
            p = {p.x + dx, p.y + dy};
}

EngineResult RunCircles(const EngineGraph& graph) {
    const size_t n = graph.sizes.size();
    EngineResult result;
    result.centres.resize(n);
    result.routes.assign(graph.edges.size(), {});
    std::vector<std::vector<int>> neighbours(n);
    for (const EngineEdge& e : graph.edges) {
        if (e.source == e.target)
            continue;
        neighbours[e.source].push_back(e.target);
        neighbours[e.target].push_back(e.source);
    }
    // Components, each in depth-first order from its node of highest degree,
    // so that linked nodes sit next to each other on the circle.
    std::vector<int> byDegree(n);
    for (size_t i = 0; i < n; ++i)
        byDegree[i] = static_cast<int>(i);
    std::stable_sort(byDegree.begin(), byDegree.end(),
                     [&](int a, int b) { return neighbours[a].size() > neighbours[b].size(); });
    std::vector<char> seen(n, 0);
    struct Circle {
        std::vector<int> nodes;
        double radius = 0;
        double extent = 0;  // half the side of the square the circle and its boxes need
    };
    std::vector<Circle> circles;
    for (int root : byDegree) {
        if (seen[root])
            continue;
        Circle circle;
        std::vector<int> stack{root};
        while (!stack.empty()) {
            const int v = stack.back();
            stack.pop_back();
            if (seen[v])
                continue;
            seen[v] = 1;
            circle.nodes.push_back(v);
            for (auto it = neighbours[v].rbegin(); it != neighbours[v].rend(); ++it)
                if (!seen[*it])
                    stack.push_back(*it);
        }
        circles.push_back(std::move(circle));
    }
    // Each node takes an arc proportional to its diagonal; the radius is large
    // enough that neighbours on the circle are a diagonal and a gap apart.
    constexpr double kGap = 10.0;
    auto diagonal = [&](int v) {
        return std::hypot(double(graph.sizes[v].x), double(graph.sizes[v].y));
    };
    for (Circle& circle : circles) {
        const size_t k = circle.nodes.size();
        double total = 0, largest = 0;
        for (int v : circle.nodes)
            total += diagonal(v) + kGap, largest = std::max(largest, diagonal(v));
        std::vector<double> angle(k);
        double along = 0;
        for (size_t i = 0; i < k; ++i) {
            const double arc = diagonal(circle.nodes[i]) + kGap;
            angle[i] = 2 * std::numbers::pi * (along + arc / 2) / total;
            along += arc;
        }
        double radius = k > 1 ? total / (2 * std::numbers::pi) : 0;
        for (size_t i = 0; k > 1 && i < k; ++i) {
            const size_t j = (i + 1) % k;
            double step = angle[j] - angle[i];
            if (step <= 0)
                step += 2 * std::numbers::pi;
            const double need = (diagonal(circle.nodes[i]) + diagonal(circle.nodes[j])) / 2 + kGap;
            radius = std::max(radius, need / (2 * std::sin(std::min(step, std::numbers::pi) / 2)));
        }
        circle.radius = radius;
        circle.extent = radius + largest / 2 + kGap;
        for (size_t i = 0; i < k; ++i)
            result.centres[circle.nodes[i]] = {static_cast<float>(radius * std::cos(angle[i])),
                                               static_cast<float>(radius * std::sin(angle[i]))};
    }
    // Circles packed in rows, biggest first, in a roughly square area.
    std::stable_sort(circles.begin(), circles.end(),
                     [](const Circle& a, const Circle& b) { return a.extent > b.extent; });
    double area = 0;
    for (const Circle& c : circles)
        area += 4 * c.extent * c.extent;
    const double rowWidth =
        std::max(std::sqrt(area) * 1.2, circles.empty() ? 0.0 : 2 * circles[0].extent);
    double x = 0, y = 0, rowHeight = 0;
    for (const Circle& c : circles) {
        if (x > 0 && x + 2 * c.extent > rowWidth)
            x = 0, y += rowHeight, rowHeight = 0;
        const float cx = static_cast<float>(x + c.extent), cy = static_cast<float>(y + c.extent);
        for (int v : c.nodes)
            result.centres[v] = {result.centres[v].x + cx, result.centres[v].y + cy};
        x += 2 * c.extent;
        rowHeight = std::max(rowHeight, 2 * c.extent);
    }
    result.ok = true;
    return result;
}

EngineResult InProcessLayoutEngine::Run(const EngineGraph& graph, LayoutKind kind,
                                        const EngineSettings& settings) {
    EngineResult result;
    if (!IsPlaneLayout(kind)) {
        result.error = "Unknown layout " + std::to_string(CommandId(kind)) + ".";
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
    if (kind == kCircular)
        result = RunCircles(graph);
    else if ((kind == kForceDirected || kind == kEnergy) && settings.quality >= 2)
        result = RunFolded(graph, kind, settings);
    else if (kind == kEnergy)
        result = RunEnergy(graph, settings);
    else if (kind == kHierarchical)
        result = RunHierarchical(graph, settings);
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
    if (kind == kForceDirected || kind == kEnergy) {
        // Links are straight in these layouts: components move freely.
        PackComponents(graph, result.centres);
        for (auto& route : result.routes)
            route.clear();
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
