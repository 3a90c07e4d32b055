/*
 * Sits between the visual graph and the layout engine. BuildOgdfGraph numbers nodes and links into
 * the engine's mirror and stores those numbers in ogdfNode and ogdfEdge, which every later step
 * uses to find a box's entry. PrepareLayout copies the mirror with current box sizes, adds energy
 * start positions and cuts it to what is shown. After the run, ExpandToMirror maps the result back
 * onto the whole mirror, and ReadBackLayout writes centres and link points into the boxes and
 * returns the drawing's extent.
 */
#include "layout/CLayout.h"

#include <algorithm>
#include <cstdlib>

#include "layout/ViewFilter.h"

namespace layout {

void CLayout::BuildOgdfGraph(VisualGraph& graph) {
    m_graph = &graph;
    // Every number is reset first, so ensureNode's test only sees numbers given in this build. A
    // target met through a link before its own turn in the list keeps the number it got then: with
    // list A (linking to C), B, C, the numbers are A 0, C 1, B 2.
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
        // rand() is never negative, so each coordinate is an integer from 0 to 1023, following
        // whatever seed the C library's generator has.
        const int r = std::rand();
        const int r2 = std::rand();
        positions.push_back(PointF{static_cast<float>(r % 1024), static_cast<float>(r2 % 1024)});
    }
    return positions;
}

size_t ShownNodeCount(const VisualGraph& graph) {
    return static_cast<size_t>(std::count_if(graph.begin(), graph.end(),
                                             [](const CGraphNode& node) { return !node.hidden; }));
}

namespace {

// Cuts the request's graph (and its start positions) down to the nodes and
// edges a view toggle leaves shown.
void KeepShown(LayoutRequest& request, const VisualGraph& graph) {
    // A node is cut when hidden, and a link when its source is hidden or IsShown rejects it. A
    // link whose target is cut is dropped later through subIndex. Numbers outside the request's
    // graph are passed over.
    const size_t n = request.graph.sizes.size(), m = request.graph.edges.size();
    std::vector<char> nodeShown(n, 1), edgeShown(m, 1);
    bool anyHidden = false;
    for (const CGraphNode& node : graph) {
        const bool nodeIn = node.ogdfNode >= 0 && node.ogdfNode < static_cast<int>(n);
        if (nodeIn && node.hidden)
            nodeShown[node.ogdfNode] = 0, anyHidden = true;
        for (const CGraphLink& link : node.links) {
            if (link.ogdfEdge >= 0 && link.ogdfEdge < static_cast<int>(m) &&
                (node.hidden || !IsShown(link)))
                edgeShown[link.ogdfEdge] = 0, anyHidden = true;
        }
    }
    // With nothing hidden the request is left as it was: shownNodes, shownEdges and mirror stay
    // empty, which ExpandToMirror takes to mean that nothing needs mapping back.
    if (!anyHidden)
        return;
    // subIndex maps a mirror node to its number in the cut graph, or -1 when cut. With four nodes
    // and node 1 hidden, shownNodes becomes {0, 2, 3} and subIndex {0, -1, 1, 2}, and each edge
    // touching node 1 is dropped.
    std::vector<int> subIndex(n, -1);
    EngineGraph shown;
    std::vector<PointF> starts;
    // Start positions are cut alongside the nodes only when there is one per mirror node;
    // otherwise they are left as they are.
    const bool seeded = request.settings.startPositions.size() == n;
    for (size_t v = 0; v < n; ++v) {
        if (!nodeShown[v])
            continue;
        subIndex[v] = static_cast<int>(shown.sizes.size());
        request.shownNodes.push_back(static_cast<int>(v));
        shown.sizes.push_back(request.graph.sizes[v]);
        if (seeded)
            starts.push_back(request.settings.startPositions[v]);
    }
    for (size_t e = 0; e < m; ++e) {
        const EngineEdge& edge = request.graph.edges[e];
        if (!edgeShown[e] || subIndex[edge.source] < 0 || subIndex[edge.target] < 0)
            continue;
        request.shownEdges.push_back(static_cast<int>(e));
        shown.edges.push_back({subIndex[edge.source], subIndex[edge.target]});
    }
    // The edge loop reads endpoints from request.graph, so it is moved into mirror only after both
    // loops.
    request.mirror = std::move(request.graph);
    request.graph = std::move(shown);
    if (seeded)
        request.settings.startPositions = std::move(starts);
}

}  // namespace

