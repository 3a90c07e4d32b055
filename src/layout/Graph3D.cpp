#include "layout/Graph3D.h"

#include <algorithm>
#include <unordered_map>

namespace layout {

Graph3D MakeGraph3D(int nodeCount, const std::vector<std::pair<int, int>>& edges) {
    Graph3D graph;
    graph.degree.assign(static_cast<std::size_t>(nodeCount), 0);
    for (const auto& [source, target] : edges)
        ++graph.degree[static_cast<std::size_t>(source)];
    // Distinct targets other than the node itself: a link repeated under two
    // predicates is one spring, as in a node-by-node link matrix.
    std::vector<std::pair<int, int>> springs;
    springs.reserve(edges.size());
    for (const auto& edge : edges) {
        if (edge.first != edge.second)
            springs.push_back(edge);
    }
    std::sort(springs.begin(), springs.end());
    springs.erase(std::unique(springs.begin(), springs.end()), springs.end());
    graph.firstTarget.assign(static_cast<std::size_t>(nodeCount) + 1, 0);
    for (const auto& spring : springs)
        ++graph.firstTarget[static_cast<std::size_t>(spring.first) + 1];
    for (std::size_t i = 0; i < static_cast<std::size_t>(nodeCount); ++i)
        graph.firstTarget[i + 1] += graph.firstTarget[i];
    graph.targets.reserve(springs.size());
    for (const auto& spring : springs)
        graph.targets.push_back(spring.second);
    return graph;
}

Graph3D MakeGraph3D(const VisualGraph& graph) {
    std::unordered_map<const CGraphNode*, int> index;
    index.reserve(graph.size());
    int i = 0;
    for (const CGraphNode& node : graph)
        index.emplace(&node, i++);
    std::vector<std::pair<int, int>> edges;
    i = 0;
    for (const CGraphNode& node : graph) {
        for (const CGraphLink& link : node.links) {
            auto target = index.find(link.target);
            // A link whose target is not in the graph still counts for the degree.
            edges.emplace_back(i, target != index.end() ? target->second : i);
        }
        ++i;
    }
    return MakeGraph3D(static_cast<int>(graph.size()), edges);
}

}  // namespace layout
