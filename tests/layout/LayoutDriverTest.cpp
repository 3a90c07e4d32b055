#include <gtest/gtest.h>

#include <cstdlib>

#include "layout/CLayout.h"
#include "layout/LinkTextTable.h"

namespace layout {
namespace {

TEST(LayoutDriver, FallbacksByNodeCount) {
    struct Case {
        LayoutKind kind;
        int nodes;
        LayoutKind expected;
    };
    const Case cases[] = {
        {kHierarchical, 500, kHierarchical},
        {kHierarchical, 501, kForceDirected},
        {kOrthogonal, 100, kOrthogonal},
        {kOrthogonal, 101, kHierarchical},
        {kOrthogonal, 500, kHierarchical},
        {kOrthogonal, 501, kForceDirected},
        {kForceDirected, 100000, kForceDirected},
        {kEnergy, 10000, kEnergy},
        {kCircular, 10000, kCircular},
        {kOrthogonal, 0, kOrthogonal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EffectiveLayoutKind(c.kind, c.nodes), c.expected) << c.kind << "/" << c.nodes;
}

TEST(LayoutDriver, ForceQualityByNodeCount) {
    EXPECT_EQ(ForceQualityFor(0), 0);
    EXPECT_EQ(ForceQualityFor(49), 0);
    EXPECT_EQ(ForceQualityFor(50), 1);
    EXPECT_EQ(ForceQualityFor(99), 1);
    EXPECT_EQ(ForceQualityFor(100), 2);
}

TEST(LayoutDriver, ClipToBoxRules) {
    const RectF box{0, 0, 100, 20};  // centre (50, 10)
    const PointF m{50, 10};
    struct Case {
        PointF p, expected;
    };
    const Case cases[] = {
        {{200, 10}, {100, 10}},         // right side at the centre line
        {{-100, 10}, {0, 10}},          // left side
        {{50, 100}, {50, 20}},          // bottom
        {{50, -100}, {50, 0}},          // top
        {{250, 30}, {100, 15}},         // right side, sloped
        {{60, 100}, {51.111111f, 20}},  // steep: the left/right test misses, bottom wins
        {{70, 15}, {70, 15}},           // inside: p itself
        {{100, 20}, {100, 20}},         // on the corner: p itself
        {{50, 10}, {50, 10}},           // p = m (a self-loop)
    };
    for (const Case& c : cases) {
        const PointF got = ClipToBox(box, m, c.p);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3) << c.p.x << "," << c.p.y;
        EXPECT_NEAR(got.y, c.expected.y, 1e-3) << c.p.x << "," << c.p.y;
    }
}

// Three nodes a -> b, a -> a, b -> c with the given centres and no routes.
struct Small {
    VisualGraph graph;
    CLayout layout;
    Small() {
        graph.resize(3);
        for (CGraphNode& n : graph)
            n.width = 40, n.height = 20;
        graph[0].links.emplace_back(&graph[1], MakeLinkText("p"));
        graph[0].links.emplace_back(&graph[0], MakeLinkText("self"));
        graph[1].links.emplace_back(&graph[2], MakeLinkText("q"));
        layout.BuildOgdfGraph(graph);
    }
    EngineResult Result(std::vector<PointF> centres) const {
        EngineResult r;
        r.ok = true;
        r.centres = std::move(centres);
        r.routes.assign(layout.Graph().edges.size(), {});
        return r;
    }
};

TEST(LayoutDriver, ReadBackClipsLinksAndSetsExtent) {
    Small s;
    // Engine numbering: a=0, b=1 (first target of a), c=2.
    const Extent extent =
        ReadBackLayout(s.graph, kForceDirected, s.Result({{20, 10}, {120, 10}, {130, 15}}));
    EXPECT_FLOAT_EQ(s.graph[0].left, 0);
    EXPECT_FLOAT_EQ(s.graph[1].left, 100);
    // Side by side, centres level: right side of a to left side of b.
    EXPECT_EQ(s.graph[0].links[0].points, (std::vector<PointF>{{40, 10}, {100, 10}}));
    // Self-loop: out of the right side and back into it (two points at the
    // centre drew nothing: the box covered them).
    const LinkPoints& loop = s.graph[0].links[1].points;
    ASSERT_EQ(loop.size(), 4u);
    EXPECT_FLOAT_EQ(loop.front().x, 40);
    EXPECT_FLOAT_EQ(loop.back().x, 40);
    EXPECT_GT(loop[1].x, 40);
    EXPECT_GT(loop.back().y, loop.front().y);
    // c's centre lies inside b's box: the first point is c's centre.
    EXPECT_EQ(s.graph[1].links[0].points.front(), (PointF{130, 15}));
    // maxRight = 164 (a's loop reaches x 64, then room for its label), maxBottom = 25.
    EXPECT_EQ(extent, (Extent{214, 75}));
}

TEST(LayoutDriver, ReadBackUsesTheTargetsFinalPosition) {
    // The target comes later in the list than the source; its arrow end must
    // lie on the target's new box, not where it was before.
    Small s;
    ReadBackLayout(s.graph, kForceDirected, s.Result({{20, 10}, {300, 10}, {300, 200}}));
    EXPECT_EQ(s.graph[0].links[0].points.back(), (PointF{280, 10}));
}

TEST(LayoutDriver, ReadBackWithBendsAndOrthogonalPolylines) {
    Small s;
    EngineResult r = s.Result({{20, 10}, {220, 110}, {400, 110}});
    r.routes[0] = {{20, 110}};
    ReadBackLayout(s.graph, kHierarchical, r);
    EXPECT_EQ(s.graph[0].links[0].points, (std::vector<PointF>{{20, 20}, {20, 110}, {200, 110}}));

    r.routes[0] = {{40, 5}, {70, 5}, {70, 100}, {200, 100}};
    ReadBackLayout(s.graph, kOrthogonal, r);
    EXPECT_EQ(s.graph[0].links[0].points, r.routes[0]);
}

TEST(LayoutDriver, EmptyGraphExtent) {
    VisualGraph graph;
    CLayout layout;
    layout.BuildOgdfGraph(graph);
    EngineResult r;
    r.ok = true;
    EXPECT_EQ(ReadBackLayout(graph, kForceDirected, r), (Extent{50, 50}));
}

TEST(LayoutDriver, EngineNumbersFollowFirstMeetingOrder) {
    VisualGraph graph(4);
    graph[0].links.emplace_back(&graph[3], MakeLinkText("p"));
    graph[0].links.emplace_back(&graph[2], MakeLinkText("q"));
    graph[1].links.emplace_back(&graph[3], MakeLinkText("r"));
    graph[3].width = 77;
    CLayout layout;
    layout.BuildOgdfGraph(graph);
    EXPECT_EQ(graph[0].ogdfNode, 0);
    EXPECT_EQ(graph[3].ogdfNode, 1);
    EXPECT_EQ(graph[2].ogdfNode, 2);
    EXPECT_EQ(graph[1].ogdfNode, 3);
    EXPECT_EQ(graph[1].links[0].ogdfEdge, 2);
    ASSERT_EQ(layout.Graph().edges.size(), 3u);
    EXPECT_EQ(layout.Graph().edges[2].source, 3);
    EXPECT_EQ(layout.Graph().edges[2].target, 1);
    EXPECT_FLOAT_EQ(layout.Graph().sizes[1].x, 77);
}

TEST(LayoutDriver, EnergyStartPositionsComeFromRandInListOrder) {
    VisualGraph graph(3);
    graph[0].links.emplace_back(&graph[2], MakeLinkText("p"));
    CLayout layout;
    layout.BuildOgdfGraph(graph);
    std::srand(7);
    std::vector<int> values;
    for (int i = 0; i < 6; ++i)
        values.push_back(std::rand());
    std::srand(7);
    const LayoutRequest request = PrepareLayout(layout, graph, kEnergy, LayoutParameters{});
    ASSERT_EQ(request.settings.startPositions.size(), 3u);
    // Node 2 (list order) is engine node 1.
    EXPECT_EQ(request.settings.startPositions[graph[2].ogdfNode],
              (PointF{static_cast<float>(values[4] % 1024), static_cast<float>(values[5] % 1024)}));
    EXPECT_EQ(request.settings.startPositions[0],
              (PointF{static_cast<float>(values[0] % 1024), static_cast<float>(values[1] % 1024)}));
}

TEST(LayoutDriver, PrepareAppliesFallbackQualityAndCurrentSizes) {
    VisualGraph graph(101);
    CLayout layout;
    layout.BuildOgdfGraph(graph);
    graph[5].width = 33;
    const LayoutRequest request = PrepareLayout(layout, graph, kOrthogonal, LayoutParameters{});
    EXPECT_EQ(request.kind, kHierarchical);
    EXPECT_EQ(request.settings.quality, 2);
    EXPECT_FLOAT_EQ(request.graph.sizes[graph[5].ogdfNode].x, 33);
}

}  // namespace
}  // namespace layout