EngineResult ExpandToMirror(const LayoutRequest& request, const EngineResult& result,
                            const EngineGraph& mirror) {
    if (request.shownNodes.empty() && request.shownEdges.empty() &&
        request.graph.sizes.size() == mirror.sizes.size())
        return result;
    EngineResult full;
    full.ok = result.ok;
    full.error = result.error;
    // A failed run keeps only its flag and error; centres and routes stay empty.
    if (!result.ok)
        return full;
    full.centres.assign(mirror.sizes.size(), PointF{});
    full.routes.assign(mirror.edges.size(), {});
    std::vector<char> placed(mirror.sizes.size(), 0);
    // Both loops stop at the shorter of the index list and the result, so a short result leaves
    // the remaining centres at PointF{} and the remaining routes empty.
    for (size_t i = 0; i < request.shownNodes.size() && i < result.centres.size(); ++i) {
        full.centres[request.shownNodes[i]] = result.centres[i];
        placed[request.shownNodes[i]] = 1;
    }
    for (size_t j = 0; j < request.shownEdges.size() && j < result.routes.size(); ++j)
        full.routes[request.shownEdges[j]] = result.routes[j];
    // Hidden nodes sit under a shown neighbour, so that nothing far away
    // appears if a caller ignores the flag.
    for (const EngineEdge& e : mirror.edges) {
        // placed is 1 for a node the engine placed and 2 for one copied here. Only 1 lends its
        // centre, so a hidden node is never put on another hidden one. In this single pass in edge
        // order, the first edge to a shown neighbour wins, and a hidden node with no shown
        // neighbour stays at PointF{}.
        if (placed[e.source] == 1 && !placed[e.target])
            full.centres[e.target] = full.centres[e.source], placed[e.target] = 2;
        else if (placed[e.target] == 1 && !placed[e.source])
            full.centres[e.source] = full.centres[e.target], placed[e.source] = 2;
    }
    return full;
}

LayoutRequest PrepareLayout(const CLayout& layout, const VisualGraph& graph, LayoutKind kind,
                            const LayoutParameters& parameters) {
    LayoutRequest request;
    request.graph = layout.Graph();
    request.mirrorNodes = request.graph.sizes.size();
    request.mirrorEdges = request.graph.edges.size();
    // The fallback kind is chosen from the count of shown nodes, not the mirror's size.
    const int nodeCount = static_cast<int>(ShownNodeCount(graph));
    request.kind = EffectiveLayoutKind(kind, nodeCount);
    request.settings.parameters = parameters;
    // The mirror was built once per load; box sizes may have changed since
    // (fonts, prefixes), so take the current ones.
    for (const CGraphNode& node : graph) {
        if (node.ogdfNode >= 0 && node.ogdfNode < static_cast<int>(request.graph.sizes.size()))
            request.graph.sizes[node.ogdfNode] = PointF{node.width, node.height};
    }
    if (request.kind == kEnergy) {
        // Drawn per node in list order; the engine's graph numbers nodes in
        // first-met order, so each position goes to its node's engine index.
        std::vector<PointF> inListOrder = EnergyStartPositions(graph.size());
        request.settings.startPositions.assign(request.graph.sizes.size(), PointF{});
        // i counts every node of the list, numbered or not, so each node takes the position drawn
        // for its place in the list.
        size_t i = 0;
        for (const CGraphNode& node : graph) {
            if (node.ogdfNode >= 0 && node.ogdfNode < static_cast<int>(request.graph.sizes.size()))
                request.settings.startPositions[node.ogdfNode] = inListOrder[i];
            ++i;
        }
    }
    // Start positions are set before the cut so KeepShown can filter them with the nodes. Quality
    // is set after the cut, so it follows the size of the graph that will run.
    KeepShown(request, graph);
    request.settings.quality = ForceQualityFor(static_cast<int>(request.graph.sizes.size()));
    return request;
}

