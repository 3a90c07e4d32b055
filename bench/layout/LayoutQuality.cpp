/*
 * Measures how good a drawing of a graph is and prints the figures as markdown table rows.
 * MeasureQuality takes the graph's box sizes and edges together with one centre per node. It
 * counts overlapping boxes with CountOverlaps, relates the bounding box to the boxes' total area,
 * and averages straight edge lengths. It then counts crossings between centre lines, exactly for
 * small graphs and from a seeded sample for large ones. PrintQualityHeader writes the header that
 * the rows from PrintQualityRow go under.
 */
#include "LayoutQuality.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "layout/OverlapRemoval.h"

namespace bench {

namespace {

using layout::PointF;

struct Segment {
    PointF a, b;
    int u, v;
};

double Cross(PointF o, PointF a, PointF b) {
    return double(a.x - o.x) * (b.y - o.y) - double(a.y - o.y) * (b.x - o.x);
}

bool Crosses(const Segment& s, const Segment& t) {
    // Edges that share an endpoint, including a segment tested against itself, never count, so the
    // sampled pass may compare a segment with all of them.
    if (s.u == t.u || s.u == t.v || s.v == t.u || s.v == t.v)
        return false;  // edges that share a node meet, they do not cross
    if (std::max(s.a.x, s.b.x) < std::min(t.a.x, t.b.x) ||
        std::max(t.a.x, t.b.x) < std::min(s.a.x, s.b.x) ||
        std::max(s.a.y, s.b.y) < std::min(t.a.y, t.b.y) ||
        std::max(t.a.y, t.b.y) < std::min(s.a.y, s.b.y))
        return false;
    // Strict signs only: touching or collinear segments give a zero and are not counted.
    const double d1 = Cross(t.a, t.b, s.a), d2 = Cross(t.a, t.b, s.b);
    const double d3 = Cross(s.a, s.b, t.a), d4 = Cross(s.a, s.b, t.b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Exact below this many edges; above it, this many sampled edges against all.
constexpr size_t kExactEdges = 16000;
constexpr size_t kSampledEdges = 1500;

}  // namespace

Quality MeasureQuality(const layout::EngineGraph& graph, const std::vector<PointF>& centres) {
    Quality q;
    const size_t n = graph.sizes.size();
    // An empty graph, or centres that don't match the nodes, gives all-zero figures.
    if (n == 0 || centres.size() != n)
        return q;
    q.overlaps = layout::CountOverlaps(centres, graph.sizes);
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY, boxArea = 0;
    for (size_t i = 0; i < n; ++i) {
        x0 = std::min(x0, double(centres[i].x - graph.sizes[i].x / 2));
        x1 = std::max(x1, double(centres[i].x + graph.sizes[i].x / 2));
        y0 = std::min(y0, double(centres[i].y - graph.sizes[i].y / 2));
        y1 = std::max(y1, double(centres[i].y + graph.sizes[i].y / 2));
        boxArea += double(graph.sizes[i].x) * graph.sizes[i].y;
    }
    const double meanBox = boxArea / n;
    // Example: four 10 x 10 boxes whose bounding box is 40 x 40 give 1600 / (4 * 100) = 4.
    q.areaPerNode = (x1 - x0) * (y1 - y0) / (n * meanBox);

    std::vector<Segment> segments;
    double length = 0;
    for (const layout::EngineEdge& e : graph.edges) {
        // Self-loops add to neither the length nor the crossings.
        if (e.source == e.target)
            continue;
        const PointF a = centres[e.source], b = centres[e.target];
        length += std::hypot(double(a.x - b.x), double(a.y - b.y));
        segments.push_back({a, b, e.source, e.target});
    }
    // Example: a mean box of 100 has a side of 10, so a mean length of 30 gives 3.
    q.edgeLength = segments.empty() ? 0 : length / segments.size() / std::sqrt(meanBox);

    const size_t m = segments.size();
    if (m <= kExactEdges) {
        size_t crossings = 0;
        for (size_t i = 0; i < m; ++i)
            for (size_t j = i + 1; j < m; ++j)
                crossings += Crosses(segments[i], segments[j]);
        q.crossings = double(crossings);
    } else {
        // A fixed seed repeats the same sample on every run.
        std::mt19937 random(7);
        size_t crossings = 0;
        for (size_t k = 0; k < kSampledEdges; ++k) {
            const Segment& s = segments[random() % m];
            for (const Segment& t : segments)
                crossings += Crosses(s, t);
        }
        // The sample's crossings, scaled up to all m edges, count every crossing twice. Example: m
        // = 20000 and 300 sampled crossings give 300 * 20000 / 3000 = 2000.
        q.crossings = double(crossings) * m / (2.0 * kSampledEdges);
        q.crossingsEstimated = true;
    }
    return q;
}

void PrintQualityHeader() {
    std::printf(
        "| graph | layout | overlaps | crossings | area/node | edge length | time (wall) |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
}

void PrintQualityRow(const std::string& graphName, const std::string& layoutName, const Quality& q,
                     double seconds) {
    char crossings[32];
    // An estimate is marked with ~ and keeps two significant digits.
    if (q.crossingsEstimated)
        std::snprintf(crossings, sizeof crossings, "~%.2g", q.crossings);
    else
        std::snprintf(crossings, sizeof crossings, "%.0f", q.crossings);
    std::printf("| %s | %s | %zu | %s | %.1f | %.1f | %.2f s |\n", graphName.c_str(),
                layoutName.c_str(), q.overlaps, crossings, q.areaPerNode, q.edgeLength, seconds);
    // Flushes so that each row is written at once instead of waiting in stdout's buffer.
    std::fflush(stdout);
}

}  // namespace bench
