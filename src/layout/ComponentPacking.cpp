/*
 * Finds connected components with a union-find over the edges and measures each component's
 * bounding box from its boxes. It then shifts every component as a whole into rows, leaving the
 * layout inside each component unchanged.
 */
#include "layout/ComponentPacking.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace layout {

namespace {

// Halves the path on each step, so repeated finds grow cheaper.
int Find(std::vector<int>& parent, int v) {
    while (parent[v] != v)
        v = parent[v] = parent[parent[v]];
    return v;
}

struct Piece {
    std::vector<int> nodes;
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
};

}  // namespace

void PackComponents(const EngineGraph& graph, std::vector<PointF>& centres, float gap) {
    const size_t n = graph.sizes.size();
    if (n < 2 || centres.size() != n)
        return;
    std::vector<int> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    for (const EngineEdge& e : graph.edges)
        parent[Find(parent, e.source)] = Find(parent, e.target);
    std::vector<int> pieceOf(n, -1);
    std::vector<Piece> pieces;
    for (size_t v = 0; v < n; ++v) {
        const int root = Find(parent, static_cast<int>(v));
        if (pieceOf[root] < 0) {
            pieceOf[root] = static_cast<int>(pieces.size());
            pieces.emplace_back();
        }
        Piece& piece = pieces[pieceOf[root]];
        piece.nodes.push_back(static_cast<int>(v));
        // Bounds take each box's half size, so a piece spans whole boxes, not just their centres.
        piece.left = std::min(piece.left, centres[v].x - graph.sizes[v].x / 2);
        piece.right = std::max(piece.right, centres[v].x + graph.sizes[v].x / 2);
        piece.top = std::min(piece.top, centres[v].y - graph.sizes[v].y / 2);
        piece.bottom = std::max(piece.bottom, centres[v].y + graph.sizes[v].y / 2);
    }
    if (pieces.size() < 2)
        return;
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.Height() > b.Height(); });
    double area = 0;
    float widest = 0;
    for (const Piece& p : pieces) {
        area += double(p.Width() + gap) * (p.Height() + gap);
        widest = std::max(widest, p.Width());
    }
    // Four 100 by 100 pieces with gap 20 give area 57600 and a row 264 wide. Two fit per row (at x
    // 0 and 120), and the third starts a new row at y 120.
    const float rowWidth = std::max(static_cast<float>(std::sqrt(area) * 1.1), widest);
    float x = 0, y = 0, rowHeight = 0;
    for (const Piece& p : pieces) {
        if (x > 0 && x + p.Width() > rowWidth)
            x = 0, y += rowHeight + gap, rowHeight = 0;
        // Shifting by x - left puts the piece's left edge at x and its top at y.
        const float dx = x - p.left, dy = y - p.top;
        for (int v : p.nodes)
            centres[v] = {centres[v].x + dx, centres[v].y + dy};
        x += p.Width() + gap;
        rowHeight = std::max(rowHeight, p.Height());
    }
}

}  // namespace layout
