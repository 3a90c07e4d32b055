/*
 * Builds a quadtree over weighted points and sums inverse-distance repulsion on one point from it.
 * Build keeps pointers to the position and mass vectors, so they must stay alive and unchanged
 * until the last Repulsion call. Split partitions m_order so that each cell owns one contiguous
 * range, and it fills mass and centre of mass bottom-up. Repulsion sums exact pairs in leaves and
 * treats far cells as single points.
 */
#include "layout/BarnesHut.h"

#include <algorithm>
#include <cmath>

namespace layout {

namespace {

// The depth cap stops many points on one spot from splitting forever and bounds Repulsion's stack.
constexpr int kLeafPoints = 8;
constexpr int kMaxDepth = 24;

}  // namespace

void BarnesHutTree::Build(const std::vector<PointF>& positions, const std::vector<float>& masses) {
    m_positions = &positions;
    m_masses = &masses;
    const int n = static_cast<int>(positions.size());
    m_order.resize(n);
    for (int i = 0; i < n; ++i)
        m_order[i] = i;
    m_cells.clear();
    m_cells.reserve(n / 2 + 8);
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (PointF p : positions)
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
        y1 = std::max(y1, p.y);
    m_cells.push_back(Cell{});
    m_cells[0].begin = 0;
    m_cells[0].end = n;
    // The root is a square over the larger extent, at least 1e-3, so coincident points still give
    // a nonzero side.
    if (n > 0)
        Split(0, x0, y0, std::max({x1 - x0, y1 - y0, 1e-3f}), 0);
}

void BarnesHutTree::Split(int cell, float x0, float y0, float side, int depth) {
    const std::vector<PointF>& pos = *m_positions;
    const int begin = m_cells[cell].begin, end = m_cells[cell].end;
    m_cells[cell].side = side;
    if (end - begin > kLeafPoints && depth < kMaxDepth) {
        const float half = side / 2, mx = x0 + half, my = y0 + half;
        int* first = m_order.data() + begin;
        int* last = m_order.data() + end;
        // Splitting on y first and then each half on x gives the child order low-x low-y, high-x
        // low-y, low-x high-y, high-x high-y, which matches the corners passed to Split below.
        int* midY = std::partition(first, last, [&](int i) { return pos[i].y < my; });
        int* midTop = std::partition(first, midY, [&](int i) { return pos[i].x < mx; });
        int* midBottom = std::partition(midY, last, [&](int i) { return pos[i].x < mx; });
        const int bounds[5] = {begin, static_cast<int>(midTop - m_order.data()),
                               static_cast<int>(midY - m_order.data()),
                               static_cast<int>(midBottom - m_order.data()), end};
        // All four children are pushed before any is split, so they sit at
        // firstChild..firstChild+3. Recursion may reallocate m_cells, which is why cells are
        // re-read by index afterwards.
        const int firstChild = static_cast<int>(m_cells.size());
        m_cells[cell].firstChild = firstChild;
        for (int q = 0; q < 4; ++q) {
            Cell child;
            child.begin = bounds[q];
            child.end = bounds[q + 1];
            m_cells.push_back(child);
        }
        float mass = 0, sx = 0, sy = 0;
        for (int q = 0; q < 4; ++q) {
            const int c = firstChild + q;
            if (m_cells[c].end > m_cells[c].begin)
                Split(c, q % 2 ? mx : x0, q / 2 ? my : y0, half, depth + 1);
            const Cell& done = m_cells[c];
            mass += done.mass, sx += done.comX * done.mass, sy += done.comY * done.mass;
        }
        Cell& self = m_cells[cell];
        self.mass = mass;
        self.comX = mass > 0 ? sx / mass : mx;
        self.comY = mass > 0 ? sy / mass : my;
        return;
    }
    float mass = 0, sx = 0, sy = 0;
    for (int k = begin; k < end; ++k) {
        const int i = m_order[k];
        const float m = (*m_masses)[i];
        mass += m, sx += pos[i].x * m, sy += pos[i].y * m;
    }
    Cell& self = m_cells[cell];
    self.mass = mass;
    self.comX = mass > 0 ? sx / mass : x0;
    self.comY = mass > 0 ? sy / mass : y0;
}

PointF BarnesHutTree::Repulsion(int self, PointF at, float strength, float theta) const {
    if (m_cells.empty())
        return {};
    const std::vector<PointF>& pos = *m_positions;
    const float theta2 = theta * theta;
    float fx = 0, fy = 0;
    // Each inner cell visited pops one entry and pushes four, a net three per level, so 24 levels
    // need at most 73 entries.
    int stack[4 * kMaxDepth + 8];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Cell& cell = m_cells[stack[--top]];
        if (cell.mass <= 0)
            continue;
        if (cell.firstChild < 0) {
            for (int k = cell.begin; k < cell.end; ++k) {
                const int j = m_order[k];
                if (j == self)
                    continue;
                float dx = at.x - pos[j].x, dy = at.y - pos[j].y;
                float d2 = dx * dx + dy * dy;
                if (d2 < 1e-6f) {
                    // Two points on one spot part in a direction fixed by their numbers.
                    const float angle = 0.618034f * static_cast<float>(self * 7 + j);
                    dx = std::cos(angle) * 1e-2f, dy = std::sin(angle) * 1e-2f;
                    d2 = 1e-4f;
                }
                // The force has length strength * mass / distance: strength 1, mass 1 and distance
                // 2 give d2 4, f 0.25 and a push of 0.5.
                const float f = strength * (*m_masses)[j] / d2;
                fx += dx * f, fy += dy * f;
            }
            continue;
        }
        const float dx = at.x - cell.comX, dy = at.y - cell.comY;
        const float d2 = dx * dx + dy * dy;
        // This tests side / distance < theta without a square root. With theta 0.5, a cell of side
        // 10 acts as one point once it is farther than 20.
        if (cell.side * cell.side < theta2 * d2) {
            const float f = strength * cell.mass / d2;
            fx += dx * f, fy += dy * f;
            continue;
        }
        for (int q = 0; q < 4; ++q)
            stack[top++] = cell.firstChild + q;
    }
    return {fx, fy};
}

}  // namespace layout
