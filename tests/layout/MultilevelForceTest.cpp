/*
 * Checks MultilevelForceLayout on box graphs built by BoxesGraph. A 40 by 40 grid must unfold with
 * links near the requested edgeLength and its corners spread apart. One thread and two threads
 * must give the identical drawing. Pinned nodes must come back exactly where they were given,
 * while a pile of free nodes comes apart. Empty, single-node, edgeless and self-loop graphs must
 * still yield one finite point per node. Grid builds the lattice and Distance measures between
 * placed points.
 */
#include "layout/MultilevelForce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GraphFixtures.h"

namespace layout {
namespace {

using testing::BoxesGraph;
using testing::RdfLikeEngineGraph;

float Distance(PointF a, PointF b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A square grid of side x side boxes, each linked to its right and lower neighbour.
EngineGraph Grid(int side) {
    // Node (x, y) gets index y * side + x, and each node links only right and down, so side 40
    // gives 2 * 40 * 39 = 3120 links.
    std::vector<EngineEdge> edges;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // The last column has no right neighbour and the last row (next check) no lower one.
            if (x + 1 < side)
                edges.push_back({y * side + x, y * side + x + 1});
            if (y + 1 < side)
                edges.push_back({y * side + x, (y + 1) * side + x});
        }
    return BoxesGraph(side * side, edges);
}

TEST(MultilevelForce, UnfoldsAGridWithLinksOfTheWantedLength) {
    const EngineGraph grid = Grid(40);
    MultilevelSettings settings;
    settings.edgeLength = 80;
    const std::vector<PointF> at = MultilevelForceLayout(grid, settings);
    ASSERT_EQ(at.size(), grid.sizes.size());
    // Links near the wanted length; the grid's corners far apart (not folded
    // onto itself): opposite corners about the diagonal of the grid apart.
    std::vector<float> lengths;
    for (const EngineEdge& e : grid.edges)
        lengths.push_back(Distance(at[e.source], at[e.target]));
    // Sorting lets the median and the 90th percentile be read by index.
    std::sort(lengths.begin(), lengths.end());
    // The median link must be within 1 of the 80 asked for.
    EXPECT_NEAR(lengths[lengths.size() / 2], 80.0f, 1.0f);
    // Up to a tenth of the links may stretch, but the 90th percentile must stay under 240.
    EXPECT_LT(lengths[lengths.size() * 9 / 10], 3 * 80.0f);
    // Each side spans 39 gaps of 80, so the diagonal is 39 * 80 * sqrt(2), about 4412.
    const float diagonal = 39 * 80 * std::sqrt(2.0f);
    // Node 0 is one corner and node 1599 the opposite one; node 39 and node 1560 form the other
    // diagonal.
    EXPECT_GT(Distance(at[0], at[40 * 40 - 1]), 0.5f * diagonal);
    EXPECT_GT(Distance(at[39], at[40 * 39]), 0.5f * diagonal);
}

TEST(MultilevelForce, TheNumberOfThreadsDoesNotChangeTheDrawing) {
    const EngineGraph graph = RdfLikeEngineGraph(6000, 3);
    MultilevelSettings one, two;
    one.threads = 1;
    two.threads = 2;
    // Exact float equality, not a tolerance: the threads must not change a single coordinate.
    EXPECT_TRUE(MultilevelForceLayout(graph, one) == MultilevelForceLayout(graph, two));
}

TEST(MultilevelForce, PinnedNodesKeepTheirPlaces) {
    const EngineGraph grid = Grid(10);
    MultilevelSettings settings;
    settings.edgeLength = 80;
    // One flag per node of the 100-node grid; nonzero means pinned.
    settings.pinned.assign(100, 0);
    for (int i = 0; i < 100; ++i) {
        // Column i % 10 and row i / 10, 80 apart, which is already the wanted link length.
        settings.positions.push_back({(i % 10) * 80.0f, (i / 10) * 80.0f});
        settings.pinned[i] = i % 10 < 5;  // the left half
    }
    // The right half starts piled on one spot.
    for (int i = 0; i < 100; ++i)
        if (!settings.pinned[i])
            settings.positions[i] = {400, 400};
    const std::vector<PointF> at = MultilevelForceLayout(grid, settings);
    for (int i = 0; i < 100; ++i) {
        if (settings.pinned[i])
            EXPECT_TRUE(at[i] == settings.positions[i]) << i;
        else
            EXPECT_TRUE(std::isfinite(at[i].x) && std::isfinite(at[i].y)) << i;
    }
    // The pile came apart.
    EXPECT_GT(Distance(at[5], at[95]), 200.0f);
}

TEST(MultilevelForce, SmallAndEdgelessGraphs) {
    for (const EngineGraph& graph :
         {BoxesGraph(0, {}), BoxesGraph(1, {}), BoxesGraph(3, {}), BoxesGraph(2, {{0, 0}})}) {
        const std::vector<PointF> at = MultilevelForceLayout(graph, MultilevelSettings{});
        ASSERT_EQ(at.size(), graph.sizes.size());
        for (PointF p : at)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

}  // namespace
}  // namespace layout
