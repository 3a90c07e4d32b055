#include "layout/OverlapRemoval.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace layout {

namespace {

constexpr float kTolerance = 0.01f;
// Pushing stops once fewer pairs than one in this many boxes still overlap.
constexpr size_t kPairsPerGreedyFinish = 500;

struct Box {
    float x0, y0, x1, y1;
};

Box BoxOf(PointF c, PointF size, float gap) {
    const float hw = size.x / 2 + gap / 2, hh = size.y / 2 + gap / 2;
    return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

bool Overlap(const Box& a, const Box& b, float tolerance) {
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > tolerance &&
           std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > tolerance;
}

// A uniform grid over the plane; a box is listed in every cell it touches.
class Grid {
public:
    explicit Grid(float cell) : m_cell(cell) {}

    void Clear() { m_cells.clear(); }
    void Insert(int index, const Box& box) {
        ForCells(box, [&](std::int64_t key) { m_cells[key].push_back(index); });
    }
    template <class F>
    void ForCells(const Box& box, F&& f) const {
        const std::int64_t cx0 = Cell(box.x0), cx1 = Cell(box.x1), cy0 = Cell(box.y0),
                           cy1 = Cell(box.y1);
        for (std::int64_t cy = cy0; cy <= cy1; ++cy)
            for (std::int64_t cx = cx0; cx <= cx1; ++cx)
                f(Key(cx, cy));
    }
    const std::vector<int>* At(std::int64_t key) const {
        auto found = m_cells.find(key);
        return found == m_cells.end() ? nullptr : &found->second;
    }
    std::int64_t Cell(float v) const { return static_cast<std::int64_t>(std::floor(v / m_cell)); }
    static std::int64_t Key(std::int64_t cx, std::int64_t cy) {
        return (cx & 0xFFFFFFFF) | (static_cast<std::int64_t>(cy) << 32);
    }
    const std::unordered_map<std::int64_t, std::vector<int>>& Cells() const { return m_cells; }

private:
    float m_cell;
    std::unordered_map<std::int64_t, std::vector<int>> m_cells;
};

float CellSizeFor(const std::vector<PointF>& sizes, float gap) {
    if (sizes.empty())
        return 1.0f;
    std::vector<float> dims;
    dims.reserve(sizes.size());
    for (PointF s : sizes)
        dims.push_back(std::max(s.x, s.y));
    std::nth_element(dims.begin(), dims.begin() + dims.size() / 2, dims.end());
    return std::max(dims[dims.size() / 2] + gap, 1.0f) * 1.5f;
}

// Calls f(i, j) once for every overlapping pair: a pair is reported in the
// cell holding the top-left corner of the two boxes' intersection.
template <class F>
void ForOverlappingPairs(const Grid& grid, const std::vector<Box>& boxes, float tolerance, F&& f) {
    for (const auto& [key, members] : grid.Cells()) {
        for (size_t a = 0; a < members.size(); ++a) {
            for (size_t b = a + 1; b < members.size(); ++b) {
                const int i = members[a], j = members[b];
                const Box& bi = boxes[i];
                const Box& bj = boxes[j];
                if (!Overlap(bi, bj, tolerance))
                    continue;
                const float ix = std::max(bi.x0, bj.x0), iy = std::max(bi.y0, bj.y0);
                if (Grid::Key(grid.Cell(ix), grid.Cell(iy)) != key)
                    continue;
                f(i, j);
            }
        }
    }
}

// Rounds of pairwise pushes: each overlapping pair moves apart along the axis
// of least overlap, half each. Returns true when a round found no overlap.
bool PushApart(std::vector<PointF>& centres, const std::vector<PointF>& sizes, float gap,
               float cell, int rounds, std::vector<char>& moved) {
    const size_t n = centres.size();
    std::vector<Box> boxes(n);
    Grid grid(cell);
    for (int round = 0; round < rounds; ++round) {
        grid.Clear();
        for (size_t i = 0; i < n; ++i) {
            boxes[i] = BoxOf(centres[i], sizes[i], gap);
            grid.Insert(static_cast<int>(i), boxes[i]);
        }
        std::vector<PointF> delta(n, PointF{0, 0});
        size_t pairs = 0;
        ForOverlappingPairs(grid, boxes, kTolerance, [&](int i, int j) {
            ++pairs;
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            const float ox = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
            const float oy = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
            const float dx = centres[j].x - centres[i].x, dy = centres[j].y - centres[i].y;
            if (ox < oy) {
                const float push = (ox + kTolerance) / 2;
                const float dir = dx > 0 || (dx == 0 && i < j) ? 1.0f : -1.0f;
                delta[i].x -= dir * push;
                delta[j].x += dir * push;
            } else {
                const float push = (oy + kTolerance) / 2;
                const float dir = dy > 0 || (dy == 0 && i < j) ? 1.0f : -1.0f;
                delta[i].y -= dir * push;
                delta[j].y += dir * push;
            }
            moved[i] = moved[j] = 1;
        });
        if (pairs == 0)
            return true;
        // A few conflicts left in a big drawing: the greedy placement settles
        // them in one pass, where more rounds would each visit every box.
        if (pairs <= n / kPairsPerGreedyFinish && round > 0)
            return false;
        for (size_t i = 0; i < n; ++i) {
            centres[i].x += delta[i].x;
            centres[i].y += delta[i].y;
        }
    }
    return false;
}

// Places boxes one by one; a box that overlaps an already placed one goes to
// the nearest free spot beside the boxes it meets. Always ends without overlap.
void PlaceGreedily(std::vector<PointF>& centres, const std::vector<PointF>& sizes, float gap,
                   float cell, std::vector<char>& moved) {
    const size_t n = centres.size();
    Grid placed(cell);
    std::vector<Box> boxes(n);
    auto conflicts = [&](const Box& box, std::vector<int>* out) {
        bool found = false;
        placed.ForCells(box, [&](std::int64_t key) {
            if (const std::vector<int>* members = placed.At(key)) {
                for (int j : *members) {
                    if (Overlap(box, boxes[j], 0.0f)) {
                        found = true;
                        if (out && std::find(out->begin(), out->end(), j) == out->end())
                            out->push_back(j);
                    }
                }
            }
        });
        return found;
    };
    // Inside out: boxes near the middle keep their places, the others move outwards.
    PointF middle{0, 0};
    for (size_t i = 0; i < n; ++i)
        middle.x += centres[i].x / n, middle.y += centres[i].y / n;
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return std::hypot(centres[a].x - middle.x, centres[a].y - middle.y) <
               std::hypot(centres[b].x - middle.x, centres[b].y - middle.y);
    });
    for (size_t i : order) {
        const PointF want = centres[i];
        const float hw = sizes[i].x / 2 + gap / 2, hh = sizes[i].y / 2 + gap / 2;
        PointF at = want;
        Box box = BoxOf(at, sizes[i], gap);
        std::vector<int> hits;
        if (conflicts(box, &hits)) {
            bool done = false;
            // Widen the search a few times: candidates beside each box met so far.
            for (int level = 0; level < 4 && !done; ++level) {
                std::vector<PointF> candidates;
                for (int j : hits) {
                    const Box& b = boxes[j];
                    candidates.push_back({b.x0 - hw, want.y});
                    candidates.push_back({b.x1 + hw, want.y});
                    candidates.push_back({want.x, b.y0 - hh});
                    candidates.push_back({want.x, b.y1 + hh});
                    candidates.push_back({b.x1 + hw, b.y1 + hh});
                    candidates.push_back({b.x0 - hw, b.y0 - hh});
                }
                std::sort(candidates.begin(), candidates.end(), [&](PointF p, PointF q) {
                    return std::hypot(p.x - want.x, p.y - want.y) <
                           std::hypot(q.x - want.x, q.y - want.y);
                });
                std::vector<int> next = hits;
                for (PointF c : candidates) {
                    Box candidate = BoxOf(c, sizes[i], gap);
                    if (!conflicts(candidate, &next)) {
                        at = c;
                        box = candidate;
                        done = true;
                        break;
                    }
                    if (next.size() > 64)
                        break;
                }
                hits = std::move(next);
            }
            // Still no room: search outwards on circles of growing radius.
            const float step = std::max(hw, hh);
            // Rings one step apart at first, then growing by a third each.
            double radius = step;
            for (int ring = 1; !done; ++ring) {
                radius = ring <= 8 ? ring * step : radius * 4 / 3;
                const int samples = std::min(8 * ring, 96);
                for (int k = 0; k < samples && !done; ++k) {
                    const double angle = 2 * 3.14159265358979 * (k + 0.5 * (ring % 2)) / samples;
                    const PointF c{want.x + static_cast<float>(radius * std::cos(angle)),
                                   want.y + static_cast<float>(radius * std::sin(angle))};
                    Box candidate = BoxOf(c, sizes[i], gap);
                    if (!conflicts(candidate, nullptr)) {
                        at = c;
                        box = candidate;
                        done = true;
                    }
                }
            }
            moved[i] = 1;
        }
        centres[i] = at;
        boxes[i] = box;
        placed.Insert(static_cast<int>(i), box);
    }
}

