#include "layout/ComponentPacking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "layout/InProcessLayoutEngine.h"
#include "layout/OverlapRemoval.h"

namespace layout {
namespace {

// A chain of `length` boxes from `first`, side by side from `at`.
void AddChain(EngineGraph& graph, std::vector<PointF>& centres, int length, PointF at) {
    const int first = static_cast<int>(graph.sizes.size());
    for (int i = 0; i < length; ++i) {
        graph.sizes.push_back({60, 20});
        centres.push_back({at.x + 80.0f * i, at.y});
        if (i > 0)
            graph.edges.push_back({first + i - 1, first + i});
    }
}

TEST(ComponentPacking, FarComponentsComeCloseKeepingTheirShape) {
    EngineGraph graph;
    std::vector<PointF> centres;
    AddChain(graph, centres, 10, {0, 0});
    AddChain(graph, centres, 2, {8000, 8000});  // a graph's IRI and its label, far out
    AddChain(graph, centres, 1, {-5000, 3000});
    PackComponents(graph, centres);
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (size_t i = 0; i < centres.size(); ++i) {
        x0 = std::min(x0, centres[i].x - 30), x1 = std::max(x1, centres[i].x + 30);
        y0 = std::min(y0, centres[i].y - 10), y1 = std::max(y1, centres[i].y + 10);
    }
    // The chain is 780 wide; everything fits in a little more than that.
    EXPECT_LE(x1 - x0, 900);
    EXPECT_LE(y1 - y0, 100);
    EXPECT_EQ(CountOverlaps(centres, graph.sizes), 0u);
    // Each component moved as one piece.
    for (int i = 1; i < 10; ++i)
        EXPECT_FLOAT_EQ(centres[i].x - centres[i - 1].x, 80.0f);
    EXPECT_FLOAT_EQ(centres[11].x - centres[10].x, 80.0f);
    EXPECT_FLOAT_EQ(centres[11].y, centres[10].y);
}

TEST(ComponentPacking, OneComponentStaysWhereItIs) {
    EngineGraph graph;
    std::vector<PointF> centres;
    AddChain(graph, centres, 3, {500, 700});
    const std::vector<PointF> before = centres;
    PackComponents(graph, centres);
    EXPECT_EQ(centres, before);
}

}  // namespace
}  // namespace layout
