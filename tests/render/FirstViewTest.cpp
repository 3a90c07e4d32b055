#include "render/FirstView.h"

#include <gtest/gtest.h>

#include "GraphFixture.h"

namespace render {
namespace {

using test::AddResource;

QPoint Centre(const layout::CGraphNode& node) {
    return QPoint(static_cast<int>(node.left + node.width / 2),
                  static_cast<int>(node.top + node.height / 2));
}

TEST(FirstView, WholeDrawingWhenItFitsReadably) {
    struct Case {
        QSize extent;
        QSize client;
        int zoom;
    } cases[] = {
        {{300, 200}, {800, 600}, 100},    // small drawings are never blown up
        {{1000, 600}, {800, 600}, 80},    // fits at 80 %
        {{1300, 1000}, {800, 600}, 60},   // just readable
        {{1400, 1000}, {800, 600}, 100},  // 57 %: too small, real size instead
    };
    layout::VisualGraph graph;
    AddResource(graph, "ex:a", 10, 10);
    for (const Case& c : cases) {
        const FirstView view = ChooseFirstView(graph, c.extent, c.client);
        EXPECT_EQ(view.zoom, c.zoom) << c.extent.width();
        EXPECT_EQ(view.origin, QPoint(0, 0)) << c.extent.width();
    }
}

TEST(FirstView, RealSizeOnTheCrowdedPartOfALargeDrawing) {
    // A 4000 x 3000 drawing with a lone node at the top left and a crowd
    // round (2500, 2000): the window shows the crowd, not the empty corner.
    layout::VisualGraph graph;
    AddResource(graph, "ex:lone", 10, 10);
    for (int i = 0; i < 30; ++i)
        AddResource(graph, "ex:n" + std::to_string(i), 2400 + (i % 6) * 30, 1900 + (i / 6) * 30);
    const QSize client(800, 600);
    const FirstView view = ChooseFirstView(graph, QSize(4000, 3000), client);
    EXPECT_EQ(view.zoom, 100);
    const QRect shown(view.origin, client);
    for (size_t i = 1; i < graph.size(); ++i)
        EXPECT_TRUE(shown.contains(Centre(graph[i]))) << i;
    EXPECT_FALSE(shown.contains(QPoint(30, 20)));
}

TEST(FirstView, LinksWeighMoreThanLooseNodes) {
    // Six unlinked nodes at the top left; a node with links to three others
    // at the bottom right (4 nodes, 3 links: weight 10 against 6).
    layout::VisualGraph graph;
    for (int i = 0; i < 6; ++i)
        AddResource(graph, "ex:loose" + std::to_string(i), 100 + i * 50, 100);
    AddResource(graph, "ex:hub", 3000, 2500);
    for (int i = 0; i < 3; ++i) {
        AddResource(graph, "ex:leaf" + std::to_string(i), 3100 + i * 60, 2600);
        test::Link(graph[6], graph.back());
    }
    const QPoint origin = CrowdedViewOrigin(graph, QSize(4000, 3000), QSize(800, 600));
    EXPECT_TRUE(QRect(origin, QSize(800, 600)).contains(Centre(graph[6])));
}

TEST(FirstView, CrowdedOriginStaysInsideTheDrawing) {
    layout::VisualGraph graph;
    AddResource(graph, "ex:corner", 3980, 2990, 20, 10);  // at the very bottom right
    EXPECT_EQ(CrowdedViewOrigin(graph, QSize(4000, 3000), QSize(800, 600)), QPoint(3200, 2400));
    // An empty graph, or a view that covers the drawing: the top left.
    EXPECT_EQ(CrowdedViewOrigin({}, QSize(4000, 3000), QSize(800, 600)), QPoint(0, 0));
    EXPECT_EQ(CrowdedViewOrigin(graph, QSize(500, 400), QSize(800, 600)), QPoint(0, 0));
    // Equal crowds: the upper one wins, then the left one.
    layout::VisualGraph two;
    AddResource(two, "ex:low", 100, 2800);
    AddResource(two, "ex:right", 3800, 100);
    AddResource(two, "ex:left", 100, 100);
    EXPECT_EQ(CrowdedViewOrigin(two, QSize(4000, 3000), QSize(800, 600)), QPoint(0, 0));
}

}  // namespace
}  // namespace render