// Pairs of boxes closer than `gap`.
size_t CountCloseBoxes(const std::vector<PointF>& centres, const std::vector<PointF>& sizes,
                       float gap, float tolerance) {
    const size_t n = std::min(centres.size(), sizes.size());
    std::vector<Box> boxes(n);
    Grid grid(CellSizeFor(sizes, gap));
    for (size_t i = 0; i < n; ++i) {
        boxes[i] = BoxOf(centres[i], sizes[i], gap);
        grid.Insert(static_cast<int>(i), boxes[i]);
    }
    size_t count = 0;
    ForOverlappingPairs(grid, boxes, tolerance, [&](int, int) { ++count; });
    return count;
}

// Spreads the drawing about its centre when the boxes need more room than the
// drawing has (twice their total area): the shape is kept, crowding goes.
void SpreadToFit(std::vector<PointF>& centres, const std::vector<PointF>& sizes, float gap,
                 std::vector<char>& moved) {
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    double area = 0;
    for (size_t i = 0; i < centres.size(); ++i) {
        minX = std::min(minX, centres[i].x), maxX = std::max(maxX, centres[i].x);
        minY = std::min(minY, centres[i].y), maxY = std::max(maxY, centres[i].y);
        area += static_cast<double>(sizes[i].x + gap) * (sizes[i].y + gap);
    }
    const double have = std::max(static_cast<double>(maxX - minX), 1.0) *
                        std::max(static_cast<double>(maxY - minY), 1.0);
    const double factor = std::sqrt(2 * area / have);
    if (factor <= 1.05)
        return;
    const float cx = (minX + maxX) / 2, cy = (minY + maxY) / 2, f = static_cast<float>(factor);
    for (size_t i = 0; i < centres.size(); ++i) {
        const PointF before = centres[i];
        centres[i] = {cx + (before.x - cx) * f, cy + (before.y - cy) * f};
        if (!(centres[i] == before))
            moved[i] = 1;
    }
}

}  // namespace

