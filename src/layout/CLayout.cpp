#include "layout/CLayout.h"

#include <algorithm>
#include <cstdlib>

namespace layout {

void CLayout::BuildOgdfGraph(VisualGraph& graph) {
    m_graph = &graph;
    m_engineGraph = EngineGraph{};
    for (CGraphNode& node : graph)
        node.ogdfNode = -1;
    auto ensureNode = [&](CGraphNode& node) {
        if (node.ogdfNode >= 0)
            return;
        node.ogdfNode = static_cast<int>(m_engineGraph.sizes.size());
        m_engineGraph.sizes.push_back(PointF{node.width, node.height});
    };
    for (CGraphNode& node : graph) {
        ensureNode(node);
        for (CGraphLink& link : node.links) {
            ensureNode(*link.target);
            link.ogdfEdge = static_cast<int>(m_engineGraph.edges.size());
            m_engineGraph.edges.push_back(EngineEdge{node.ogdfNode, link.target->ogdfNode});
        }
        m_engineGraph.sizes[node.ogdfNode] = PointF{node.width, node.height};
    }
}

std::vector<PointF> EnergyStartPositions(size_t nodeCount) {
    std::vector<PointF> positions;
    positions.reserve(nodeCount);
    for (size_t i = 0; i < nodeCount; ++i) {
        const int r = std::rand();
        const int r2 = std::rand();
        positions.push_back(PointF{static_cast<float>(r % 1024), static_cast<float>(r2 % 1024)});
    }
    return positions;
}

LayoutRequest PrepareLayout(const CLayout& layout, const VisualGraph& graph, int kind,
                            const LayoutParameters& parameters) {
    LayoutRequest request;
    request.graph = layout.Graph();
    const int nodeCount = static_cast<int>(graph.size());
    request.kind = EffectiveLayoutKind(kind, nodeCount);
    request.settings.parameters = parameters;
    // The mirror was built once per load; box sizes may have changed since
    // (fonts, prefixes), so take the current ones.
    for (const CGraphNode& node : graph) {
        if (node.ogdfNode >= 0 && node.ogdfNode < static_cast<int>(request.graph.sizes.size()))
            request.graph.sizes[node.ogdfNode] = PointF{node.width, node.height};
    }
    request.settings.quality = ForceQualityFor(static_cast<int>(request.graph.sizes.size()));
    if (request.kind == kEnergy) {
        // Drawn per node in list order; the engine's graph numbers nodes in
        // first-met order, so each position goes to its node's engine index.
        std::vector<PointF> inListOrder = EnergyStartPositions(graph.size());
        request.settings.startPositions.assign(request.graph.sizes.size(), PointF{});
        size_t i = 0;
        for (const CGraphNode& node : graph) {
            if (node.ogdfNode >= 0 && node.ogdfNode < static_cast<int>(request.graph.sizes.size()))
                request.settings.startPositions[node.ogdfNode] = inListOrder[i];
            ++i;
        }
    }
    return request;
}

PointF ClipToBox(const RectF& box, PointF m, PointF p) {
    const float x0 = box.left, y0 = box.top, x1 = box.left + box.width, y1 = box.top + box.height;
    if (p.x < x0) {
        const float y = m.y + (x0 - m.x) * (p.y - m.y) / (p.x - m.x);
        if (y0 <= y && y <= y1)
            return {x0, y};
    }
    if (p.x > x1) {
        const float y = m.y + (x1 - m.x) * (p.y - m.y) / (p.x - m.x);
        if (y0 <= y && y <= y1)
            return {x1, y};
    }
    if (p.y < y0) {
        const float x = m.x + (y0 - m.y) * (p.x - m.x) / (p.y - m.y);
        if (x0 <= x && x <= x1)
            return {x, y0};
    }
    if (p.y > y1) {
        const float x = m.x + (y1 - m.y) * (p.x - m.x) / (p.y - m.y);
        if (x0 <= x && x <= x1)
            return {x, y1};
    }
    return p;
}

Extent ReadBackLayout(VisualGraph& graph, int kind, const EngineResult& result) {
    float maxRight = 0, maxBottom = 0;
    auto centreOf = [](const CGraphNode& node) {
        return PointF{node.left + node.width / 2, node.top + node.height / 2};
    };
    // Boxes first, so that every link sees the final position of its target.
    for (CGraphNode& node : graph) {
        if (node.ogdfNode < 0 || node.ogdfNode >= static_cast<int>(result.centres.size()))
            continue;
        const PointF c = result.centres[node.ogdfNode];
        node.left = c.x - node.width / 2;
        node.top = c.y - node.height / 2;
        maxRight = std::max(maxRight, node.left + node.width);
        maxBottom = std::max(maxBottom, node.top + node.height);
    }
    for (CGraphNode& node : graph) {
        for (CGraphLink& link : node.links) {
            if (link.ogdfEdge < 0 || link.ogdfEdge >= static_cast<int>(result.routes.size()))
                continue;
            const std::vector<PointF>& route = result.routes[link.ogdfEdge];
            link.points.clear();
            if (kind == kOrthogonal) {
                link.points = route;
                continue;
            }
            const CGraphNode& target = *link.target;
            const PointF cS = centreOf(node), cT = centreOf(target);
            if (route.empty()) {
                link.points = {ClipToBox(node.Box(), cS, cT), ClipToBox(target.Box(), cT, cS)};
            } else {
                link.points.reserve(route.size() + 2);
                link.points.push_back(ClipToBox(node.Box(), cS, route.front()));
                link.points.insert(link.points.end(), route.begin(), route.end());
                link.points.push_back(ClipToBox(target.Box(), cT, route.back()));
            }
        }
    }
    return Extent{static_cast<int>(maxRight) + 50, static_cast<int>(maxBottom) + 50};
}

}  // namespace layout
