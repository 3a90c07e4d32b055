#include "layout/OverlapRemoval.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "layout/BoxGrid.h"
#include "layout/Parallel.h"

namespace layout {

namespace {

constexpr float kTolerance = 0.01f;
// Pushing stops once fewer pairs than one in this many boxes still overlap.
constexpr size_t kPairsPerGreedyFinish = 500;
// Rounds of pushes at most; the greedy placement settles what they leave.
constexpr int kPushRounds = 10;
// Spots beside the boxes met tried per widening of the greedy search.
constexpr size_t kCandidatesPerLevel = 16;
// Fewer boxes than this are checked on one thread.
constexpr int kThreadedBoxes = 20000;

void FillGrid(BoxGrid& grid, std::vector<Box>& boxes, const std::vector<PointF>& centres,
              const std::vector<PointF>& sizes, float gap) {
    const size_t n = boxes.size();
    grid.Clear(n);
    for (size_t i = 0; i < n; ++i) {
        boxes[i] = BoxOf(centres[i], sizes[i], gap);
        grid.Insert(static_cast<int>(i), boxes[i]);
    }
}

// Rounds of pairwise pushes: each overlapping pair moves apart along the axis
// of least overlap, half each. Every box sums the pushes of its own pairs, so
// the threads share the boxes without sharing a write. Returns the number of
// pairs that still overlap.
size_t PushApart(std::vector<PointF>& centres, const std::vector<PointF>& sizes, float gap,
                 float cell, int threads, std::vector<char>& moved) {
    const size_t n = centres.size();
    std::vector<Box> boxes(n);
    std::vector<PointF> delta(n);
    std::vector<int> pairsOf(n);
    BoxGrid grid(cell);
    for (int round = 0;; ++round) {
        FillGrid(grid, boxes, centres, sizes, gap);
        InParallel(static_cast<int>(n), threads, kThreadedBoxes, [&](int begin, int end) {
            for (int i = begin; i < end; ++i) {
                const Box& a = boxes[i];
                PointF d{0, 0};
                int pairs = 0;
                grid.ForOverlapping(a, boxes, kTolerance, [&](int j) {
                    if (j == i)
                        return true;
                    ++pairs;
                    const Box& b = boxes[j];
                    const float ox = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
                    const float oy = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
                    const float dx = centres[j].x - centres[i].x;
                    const float dy = centres[j].y - centres[i].y;
                    // The same rule from both ends of a pair: equal and opposite pushes.
                    if (ox < oy) {
                        const float dir = dx > 0 || (dx == 0 && i < j) ? 1.0f : -1.0f;
                        d.x -= dir * (ox + kTolerance) / 2;
                    } else {
                        const float dir = dy > 0 || (dy == 0 && i < j) ? 1.0f : -1.0f;
                        d.y -= dir * (oy + kTolerance) / 2;
                    }
                    return true;
                });
                delta[i] = d;
                pairsOf[i] = pairs;
            }
        });
        size_t pairs = 0;
        for (size_t i = 0; i < n; ++i)
            pairs += static_cast<size_t>(pairsOf[i]);
        pairs /= 2;
        // A few conflicts left in a big drawing: the greedy placement settles
        // them in one pass, where more rounds would each visit every box.
        if (pairs == 0 || round == kPushRounds || (pairs <= n / kPairsPerGreedyFinish && round > 0))
            return pairs;
        for (size_t i = 0; i < n; ++i) {
            if (!pairsOf[i])
                continue;
            centres[i].x += delta[i].x;
            centres[i].y += delta[i].y;
            moved[i] = 1;
        }
    }
}

// Places boxes one by one, inside out; a box that meets one already placed
// goes to the nearest free spot beside the boxes it meets, or failing that on
// rings around its place. Always ends without overlap. (Placing the boxes in
// conflict among fixed others instead is a little faster, but a crowd then
// finds no holes near its place and the drawing grows.)
void PlaceGreedily(std::vector<PointF>& centres, const std::vector<PointF>& sizes, float gap,
                   float cell, std::vector<char>& moved) {
    const size_t n = centres.size();
    BoxGrid placed(cell);
    placed.Clear(n);
    std::vector<Box> boxes(n);
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) {
        boxes[i] = BoxOf(centres[i], sizes[i], gap);
        order[i] = i;
    }
    // Collects into `out` (once each) the placed boxes that `box` meets.
    auto conflicts = [&](const Box& box, std::vector<int>* out) {
        bool found = false;
        placed.ForOverlapping(box, boxes, 0.0f, [&](int j) {
            found = true;
            if (!out)
                return false;
            if (std::find(out->begin(), out->end(), j) == out->end())
                out->push_back(j);
            return true;
        });
        return found;
    };
    // Inside out: boxes near the middle keep their places, the others move outwards.
    double mx = 0, my = 0;
    for (size_t i = 0; i < n; ++i)
        mx += centres[i].x, my += centres[i].y;
    const PointF middle{static_cast<float>(mx / n), static_cast<float>(my / n)};
    std::vector<float> far(n);
    for (size_t i = 0; i < n; ++i) {
        const float dx = centres[i].x - middle.x, dy = centres[i].y - middle.y;
        far[i] = dx * dx + dy * dy;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return far[a] < far[b]; });
    // Per square of the plane, the radius at which the last ring search there
    // found room: in a crowd (round a hub) the next box starts from half of
    // it instead of climbing every ring again.
    const float square = 8 * cell;
    std::unordered_map<std::uint64_t, float> crowdRadius;
    auto squareOf = [&](PointF p) {
        const auto sx = static_cast<std::int64_t>(std::floor(p.x / square));
        const auto sy = static_cast<std::int64_t>(std::floor(p.y / square));
        return static_cast<std::uint32_t>(sx) |
               (static_cast<std::uint64_t>(static_cast<std::uint32_t>(sy)) << 32);
    };
    for (size_t i : order) {
        const PointF want = centres[i];
        const float hw = sizes[i].x / 2 + gap / 2, hh = sizes[i].y / 2 + gap / 2;
        PointF at = want;
        Box box = boxes[i];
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
                std::stable_sort(candidates.begin(), candidates.end(), [&](PointF p, PointF q) {
                    return std::hypot(p.x - want.x, p.y - want.y) <
                           std::hypot(q.x - want.x, q.y - want.y);
                });
                std::vector<int> next = hits;
                // The nearest few: in a crowd, farther ones seldom find room
                // that the rings below would not find sooner.
                if (candidates.size() > kCandidatesPerLevel)
                    candidates.resize(kCandidatesPerLevel);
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
            const std::uint64_t here = squareOf(want);
            const auto known = crowdRadius.find(here);
            double radius = step;
            int ring = 1;
            if (known != crowdRadius.end() && known->second / 2 > 8 * step) {
                ring = 9;
                radius = known->second / 2 * 3 / 4;
            }
            for (; !done; ++ring) {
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
            crowdRadius[here] = static_cast<float>(radius);
            moved[i] = 1;
        }
        centres[i] = at;
        boxes[i] = box;
        placed.Insert(static_cast<int>(i), box);
    }
}