size_t RemoveOverlaps(std::vector<PointF>& centres, const std::vector<PointF>& sizes, float gap) {
    const size_t n = std::min(centres.size(), sizes.size());
    if (n < 2)
        return 0;
    std::vector<PointF> work(centres.begin(), centres.begin() + n);
    const float cell = CellSizeFor(sizes, gap);
    std::vector<char> moved(n, 0);
    if (CountCloseBoxes(work, sizes, gap, kTolerance) == 0)
        return 0;
    SpreadToFit(work, sizes, gap, moved);
    if (!PushApart(work, sizes, gap, cell, 150, moved))
        PlaceGreedily(work, sizes, gap, cell, moved);
    std::copy(work.begin(), work.end(), centres.begin());
    return static_cast<size_t>(std::count(moved.begin(), moved.end(), 1));
}

size_t CountOverlaps(const std::vector<PointF>& centres, const std::vector<PointF>& sizes) {
    return CountCloseBoxes(centres, sizes, 0, 0.001f);
}

size_t CountOverlaps(const VisualGraph& graph) {
    std::vector<PointF> centres, sizes;
    for (const CGraphNode& node : graph) {
        if (node.hidden)
            continue;
        centres.push_back({node.left + node.width / 2, node.top + node.height / 2});
        sizes.push_back({node.width, node.height});
    }
    return CountOverlaps(centres, sizes);
}

}  // namespace layout
