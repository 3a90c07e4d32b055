/*
 * Builds and queries a uniform grid over a graph's shown nodes and links. Of gathers the shown
 * nodes and their shown links of two points or more, takes the bounds of them all, picks a cell
 * size of about four nodes per cell, and has Fill lay each grid out as compressed rows. Query
 * turns a rectangle into a cell range with CellRange, gathers what those cells and the everywhere
 * list hold, and drops repeats. NodesIn, LinksIn and NodeAt map those indices back to graph items.
 * A stop seen by Of yields an empty index.
 */
#include "render/DrawingIndex.h"

#include <algorithm>
#include <cmath>

#include "layout/ViewFilter.h"

namespace render {

namespace {

// About this many items per cell on average.
constexpr double kItemsPerCell = 4.0;
// Nodes visited between two looks at the stop flag.
constexpr size_t kStopCheckNodes = 4096;
// An item over more cells than this is kept in the list of items met everywhere.
constexpr int kMostCellsPerItem = 256;

QRectF BoxOf(const layout::CGraphNode& node) {
    return QRectF(node.left, node.top, node.width, node.height);
}

// Callers pass only indexed links, which have two points or more, so front() has a point to start
// from.
QRectF BoundsOf(const layout::CGraphLink& link) {
    float x0 = link.points.front().x, x1 = x0, y0 = link.points.front().y, y1 = y0;
    for (const layout::PointF& p : link.points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

DrawingIndex DrawingIndex::Of(const layout::VisualGraph& graph, const std::atomic<bool>* stop) {
    DrawingIndex index;
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    size_t seen = 0;
    for (const layout::CGraphNode& node : graph) {
        // The flag is read only every 4096th node to keep its cost small; a stop returns an empty
        // index, never a partial one.
        if (stop && ++seen % kStopCheckNodes == 0 && stop->load(std::memory_order_relaxed))
            return DrawingIndex{};
        // Hidden type links are looked for on every node, hidden nodes included, so this comes
        // before the hidden check.
        for (const layout::CGraphLink& link : node.links)
            index.m_hiddenTypeLinks |= link.hidden && layout::IsTypeLink(link);
        if (node.hidden)
            continue;
        index.m_nodes.push_back(&node);
        x0 = std::min<double>(x0, node.left), y0 = std::min<double>(y0, node.top);
        x1 = std::max<double>(x1, node.left + node.width);
        y1 = std::max<double>(y1, node.top + node.height);
        for (const layout::CGraphLink& link : node.links)
            if (link.points.size() >= 2 && layout::IsShown(link))
                index.m_links.push_back({&node, &link});
    }
    // With no shown node the grids stay unfilled: grid.start is empty, so Query returns the empty
    // everywhere list.
    if (index.m_nodes.empty())
        return index;
    // Links can reach beyond the node boxes, so their bounds widen the grid's area.
    for (const IndexedLink& l : index.m_links) {
        const QRectF r = BoundsOf(*l.link);
        x0 = std::min(x0, r.left()), y0 = std::min(y0, r.top());
        x1 = std::max(x1, r.right()), y1 = std::max(y1, r.bottom());
    }
    const double width = std::max(x1 - x0, 1.0), height = std::max(y1 - y0, 1.0);
    // Gives about one cell per four nodes: a 1000 by 1000 area with 1000 nodes gives sqrt(4000),
    // about 63.2, so 16 by 16 cells, near 3.9 nodes each. The cell is never under one drawing
    // unit.
    index.m_cell = std::max(std::sqrt(width * height * kItemsPerCell / index.m_nodes.size()), 1.0);
    index.m_left = x0;
    index.m_top = y0;
    // The extra column and row hold items whose right or bottom edge lies exactly at width or
    // height.
    index.m_columns = static_cast<int>(width / index.m_cell) + 1;
    index.m_rows = static_cast<int>(height / index.m_cell) + 1;
    index.Fill(index.m_nodeGrid, index.m_nodes.size(),
               [&](size_t i) { return BoxOf(*index.m_nodes[i]); });
    if (stop && stop->load(std::memory_order_relaxed))
        return DrawingIndex{};
    index.Fill(index.m_linkGrid, index.m_links.size(),
               [&](size_t i) { return BoundsOf(*index.m_links[i].link); });
    return index;
}

bool DrawingIndex::CellRange(const QRectF& rect, int& x0, int& y0, int& x1, int& y1) const {
    // Indices are clamped to the grid; a rectangle wholly outside it gives an empty range and
    // false.
    x0 = std::max(0, static_cast<int>(std::floor((rect.left() - m_left) / m_cell)));
    y0 = std::max(0, static_cast<int>(std::floor((rect.top() - m_top) / m_cell)));
    x1 = std::min(m_columns - 1, static_cast<int>(std::floor((rect.right() - m_left) / m_cell)));
    y1 = std::min(m_rows - 1, static_cast<int>(std::floor((rect.bottom() - m_top) / m_cell)));
    return x0 <= x1 && y0 <= y1;
}

template <class BoundsOf>
void DrawingIndex::Fill(Grid& grid, size_t count, BoundsOf&& boundsOf) const {
    const size_t cells = static_cast<size_t>(m_columns) * m_rows;
    // In pass 0 each item adds one at start[cell + 1]; the running sum in pass 1 turns start[c]
    // into the offset of cell c's first item and start[cells] into the total.
    grid.start.assign(cells + 1, 0);
    // Two passes over the items: count per cell, then fill the rows.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<uint32_t> fill;
        if (pass == 1) {
            for (size_t c = 0; c < cells; ++c)
                grid.start[c + 1] += grid.start[c];
            grid.items.resize(grid.start[cells]);
            // One write cursor per cell, starting at that cell's offset.
            fill.assign(grid.start.begin(), grid.start.end() - 1);
        }
        // Both passes visit items in index order, so each cell's list ascends.
        for (size_t i = 0; i < count; ++i) {
            int cx0, cy0, cx1, cy1;
            if (!CellRange(boundsOf(i), cx0, cy0, cx1, cy1))
                continue;
            // An item over more than 256 cells, say 20 by 20, is listed once in everywhere (only
            // in pass 0) instead of 400 times; the 64-bit product keeps a huge span from
            // overflowing.
            if (static_cast<int64_t>(cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kMostCellsPerItem) {
                if (pass == 0)
                    grid.everywhere.push_back(static_cast<uint32_t>(i));
                continue;
            }
            for (int cy = cy0; cy <= cy1; ++cy)
                for (int cx = cx0; cx <= cx1; ++cx) {
                    const size_t cell = static_cast<size_t>(cy) * m_columns + cx;
                    if (pass == 0)
                        ++grid.start[cell + 1];
                    else
                        grid.items[fill[cell]++] = static_cast<uint32_t>(i);
                }
        }
    }
}

std::vector<uint32_t> DrawingIndex::Query(const Grid& grid, const QRectF& rect,
                                          size_t itemCount) const {
    int x0, y0, x1, y1;
    if (grid.start.empty() || !CellRange(rect, x0, y0, x1, y1))
        return grid.everywhere;
    size_t listed = grid.everywhere.size();
    for (int cy = y0; cy <= y1; ++cy) {
        const size_t row = static_cast<size_t>(cy) * m_columns;
        // Cells of one grid row sit next to each other in items, so one subtraction counts a row's
        // entries, repeats included.
        listed += grid.start[row + x1 + 1] - grid.start[row + x0];
    }
    auto eachListed = [&](auto&& take) {
        for (uint32_t i : grid.everywhere)
            take(i);
        for (int cy = y0; cy <= y1; ++cy) {
            const size_t row = static_cast<size_t>(cy) * m_columns;
            for (uint32_t k = grid.start[row + x0]; k < grid.start[row + x1 + 1]; ++k)
                take(grid.items[k]);
        }
    };
    std::vector<uint32_t> found;
    // With 10000 links and 3000 entries listed, marking all 10000 slots yields ascending unique
    // indices without sorting.
    if (listed > itemCount / 4) {
        // Much of the drawing (a far-out frame, the overview): marks instead
        // of sorting a list that repeats each long link once per cell.
        std::vector<char> marked(itemCount, 0);
        eachListed([&](uint32_t i) { marked[i] = 1; });
        for (uint32_t i = 0; i < itemCount; ++i)
            if (marked[i])
                found.push_back(i);
        return found;
    }
    found.reserve(listed);
    eachListed([&](uint32_t i) { found.push_back(i); });
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::vector<const layout::CGraphNode*> DrawingIndex::NodesIn(const QRectF& rect) const {
    std::vector<const layout::CGraphNode*> nodes;
    // Cells are coarse, so each box is tested again; boxes of zero or negative size are kept
    // anyway, since an empty QRectF never intersects.
    for (uint32_t i : Query(m_nodeGrid, rect, m_nodes.size()))
        if (BoxOf(*m_nodes[i]).intersects(rect) || m_nodes[i]->width <= 0 ||
            m_nodes[i]->height <= 0)
            nodes.push_back(m_nodes[i]);
    return nodes;
}

std::vector<IndexedLink> DrawingIndex::LinksIn(const QRectF& rect) const {
    std::vector<IndexedLink> links;
    // Links are not tested again, so some whose bounds miss `rect` but share its cells are
    // returned.
    for (uint32_t i : Query(m_linkGrid, rect, m_links.size()))
        links.push_back(m_links[i]);
    return links;
}

const layout::CGraphNode* DrawingIndex::NodeAt(QPointF p) const {
    // The zero-size rectangle picks the one cell holding `p`; candidates ascend, so the first hit
    // is the first in list order. Right and bottom edges are outside a box.
    const std::vector<uint32_t> candidates =
        Query(m_nodeGrid, QRectF(p, QSizeF(0, 0)), m_nodes.size());
    for (uint32_t i : candidates) {
        const layout::CGraphNode& node = *m_nodes[i];
        if (node.left <= p.x() && p.x() < node.left + node.width && node.top <= p.y() &&
            p.y() < node.top + node.height)
            return &node;
    }
    return nullptr;
}

size_t DrawingIndex::Bytes() const {
    auto grid = [](const Grid& g) {
        // Counts elements in use, not reserved capacity.
        return (g.start.size() + g.items.size() + g.everywhere.size()) * sizeof(uint32_t);
    };
    return m_nodes.size() * sizeof(m_nodes[0]) + m_links.size() * sizeof(IndexedLink) +
           grid(m_nodeGrid) + grid(m_linkGrid);
}

}  // namespace render