PointF ClipToBox(const RectF& box, PointF m, PointF p) {
    const float x0 = box.left, y0 = box.top, x1 = box.left + box.width, y1 = box.top + box.height;
    // Each side is tried in turn: where p lies beyond it, the line from m to p is followed to that
    // side's line, and the crossing counts only if it falls within the side. For box 0..100 by
    // 0..50, m (50, 25) and p (150, 25): p.x > 100 and y = 25 + 50 * 0 / 100 = 25, giving (100,
    // 25).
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

std::vector<PointF> SelfLoopRoute(const RectF& box) {
    constexpr float kReach = 24.0f;
    const float right = box.left + box.width;
    const float middle = box.top + box.height / 2;
    // The feet sit a quarter of the height from the middle, at most 6. For a box at left 0, width
    // 80, top 0, height 40, foot is 6 and the points are (80, 14), (104, 8), (104, 32) and (80,
    // 26).
    const float foot = std::min(box.height / 4, 6.0f);
    return {PointF{right, middle - foot}, PointF{right + kReach, middle - kReach / 2},
            PointF{right + kReach, middle + kReach / 2}, PointF{right, middle + foot}};
}

std::vector<PointF> LinkPointsFor(LayoutKind kind, const RectF& source, const RectF& target,
                                  bool selfLoop, const std::vector<PointF>& route) {
    if (selfLoop)
        return SelfLoopRoute(source);
    if (kind == kOrthogonal)
        return route;
    const PointF cS{source.left + source.width / 2, source.top + source.height / 2};
    const PointF cT{target.left + target.width / 2, target.top + target.height / 2};
    // Without bends the link runs between the two centres, cut where it leaves each box.
    if (route.empty())
        return {ClipToBox(source, cS, cT), ClipToBox(target, cT, cS)};
    std::vector<PointF> points;
    points.reserve(route.size() + 2);
    points.push_back(ClipToBox(source, cS, route.front()));
    points.insert(points.end(), route.begin(), route.end());
    points.push_back(ClipToBox(target, cT, route.back()));
    return points;
}

PointF MoveBoxesTo(VisualGraph& graph, const std::vector<PointF>& centres) {
    PointF corner;
    for (CGraphNode& node : graph) {
        if (node.ogdfNode < 0 || node.ogdfNode >= static_cast<int>(centres.size()))
            continue;
        const PointF c = centres[node.ogdfNode];
        node.left = c.x - node.width / 2;
        node.top = c.y - node.height / 2;
        // Hidden boxes are moved too, so their links have ends to read, but they do not widen the
        // drawing.
        if (node.hidden)
            continue;
        corner.x = std::max(corner.x, node.left + node.width);
        corner.y = std::max(corner.y, node.top + node.height);
    }
    return corner;
}

Extent ReadBackLayout(VisualGraph& graph, LayoutKind kind, const EngineResult& result) {
    // Boxes first, so that every link sees the final position of its target.
    const PointF corner = MoveBoxesTo(graph, result.centres);
    float maxRight = corner.x, maxBottom = corner.y;
    for (CGraphNode& node : graph) {
        for (CGraphLink& link : node.links) {
            // Links without an edge in the result keep their earlier points.
            if (link.ogdfEdge < 0 || link.ogdfEdge >= static_cast<int>(result.routes.size()))
                continue;
            const bool selfLoop = link.target == &node;
            // A self-loop's points come from SelfLoopRoute, which gives four, so points[1], its
            // outer corner, exists for the extent below.
            link.points = LinkPointsFor(kind, node.Box(), link.target->Box(), selfLoop,
                                        result.routes[link.ogdfEdge]);
            // The loop and its label to its right stay inside the drawing.
            if (selfLoop && !node.hidden)
                maxRight = std::max(maxRight, link.points[1].x + kLoopLabelRoom);
        }
    }
    // The margin of 50 is added after truncating: a far corner at x 412.7 gives a width of 462.
    return Extent{static_cast<int>(maxRight) + 50, static_cast<int>(maxBottom) + 50};
}

}  // namespace layout
