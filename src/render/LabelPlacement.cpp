/*
 * Places link labels without overlap. LabelSpace records taken rectangles in a hash of uniform
 * grid cells, so a test only looks at rectangles sharing a cell. PlaceLinkLabels first takes the
 * boxes of visible nodes. Then, for each labelled link in order, it tries a short list of
 * candidate rectangles and keeps the first that is visible and free. That rectangle is taken in
 * turn, so earlier links win contested places. Label widths are measured once per label string,
 * with the same face the drawing uses.
 */
#include "render/LabelPlacement.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <string>

#include "layout/ViewFilter.h"
#include "render/DrawGraph.h"
#include "render/LabelFont.h"

namespace render {

// Covers cell floor(left/cell) to floor(right/cell), and likewise for top and bottom. For example,
// with cell 64, a rectangle from x 70 to 200 spans cells 1 to 3. The key puts y in the high 32
// bits and x in the low 32. Masking x keeps a negative x from spilling into the y bits. The
// visitor returns false to stop early.
template <typename Visit>
void LabelSpace::ForCells(const QRectF& rect, Visit visit) const {
    const auto x0 = static_cast<std::int64_t>(std::floor(rect.left() / m_cell));
    const auto x1 = static_cast<std::int64_t>(std::floor(rect.right() / m_cell));
    const auto y0 = static_cast<std::int64_t>(std::floor(rect.top() / m_cell));
    const auto y1 = static_cast<std::int64_t>(std::floor(rect.bottom() / m_cell));
    for (std::int64_t y = y0; y <= y1; ++y)
        for (std::int64_t x = x0; x <= x1; ++x)
            if (!visit((y << 32) ^ (x & 0xFFFFFFFF)))
                return;
}

// Compares the rectangle with every rectangle listed in each cell it overlaps, stopping at the
// first overlap. A rectangle listed in several cells may be tested more than once.
bool LabelSpace::IsFree(const QRectF& rect) const {
    bool free = true;
    ForCells(rect, [&](std::int64_t key) {
        auto found = m_grid.find(key);
        if (found == m_grid.end())
            return true;
        // QRectF::intersects needs an area of overlap, so rectangles that only touch edges do not
        // collide.
        for (int i : found->second) {
            if (m_rects[i].intersects(rect)) {
                free = false;
                return false;
            }
        }
        return true;
    });
    return free;
}

// Stores the rectangle once and lists its index in every cell it covers, so IsFree finds it from
// any of them.
void LabelSpace::Take(const QRectF& rect) {
    const int index = static_cast<int>(m_rects.size());
    m_rects.push_back(rect);
    ForCells(rect, [&](std::int64_t key) {
        m_grid[key].push_back(index);
        return true;
    });
}

// Uses the points' right edge and vertical extent, with a gap of a quarter of the label height.
// For example, with height 16, right 100 and y from 10 to 50, the gap is 4. The three places then
// have top-left corners (104,22), (104,-6) and (104,50).
std::vector<QRectF> LoopLabelCandidates(std::span<const layout::PointF> points, QSizeF size) {
    if (points.empty())
        return {};
    float right = points.front().x, top = points.front().y, bottom = top;
    for (const layout::PointF& p : points) {
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const double gap = size.height() / 4;
    const double middle = (top + bottom) / 2.0;
    return {QRectF(QPointF(right + gap, middle - size.height() / 2), size),
            QRectF(QPointF(right + gap, top - size.height()), size),
            QRectF(QPointF(right + gap, bottom), size)};
}

std::vector<QRectF> LabelCandidates(std::span<const layout::PointF> points, QSizeF size) {
    std::vector<QRectF> candidates;
    if (points.size() < 2)
        return candidates;
    std::vector<double> along(points.size(), 0.0);
    for (size_t i = 1; i < points.size(); ++i)
        along[i] =
            along[i - 1] + std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    const double length = along.back();
    for (double share : {0.5, 1.0 / 3, 2.0 / 3, 0.25, 0.75}) {
        const double at = share * length;
        size_t i = 1;
        // Capped at the last segment, so a target at or past the total length stays on it.
        while (i + 1 < points.size() && along[i] < at)
            ++i;
        const double span = along[i] - along[i - 1];
        const double t = span > 0 ? (at - along[i - 1]) / span : 0.0;
        const QPointF centre(points[i - 1].x + t * (points[i].x - points[i - 1].x),
                             points[i - 1].y + t * (points[i].y - points[i - 1].y));
        candidates.emplace_back(centre.x() - size.width() / 2, centre.y() - size.height() / 2,
                                size.width(), size.height());
    }
    return candidates;
}

// Collects non-hidden nodes, including those off screen, and their shown links with at least two
// points. Visibility is tested in the overload below.
std::vector<PlacedLabel> PlaceLinkLabels(const layout::VisualGraph& graph, const QFont& font,
                                         const QRectF& visible) {
    std::vector<const layout::CGraphNode*> nodes;
    std::vector<IndexedLink> links;
    for (const layout::CGraphNode& node : graph) {
        if (node.hidden)
            continue;
        nodes.push_back(&node);
        for (const layout::CGraphLink& link : node.links)
            if (link.points.size() >= 2 && layout::IsShown(link))
                links.push_back({&node, &link});
    }
    return PlaceLinkLabels(nodes, links, font, visible);
}

std::vector<PlacedLabel> PlaceLinkLabels(const std::vector<const layout::CGraphNode*>& nodes,
                                         const std::vector<IndexedLink>& links, const QFont& font,
                                         const QRectF& visible) {
    std::vector<PlacedLabel> placed;
    const QFontMetricsF metrics(font);
    const double height = metrics.height();
    // Cells are four line heights, but at least 16 units.
    LabelSpace space(std::max(4 * height, 16.0));
    for (const layout::CGraphNode* node : nodes) {
        const QRectF box(node->left, node->top, node->width, node->height);
        // Only boxes that touch the visible area block labels.
        if (box.intersects(visible))
            space.Take(box);
    }
    std::unordered_map<std::string, double> widths;  // a few predicates, many links
    for (const IndexedLink& item : links) {
        const layout::CGraphLink& link = *item.link;
        if (link.Label().empty())
            continue;
        // Measures once per distinct label. Comparing addresses tells whether LabelFont returned
        // `font` itself or its upright form, which needs its own metrics.
        auto [width, made] = widths.try_emplace(link.Label(), 0.0);
        if (made) {
            const QString text = LabelText(link.Label());
            const QFont& face = LabelFont(font, text);  // the face DrawLabel takes
            width->second = &face == &font ? metrics.horizontalAdvance(text)
                                           : QFontMetricsF(face).horizontalAdvance(text);
        }
        const QSizeF size(width->second, height);
        // A loop's label stands beside the loop, outside its box.
        const std::vector<QRectF> candidates = link.target == item.source
                                                   ? LoopLabelCandidates(link.points, size)
                                                   : LabelCandidates(link.points, size);
        // Candidates are tried in order and the first that is visible and free is taken. If none
        // fits, the label is left out.
        for (const QRectF& rect : candidates) {
            if (!rect.intersects(visible) || !space.IsFree(rect))
                continue;
            space.Take(rect);
            placed.push_back({item.source, &link, rect});
            break;
        }
    }
    return placed;
}

}  // namespace render
