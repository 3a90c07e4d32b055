// The circular layout: one circle per connected component, linked nodes side
// by side, circles packed in rows. A component too big for one circle of
// sensible size goes on concentric rings instead, filled from the inside in
// the same order, so the drawing's area grows with the number and the size of
// its boxes, not with the square of the node count.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "layout/LayoutModule.h"

namespace layout {

namespace {

constexpr double kGap = 10.0;
// A single circle's area grows with the square of its nodes, rings' with
// their number: above this many nodes one circle would be over half as wide
// again as the rings, and rings take over.
constexpr size_t kMostNodesOnOneCircle = 24;

struct Circle {
    std::vector<int> nodes;
    double extent = 0;  // half the side of the square the circle and its boxes need
};

// Components, each in depth-first order from its node of highest degree, so
// that linked nodes follow each other.
std::vector<Circle> ComponentsInWalkOrder(const EngineGraph& graph) {
    const size_t n = graph.sizes.size();
    std::vector<std::vector<int>> neighbours(n);
    for (const EngineEdge& e : graph.edges) {
        if (e.source == e.target)
            continue;
        neighbours[e.source].push_back(e.target);
        neighbours[e.target].push_back(e.source);
    }
    std::vector<int> byDegree(n);
    for (size_t i = 0; i < n; ++i)
        byDegree[i] = static_cast<int>(i);
    std::stable_sort(byDegree.begin(), byDegree.end(),
                     [&](int a, int b) { return neighbours[a].size() > neighbours[b].size(); });
    std::vector<char> seen(n, 0);
    std::vector<Circle> circles;
    std::vector<int> stack;
    for (int root : byDegree) {
        if (seen[root])
            continue;
        Circle circle;
        stack.assign(1, root);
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
    return circles;
}

class Placer {
public:
    Placer(const EngineGraph& graph, std::vector<PointF>& centres)
        : m_graph(graph), m_centres(centres) {}

    double Diagonal(int v) const {
        return std::hypot(double(m_graph.sizes[v].x), double(m_graph.sizes[v].y));
    }

    // Each node takes an arc proportional to its diagonal; the radius is large
    // enough that neighbours on the circle are a diagonal and a gap apart.
    // Centres are relative to the circle's middle.
    void OnOneCircle(Circle& circle) {
        const size_t k = circle.nodes.size();
        double total = 0, largest = 0;
        for (int v : circle.nodes)
            total += Diagonal(v) + kGap, largest = std::max(largest, Diagonal(v));
        std::vector<double> angle(k);
        double along = 0;
        for (size_t i = 0; i < k; ++i) {
            const double arc = Diagonal(circle.nodes[i]) + kGap;
            angle[i] = 2 * std::numbers::pi * (along + arc / 2) / total;
            along += arc;
        }
        double radius = k > 1 ? total / (2 * std::numbers::pi) : 0;
        for (size_t i = 0; k > 1 && i < k; ++i) {
            const size_t j = (i + 1) % k;
            double step = angle[j] - angle[i];
            if (step <= 0)
                step += 2 * std::numbers::pi;
            const double need = (Diagonal(circle.nodes[i]) + Diagonal(circle.nodes[j])) / 2 + kGap;
            radius = std::max(radius, need / (2 * std::sin(std::min(step, std::numbers::pi) / 2)));
        }
        circle.extent = radius + largest / 2 + kGap;
        for (size_t i = 0; i < k; ++i)
            Put(circle.nodes[i], radius, angle[i]);
    }

    // Rings a typical box diagonal and a gap apart, as many as the nodes
    // need; each ring is filled to the same share of its circumference, so
    // the outer ring is not left nearly empty with its few nodes far apart.
    void OnRings(Circle& circle) {
        const std::vector<int>& nodes = circle.nodes;
        double typical = 0, arcs = 0;
        for (int v : nodes)
            typical += Diagonal(v) / nodes.size(), arcs += Diagonal(v) + kGap;
        const double spacing = typical + kGap;
        std::vector<double> radii;
        double room = 0;
        for (double r = spacing; room < arcs; r += spacing) {
            radii.push_back(r);
            room += 2 * std::numbers::pi * r;
        }
        const double share = arcs / room;
        size_t first = 0;
        double largest = 0;
        for (size_t ring = 0; ring < radii.size() && first < nodes.size(); ++ring) {
            const bool last = ring + 1 == radii.size();
            const double wanted = share * 2 * std::numbers::pi * radii[ring];
            double used = 0;
            size_t end = first;
            while (end < nodes.size()) {
                const double arc = Diagonal(nodes[end]) + kGap;
                if (!last && end > first && used + arc / 2 > wanted)
                    break;
                used += arc;
                largest = std::max(largest, Diagonal(nodes[end]));
                ++end;
            }
            double along = 0;
            for (size_t i = first; i < end; ++i) {
                const double arc = Diagonal(nodes[i]) + kGap;
                Put(nodes[i], radii[ring], 2 * std::numbers::pi * (along + arc / 2) / used);
                along += arc;
            }
            circle.extent = radii[ring] + largest / 2 + kGap;
            first = end;
        }
    }

private:
    void Put(int v, double radius, double angle) {
        m_centres[v] = {static_cast<float>(radius * std::cos(angle)),
                        static_cast<float>(radius * std::sin(angle))};
    }

    const EngineGraph& m_graph;
    std::vector<PointF>& m_centres;
};

// Circles packed in rows, biggest first, in a roughly square area.
void PackInRows(std::vector<Circle>& circles, std::vector<PointF>& centres) {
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
            centres[v] = {centres[v].x + cx, centres[v].y + cy};
        x += 2 * c.extent;
        rowHeight = std::max(rowHeight, 2 * c.extent);
    }
}

}  // namespace

EngineResult RunCircles(const EngineGraph& graph, const EngineSettings&) {
    EngineResult result;
    result.centres.resize(graph.sizes.size());
    result.routes.assign(graph.edges.size(), {});
    std::vector<Circle> circles = ComponentsInWalkOrder(graph);
    for (Circle& circle : circles) {
        Placer placer(graph, result.centres);
        if (circle.nodes.size() > kMostNodesOnOneCircle)
            placer.OnRings(circle);
        else
            placer.OnOneCircle(circle);
    }
    PackInRows(circles, result.centres);
    result.ok = true;
    return result;
}

}  // namespace layout
