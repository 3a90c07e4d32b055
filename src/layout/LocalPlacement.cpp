/*
 * Places new boxes by trying slots on rings of growing radius around an anchor's centre. It takes
 * the first slot whose padded box overlaps no shown box, leaving out the node itself and those
 * still unplaced. After 400 rings it falls back to placing the box below the drawing. Links are
 * routed straight or as a self-loop, and the extent is measured over shown boxes only.
 */
#include "layout/LocalPlacement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace layout {

namespace {

PointF CentreOf(const CGraphNode& node) {
    return {node.left + node.width / 2, node.top + node.height / 2};
}

bool Overlaps(const RectF& a, const RectF& b, float gap) {
    // The comparisons are strict, so boxes exactly the gap apart do not overlap: with a gap of 12,
    // a right edge at 100 and a left edge at 112 pass.
    return a.left < b.right() + gap && b.left < a.right() + gap && a.top < b.bottom() + gap &&
           b.top < a.bottom() + gap;
}

bool IsFree(const VisualGraph& graph, const CGraphNode& node, const RectF& box,
            const std::vector<const CGraphNode*>& unplaced) {
    for (const CGraphNode& other : graph) {
        if (&other == &node || other.hidden ||
            std::find(unplaced.begin(), unplaced.end(), &other) != unplaced.end())
            continue;
        if (Overlaps(box, other.Box(), kPlacementGap))
            return false;
    }
    return true;
}

}  // namespace

void PlaceAround(const VisualGraph& graph, const CGraphNode& anchor, CGraphNode& node,
                 const std::vector<const CGraphNode*>& unplaced) {
    const PointF centre = CentreOf(anchor);
    // Example: an 80 by 30 anchor and a 60 by 20 node start at radius 40 + 30 + 24 = 94, with
    // rings 32 apart.
    const float reach = std::max(anchor.width, anchor.height) / 2 +
                        std::max(node.width, node.height) / 2 + 2 * kPlacementGap;
    const float ringGap = std::max(node.height, 20.0f) + kPlacementGap;
    constexpr int kMaxRings = 400;
    for (int ring = 0; ring < kMaxRings; ++ring) {
        const float radius = reach + ring * ringGap;
        // Slots about one box width apart along the ring; the rings turn by
        // half a slot each, so the next ring does not line up behind this one.
        const float spacing = std::max(node.width, 20.0f) + kPlacementGap;
        // At radius 94 with spacing 72, the ring gets 2 pi times 94 over 72, about 8.2, so 8
        // slots; it never gets fewer than 8.
        const int slots =
            std::max(8, static_cast<int>(2 * std::numbers::pi_v<float> * radius / spacing));
        for (int slot = 0; slot < slots; ++slot) {
            const float angle = 2 * std::numbers::pi_v<float> *
                                (static_cast<float>(slot) + 0.5f * (ring % 2)) /
                                static_cast<float>(slots);
            const RectF box{centre.x + radius * std::cos(angle) - node.width / 2,
                            centre.y + radius * std::sin(angle) - node.height / 2, node.width,
                            node.height};
            // Slots that would push the box left of or above the gap are skipped.
            if (box.left < kPlacementGap || box.top < kPlacementGap)
                continue;
            if (IsFree(graph, node, box, unplaced)) {
                node.left = box.left;
                node.top = box.top;
                return;
            }
        }
    }
    // A drawing packed that tightly: below everything.
    const Extent extent = DrawingExtent(graph);
    node.left = kPlacementGap;
    // The extent already includes its 50 margin, so the node lands below every shown box.
    node.top = static_cast<float>(extent.height);
}

void RouteStraight(const CGraphNode& source, CGraphLink& link) {
    // A link to its own source takes a self-loop route instead of a segment.
    if (link.target == &source) {
        link.points = SelfLoopRoute(source.Box());
        return;
    }
    const PointF from = CentreOf(source);
    const PointF to = CentreOf(*link.target);
    link.points = {ClipToBox(source.Box(), from, to), ClipToBox(link.target->Box(), to, from)};
}

Extent DrawingExtent(const VisualGraph& graph) {
    float maxRight = 0, maxBottom = 0;
    for (const CGraphNode& node : graph) {
        if (node.hidden)
            continue;
        maxRight = std::max(maxRight, node.left + node.width);
        maxBottom = std::max(maxBottom, node.top + node.height);
    }
    return Extent{static_cast<int>(maxRight) + 50, static_cast<int>(maxBottom) + 50};
}

}  // namespace layout
