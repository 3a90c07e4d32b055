#include "layout/LeafFolding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace layout {

namespace {

constexpr double kGap = 8.0;

double Diagonal(PointF size) {
    return std::hypot(static_cast<double>(size.x), static_cast<double>(size.y));
}

// Rings of leaves around a box of diagonal `inner`: each ring holds as many
// leaves as its circumference allows. Calls place(leaf, angle, radius).
template <class F>
double LayRings(double inner, const std::vector<int>& leaves, const EngineGraph& graph, F&& place) {
    double largest = 0;
    for (int leaf : leaves)
        largest = std::max(largest, Diagonal(graph.sizes[leaf]));
    double radius = inner / 2 + largest / 2 + kGap;
    size_t next = 0;
    while (next < leaves.size()) {
        const double circumference = 2 * std::numbers::pi * radius;
        // How many of the remaining leaves fit on this ring.
        double used = 0;
        size_t end = next;
        while (end < leaves.size() &&
               used + Diagonal(graph.sizes[leaves[end]]) + kGap <= circumference) {
            used += Diagonal(graph.sizes[leaves[end]]) + kGap;
            ++end;
        }
        if (end == next)
            end = next + 1;  // a ring holds at least one leaf
        double along = 0;
        const double total = std::max(used, 1.0);
        for (size_t i = next; i < end; ++i) {
            const double arc = Diagonal(graph.sizes[leaves[i]]) + kGap;
            place(leaves[i], 2 * std::numbers::pi * (along + arc / 2) / total, radius);
            along += arc;
        }
        next = end;
        if (next < leaves.size())
            radius += largest + kGap;
    }
    return radius + largest / 2;
}

}  // namespace

FoldedGraph FoldLeaves(const EngineGraph& graph) {
    const size_t n = graph.sizes.size();
    std::vector<int> degree(n, 0), neighbour(n, -1);
    for (const EngineEdge& e : graph.edges) {
        if (e.source == e.target)
            continue;
        ++degree[e.source], ++degree[e.target];
        neighbour[e.source] = e.target;
        neighbour[e.target] = e.source;
    }
    FoldedGraph folded;
    folded.coreOf.assign(n, -1);
    for (size_t v = 0; v < n; ++v) {
        const bool leaf = degree[v] == 1 && degree[neighbour[v]] > 1;
        if (leaf)
            continue;
        folded.coreOf[v] = static_cast<int>(folded.coreNodes.size());
        folded.coreNodes.push_back(static_cast<int>(v));
    }
    folded.leavesOf.assign(folded.coreNodes.size(), {});
    for (size_t v = 0; v < n; ++v)
        if (folded.coreOf[v] < 0)
            folded.leavesOf[folded.coreOf[neighbour[v]]].push_back(static_cast<int>(v));
    folded.core.sizes.resize(folded.coreNodes.size());
    for (size_t c = 0; c < folded.coreNodes.size(); ++c) {
        const PointF own = graph.sizes[folded.coreNodes[c]];
        if (folded.leavesOf[c].empty()) {
            folded.core.sizes[c] = own;
            continue;
        }
        const float side = static_cast<float>(
            2 * LayRings(Diagonal(own), folded.leavesOf[c], graph, [](int, double, double) {}));
        folded.core.sizes[c] = {side, side};
    }
    for (const EngineEdge& e : graph.edges)
        if (folded.coreOf[e.source] >= 0 && folded.coreOf[e.target] >= 0)
            folded.core.edges.push_back({folded.coreOf[e.source], folded.coreOf[e.target]});
    return folded;
}

std::vector<PointF> UnfoldLeaves(const EngineGraph& graph, const FoldedGraph& folded,
                                 const std::vector<PointF>& coreCentres) {
    std::vector<PointF> centres(graph.sizes.size());
    for (size_t c = 0; c < folded.coreNodes.size(); ++c) {
        const PointF centre = coreCentres[c];
        centres[folded.coreNodes[c]] = centre;
        LayRings(Diagonal(graph.sizes[folded.coreNodes[c]]), folded.leavesOf[c], graph,
                 [&](int leaf, double angle, double radius) {
                     centres[leaf] = {centre.x + static_cast<float>(radius * std::cos(angle)),
                                      centre.y + static_cast<float>(radius * std::sin(angle))};
                 });
    }
    return centres;
}

}  // namespace layout
