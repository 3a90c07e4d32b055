/*
 * Turns an engine result into drawing positions in two steps. PlaceLayout touches no graph: it
 * takes the mirror's centres, sizes and edge ends, and cuts each edge's route into link points.
 * TakePlacement then moves the graph's boxes, recuts links whose end boxes changed size, swaps the
 * points into the links and measures the extent, indexing by mirror node and mirror edge.
 */
#include "layout/LayoutPlacement.h"

#include <algorithm>
#include <utility>

namespace layout {
namespace {

RectF BoxAround(PointF centre, PointF size) {
    // Example: centre (100, 50) and size (40, 20) give left 80, top 40, 40 wide by 20 high.
    return RectF{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
}

// The bends of a link's points as LinkPointsFor made them (between the two
// points on the box sides).
std::vector<PointF> BendsOf(const LinkPoints& points) {
    // Two points have no bends; of four points, the middle two are kept.
    if (points.size() <= 2)
        return {};
    return std::vector<PointF>(points.begin() + 1, points.end() - 1);
}

// Whether both ends of an engine edge are among the first `nodes` nodes.
bool EndsWithin(const EngineEdge& edge, size_t nodes) {
    return edge.source >= 0 && edge.target >= 0 && static_cast<size_t>(edge.source) < nodes &&
           static_cast<size_t>(edge.target) < nodes;
}

}  // namespace

LayoutPlacement PlaceLayout(const LayoutRequest& request, EngineResult result) {
    // With nothing listed as shown, the request's own graph is the mirror and the result needs no
    // expansion.
    const bool whole = request.shownNodes.empty() && request.shownEdges.empty();
    const EngineGraph& mirror = whole ? request.graph : request.mirror;
    if (!whole)
        result = ExpandToMirror(request, result, mirror);
    LayoutPlacement placement;
    placement.kind = request.kind;
    placement.centres = std::move(result.centres);
    placement.sizes = mirror.sizes;
    placement.edges = mirror.edges;
    placement.points.resize(mirror.edges.size());
    const size_t nodes = placement.centres.size();
    // Edges past the end of the routes keep empty points.
    for (size_t e = 0; e < mirror.edges.size() && e < result.routes.size(); ++e) {
        const EngineEdge& edge = mirror.edges[e];
        if (!EndsWithin(edge, nodes))
            continue;
        placement.points[e] = LinkPointsFor(
            request.kind, BoxAround(placement.centres[edge.source], mirror.sizes[edge.source]),
            BoxAround(placement.centres[edge.target], mirror.sizes[edge.target]),
            edge.source == edge.target, result.routes[e]);
    }
    return placement;
}

Extent TakePlacement(VisualGraph& graph, LayoutPlacement& placement) {
    // Only the placement's arrays are looked up per link: a link's target
    // lies anywhere in memory, and a million of those reads would cost the
    // window more than the rest together.
    const size_t nodes = placement.centres.size();
    std::vector<char> resized(nodes, 0);
    for (const CGraphNode& node : graph) {
        if (node.ogdfNode < 0 || static_cast<size_t>(node.ogdfNode) >= nodes)
            continue;
        const PointF size = placement.sizes[node.ogdfNode];
        // Flags nodes whose box no longer has the size the links were cut at.
        resized[node.ogdfNode] = size.x != node.width || size.y != node.height;
    }
    const PointF corner = MoveBoxesTo(graph, placement.centres);
    float maxRight = corner.x, maxBottom = corner.y;
    for (CGraphNode& node : graph) {
        for (CGraphLink& link : node.links) {
            if (link.ogdfEdge < 0 || static_cast<size_t>(link.ogdfEdge) >= placement.points.size())
                continue;
            const EngineEdge& edge = placement.edges[link.ogdfEdge];
            if (!EndsWithin(edge, nodes))
                continue;
            LinkPoints& points = placement.points[link.ogdfEdge];
            const bool selfLoop = link.target == &node;
            // Orthogonal routes are kept as they are; other kinds recut the link at the current
            // boxes and keep its bends.
            if (placement.kind != kOrthogonal && (resized[edge.source] || resized[edge.target]))
                points = LinkPointsFor(placement.kind, node.Box(), link.target->Box(), selfLoop,
                                       BendsOf(points));
            // Swapped, not copied: the link takes the points and the placement's slot gets the
            // link's old ones.
            link.points.swap(points);
            if (selfLoop && !node.hidden && link.points.size() > 1)
                maxRight = std::max(maxRight, link.points[1].x + kLoopLabelRoom);
        }
    }
    // Truncated, then padded by 50: a maxRight of 312.7 gives a width of 362.
    return Extent{static_cast<int>(maxRight) + 50, static_cast<int>(maxBottom) + 50};
}

}  // namespace layout
