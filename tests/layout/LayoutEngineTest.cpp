#include <gtest/gtest.h>

#include <cmath>

#include "GraphFixtures.h"
#include "layout/InProcessLayoutEngine.h"
#include "layout/OverlapRemoval.h"

namespace layout {
namespace {

using testing::AllFinite;
using testing::BoxesGraph;

TEST(LayoutEngine, HierarchicalPutsTargetsBelowSources) {
    InProcessLayoutEngine engine;
    const EngineResult r =
        engine.Run(BoxesGraph(3, {{0, 1}, {1, 2}}), kHierarchical, EngineSettings{});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_LT(r.centres[0].y, r.centres[1].y);
    EXPECT_LT(r.centres[1].y, r.centres[2].y);
    // Layers are the layer distance apart (box height 14, distance 30).
    EXPECT_NEAR(r.centres[1].y - r.centres[0].y, 14 + 30, 1.0);
}

// Centres of `nodes` all at one distance from their mean.
void ExpectOnOneCircle(const EngineResult& r, const std::vector<int>& nodes) {
    PointF mean{0, 0};
    for (int v : nodes)
        mean.x += r.centres[v].x / nodes.size(), mean.y += r.centres[v].y / nodes.size();
    const float radius = std::hypot(r.centres[nodes[0]].x - mean.x, r.centres[nodes[0]].y - mean.y);
    EXPECT_GT(radius, 0);
    for (int v : nodes)
        EXPECT_NEAR(std::hypot(r.centres[v].x - mean.x, r.centres[v].y - mean.y), radius,
                    radius * 0.02f)
            << v;
}

TEST(LayoutEngine, CircularLayoutPutsEachSmallComponentOnACircle) {
    // A ring of 24 nodes (0..23) and a star of 20 (24..43).
    std::vector<EngineEdge> edges;
    for (int i = 0; i < 24; ++i)
        edges.push_back({i, (i + 1) % 24});
    for (int i = 25; i < 44; ++i)
        edges.push_back({24, i});
    InProcessLayoutEngine engine;
    const EngineResult r = engine.Run(BoxesGraph(44, edges), kCircular, EngineSettings{});
    ASSERT_TRUE(r.ok) << r.error;
    std::vector<int> ring, star;
    for (int i = 0; i < 24; ++i)
        ring.push_back(i);
    for (int i = 24; i < 44; ++i)
        star.push_back(i);
    ExpectOnOneCircle(r, ring);
    ExpectOnOneCircle(r, star);
    // Neighbours on the ring sit next to each other: no ring edge is longer
    // than a few box widths.
    for (int i = 0; i < 24; ++i) {
        const PointF a = r.centres[i], b = r.centres[(i + 1) % 24];
        EXPECT_LT(std::hypot(a.x - b.x, a.y - b.y), 200.0f) << i;
    }
}

// Bounding box of the centres over the total area of the boxes.
double BoxAreasPerNode(const EngineGraph& graph, const EngineResult& r) {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    double boxes = 0;
    for (size_t i = 0; i < r.centres.size(); ++i) {
        x0 = std::min(x0, r.centres[i].x - graph.sizes[i].x / 2);
        x1 = std::max(x1, r.centres[i].x + graph.sizes[i].x / 2);
        y0 = std::min(y0, r.centres[i].y - graph.sizes[i].y / 2);
        y1 = std::max(y1, r.centres[i].y + graph.sizes[i].y / 2);
        boxes += double(graph.sizes[i].x) * graph.sizes[i].y;
    }
    return double(x1 - x0) * (y1 - y0) / boxes;
}

TEST(LayoutEngine, BigCircularComponentsGoOnRingsWhoseAreaFollowsTheNodes) {
    // One ring-shaped component: on a single circle its area would grow with
    // the square of its node count.
    InProcessLayoutEngine engine;
    std::vector<double> perNode;
    for (const int n : {300, 8000}) {
        std::vector<EngineEdge> edges;
        for (int i = 0; i < n; ++i)
            edges.push_back({i, (i + 1) % n});
        const EngineGraph graph = BoxesGraph(n, edges);
        const EngineResult r = engine.Run(graph, kCircular, EngineSettings{});
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(CountOverlaps(r.centres, graph.sizes), 0u) << n;
        perNode.push_back(BoxAreasPerNode(graph, r));
        // Walk neighbours stay close: few edges longer than a ring's step.
        int far = 0;
        for (const EngineEdge& e : edges)
            far += std::hypot(r.centres[e.source].x - r.centres[e.target].x,
                              r.centres[e.source].y - r.centres[e.target].y) > 200.0f;
        EXPECT_LT(far, n / 20) << n;
    }
    EXPECT_LT(perNode[0], 12.0) << "300 nodes";
    EXPECT_LT(perNode[1], 12.0) << "8000 nodes";
    // Wider boxes make a wider drawing.
    std::vector<EngineEdge> edges;
    for (int i = 0; i + 1 < 300; ++i)
        edges.push_back({i, i + 1});
    EngineGraph narrow = BoxesGraph(300, edges), wide = narrow;
    for (PointF& s : wide.sizes)
        s.x *= 3;
    const EngineResult rn = engine.Run(narrow, kCircular, EngineSettings{});
    const EngineResult rw = engine.Run(wide, kCircular, EngineSettings{});
    ASSERT_TRUE(rn.ok && rw.ok);
    auto width = [](const EngineResult& r) {
        float x0 = INFINITY, x1 = -INFINITY;
        for (PointF c : r.centres)
            x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        return x1 - x0;
    };
    EXPECT_GT(width(rw), 1.5f * width(rn));
}

TEST(LayoutEngine, OverlapRemovalCanBeSwitchedOff) {
    // A star of boxes far wider than the engine's edge length overlaps unless removed.
    std::vector<EngineEdge> star;
    for (int i = 1; i < 30; ++i)
        star.push_back({0, i});
    EngineGraph graph = BoxesGraph(30, star);
    for (PointF& s : graph.sizes)
        s.x = 400;
    InProcessLayoutEngine engine;
    EngineSettings settings;
    settings.parameters.removeOverlaps = false;
    const EngineResult raw = engine.Run(graph, kEnergy, settings);
    settings.parameters.removeOverlaps = true;
    const EngineResult clean = engine.Run(graph, kEnergy, settings);
    ASSERT_TRUE(raw.ok && clean.ok);
    EXPECT_GT(CountOverlaps(raw.centres, graph.sizes), 0u);
    EXPECT_EQ(CountOverlaps(clean.centres, graph.sizes), 0u);
}

// The layout of a big graph (quality 2) with every node starting at one point.
EngineResult RunBigLayoutFromOnePoint(const EngineGraph& graph, LayoutKind kind) {
    EngineSettings settings;
    settings.quality = 2;
    settings.startPositions.assign(graph.sizes.size(), PointF{1, 2});
    return InProcessLayoutEngine().Run(graph, kind, settings);
}

TEST(LayoutEngine, BigGraphsKeepLeavesBesideTheirNeighbour) {
    // 60 subjects in a chain, each with 6 leaves (like literals), one hub with 80 leaves.
    std::vector<EngineEdge> edges;
    int next = 61;
    for (int s = 0; s < 60; ++s) {
        if (s + 1 < 60)
            edges.push_back({s, s + 1});
        for (int k = 0; k < 6; ++k)
            edges.push_back({s, next++});
    }
    edges.push_back({0, 60});
    for (int k = 0; k < 80; ++k)
        edges.push_back({60, next++});
    const EngineGraph graph = BoxesGraph(next, edges);
    for (const LayoutKind kind : {kForceDirected, kEnergy}) {
        const EngineResult r = RunBigLayoutFromOnePoint(graph, kind);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(AllFinite(r));
        EXPECT_EQ(CountOverlaps(r.centres, graph.sizes), 0u) << kind;
        // The six leaves of a subject stand in two rows of three right above
        // and below it: a box height and a gap (20) from its centre line, at
        // most a box width and a gap (66) to the side.
        int misplaced = 0;
        for (const EngineEdge& e : edges) {
            if (e.target < 61 || e.source == 60)
                continue;
            const float dx = r.centres[e.target].x - r.centres[e.source].x;
            const float dy = r.centres[e.target].y - r.centres[e.source].y;
            if (std::abs(std::abs(dy) - 20.0f) > 0.5f || std::abs(dx) > 66.5f)
                ++misplaced;
        }
        EXPECT_EQ(misplaced, 0) << kind;
        // The hub's 80 leaves make a block that is neither a row nor a column.
        float x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
        for (const EngineEdge& e : edges) {
            if (e.source != 60 || e.target < 61)
                continue;
            x0 = std::min(x0, r.centres[e.target].x), x1 = std::max(x1, r.centres[e.target].x);
            y0 = std::min(y0, r.centres[e.target].y), y1 = std::max(y1, r.centres[e.target].y);
        }
        EXPECT_LT((x1 - x0 + 60) / (y1 - y0 + 14), 3.0f) << kind;
        EXPECT_GT((x1 - x0 + 60) / (y1 - y0 + 14), 1.0f / 3) << kind;
    }
}

TEST(LayoutEngine, APairOnItsOwnStaysTogetherInBigGraphs) {
    // A chain of 150 nodes, and two nodes linked only to each other.
    std::vector<EngineEdge> edges;
    for (int i = 0; i + 1 < 150; ++i)
        edges.push_back({i, i + 1});
    edges.push_back({150, 151});
    const EngineGraph graph = BoxesGraph(152, edges);
    for (const LayoutKind kind : {kForceDirected, kEnergy}) {
        const EngineResult r = RunBigLayoutFromOnePoint(graph, kind);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(CountOverlaps(r.centres, graph.sizes), 0u) << kind;
        // One right above the other: a box height and a gap apart.
        EXPECT_NEAR(r.centres[150].x, r.centres[151].x, 0.5f) << kind;
        EXPECT_NEAR(std::abs(r.centres[150].y - r.centres[151].y), 20.0f, 0.5f) << kind;
    }
}

TEST(LayoutEngine, RejectsBadRequests) {
    InProcessLayoutEngine engine;
    EXPECT_FALSE(engine.Run(BoxesGraph(1, {}), k3D, EngineSettings{}).ok);
    const EngineResult r = engine.Run(BoxesGraph(1, {{0, 3}}), kForceDirected, EngineSettings{});
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
}

}  // namespace
}  // namespace layout