// Pairs of boxes closer than `gap`, each box's pairs with later boxes counted
// by its own thread; with `any`, stops at the first pair (and returns 1).
size_t CountCloseBoxes(const std::vector<PointF>& centres, const std::vector<PointF>& sizes,
                       float gap, float tolerance, int threads, bool any = false) {
    const size_t n = std::min(centres.size(), sizes.size());
    std::vector<Box> boxes(n);
    BoxGrid grid(GridCellFor(sizes, gap));
    FillGrid(grid, boxes, centres, sizes, gap);
    std::vector<size_t> pairsOf(n);
    std::atomic<bool> found{false};
    InParallel(static_cast<int>(n), threads, kThreadedBoxes, [&](int begin, int end) {
        for (int i = begin; i < end && !(any && found); ++i) {
            size_t pairs = 0;
            grid.ForOverlapping(
                boxes[i], boxes, tolerance,
                [&](int) {
                    ++pairs;
                    return !any;
                },
                i);
            pairsOf[i] = pairs;
            if (pairs)
                found = true;
        }
    });
    if (any)
        return found ? 1 : 0;
    size_t count = 0;
    for (size_t p : pairsOf)
        count += p;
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

size_t RemoveOverlaps(std::vector<PointF>& centres, const std::vector<PointF>& sizes, float gap,
                      int threads) {
    const size_t n = std::min(centres.size(), sizes.size());
    if (n < 2)
        return 0;
    threads = ThreadCount(threads);
    std::vector<PointF> work(centres.begin(), centres.begin() + n);
    const float cell = GridCellFor(sizes, gap);
    std::vector<char> moved(n, 0);
    if (CountCloseBoxes(work, sizes, gap, kTolerance, threads, true) == 0)
        return 0;
    SpreadToFit(work, sizes, gap, moved);
    if (PushApart(work, sizes, gap, cell, threads, moved) > 0)
        PlaceGreedily(work, sizes, gap, cell, moved);
    std::copy(work.begin(), work.end(), centres.begin());
    return static_cast<size_t>(std::count(moved.begin(), moved.end(), 1));
}

size_t CountOverlaps(const std::vector<PointF>& centres, const std::vector<PointF>& sizes) {
    return CountCloseBoxes(centres, sizes, 0, 0.001f, ThreadCount(0));
}

bool AnyOverlap(const std::vector<PointF>& centres, const std::vector<PointF>& sizes) {
    return CountCloseBoxes(centres, sizes, 0, 0.001f, ThreadCount(0), true) > 0;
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
