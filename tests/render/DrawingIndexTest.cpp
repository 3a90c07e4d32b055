/*
 * Checks DrawingIndex against plain walks over the visual graph. For random rectangles, NodesIn
 * must return exactly the shown nodes a linear scan finds, in graph order. LinksIn must contain
 * every shown link whose point bounds meet the rectangle and no hidden one. NodeAt must agree with
 * layout::NodeAt. Further tests cover empty and stacked drawings, check that drawing through the
 * index changes no pixel, and check that an Overview picture serves far-out frames while closer
 * frames draw the live graph.
 */
#include "render/DrawingIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "GraphFixture.h"
#include "layout/ViewFilter.h"
#include "layout/VisualGraphBuilder.h"
#include "render/DrawGraph.h"
#include "render/Export.h"
#include "render/Overview.h"

namespace render {
namespace {

using test::AddLiteral;
using test::AddResource;
using test::Link;

// A scattered drawing of boxes of mixed sizes (one very large, some hidden),
// each linked to the next, and one link across the whole drawing.
layout::VisualGraph Scattered(int count) {
    layout::VisualGraph graph;
    // The fixed seed keeps the graph the same on every run, so a failing query number q can be
    // reproduced.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> at(0, 2000), width(5, 120);
    for (int i = 0; i < count; ++i) {
        // i % 3 is zero for nodes 0, 3, 6, ..., so every third node is a literal and the rest are
        // resources.
        layout::CGraphNode& node = i % 3 ? AddResource(graph, "http://e/" + std::to_string(i),
                                                       at(random), at(random), width(random), 14)
                                         : AddLiteral(graph, "v" + std::to_string(i), "",
                                                      at(random), at(random), width(random), 14);
        // Nodes 0, 17, 34, ... are hidden, which tests that hidden nodes and their links are left
        // out.
        node.hidden = i % 17 == 0;
    }
    // Node 1 becomes a 1500 x 1500 box. Most small queries fall wholly inside it without holding
    // any of its corners.
    graph[1].width = graph[1].height = 1500;
    for (int i = 0; i + 1 < count; ++i)
        Link(graph[i], graph[i + 1]);
    // Node 2's first link gets three sparse points from (0,0) to (2000,2000), so its bounds cover
    // almost the whole drawing.
    graph[2].links.front().points = {{0, 0}, {1000, 1900}, {2000, 2000}};
    return graph;
}

bool Meets(const layout::CGraphNode& node, const QRectF& rect) {
    return QRectF(node.left, node.top, node.width, node.height).intersects(rect);
}

TEST(DrawingIndex, FindsWhatAWalkOverTheNodesFinds) {
    const layout::VisualGraph graph = Scattered(600);
    const DrawingIndex index = DrawingIndex::Of(graph);
    std::mt19937 random(9);
    // Mostly small parts, every fourth most of the drawing (a far-out frame).
    std::uniform_real_distribution<float> at(-100, 2100), side(0, 300), wide(1000, 2500);
    for (int q = 0; q < 200; ++q) {
        // Queries 3, 7, 11, ... are big: they are shifted up to 1000 up and left, are 1000 to 2500
        // on a side, and often reach past the drawing.
        const bool big = q % 4 == 3;
        const QRectF rect =
            big ? QRectF(at(random) - 1000, at(random) - 1000, wide(random), wide(random))
                : QRectF(at(random), at(random), side(random), side(random));
        std::vector<const layout::CGraphNode*> expected;
        // The expected list is built in graph order, so EXPECT_EQ also requires NodesIn to give
        // that order.
        for (const layout::CGraphNode& node : graph)
            if (!node.hidden && Meets(node, rect))
                expected.push_back(&node);
        EXPECT_EQ(index.NodesIn(rect), expected) << q;
        // Links: every shown link whose bounds meet the rectangle is among the finds.
        const std::vector<IndexedLink> links = index.LinksIn(rect);
        for (const layout::CGraphNode& node : graph)
            for (const layout::CGraphLink& link : node.links) {
                QRectF bounds;
                // Each point becomes a 0.001 square, because QRectF::united ignores a zero-size
                // (null) rectangle.
                for (const layout::PointF& p : link.points)
                    bounds = bounds.united(QRectF(p.x, p.y, 0.001, 0.001));
                const bool found =
                    std::any_of(links.begin(), links.end(),
                                [&](const IndexedLink& l) { return l.link == &link; });
                // The check runs one way only: a found link whose bounds miss the rectangle is not
                // an error.
                if (node.hidden || !layout::IsShown(link)) {
                    EXPECT_FALSE(found) << q;
                } else if (bounds.intersects(rect)) {
                    EXPECT_TRUE(found) << q;
                }
            }
        const QPointF point(at(random), at(random));
        // Both results are compared as pointers, so where boxes overlap both lookups must choose
        // the same node.
        EXPECT_EQ(index.NodeAt(point), layout::NodeAt(graph, point.x(), point.y())) << q;
    }
}

TEST(DrawingIndex, EmptyAndDegenerateDrawings) {
    const layout::VisualGraph empty;
    EXPECT_TRUE(DrawingIndex::Of(empty).NodesIn(QRectF(0, 0, 100, 100)).empty());
    EXPECT_EQ(DrawingIndex::Of(empty).NodeAt(QPointF(1, 1)), nullptr);
    // Every box on one spot, one of no size.
    layout::VisualGraph pile;
    for (int i = 0; i < 50; ++i)
        AddResource(pile, "http://e/" + std::to_string(i), 10, 10, i ? 40 : 0, i ? 20 : 0);
    const DrawingIndex index = DrawingIndex::Of(pile);
    // The zero-size box at (10, 10) is counted too, making all 50.
    EXPECT_EQ(index.NodesIn(QRectF(0, 0, 100, 100)).size(), 50u);
    // (20, 20) lies in nodes 1 to 49 but not in the zero-size node 0, and the expected answer is
    // node 1.
    EXPECT_EQ(index.NodeAt(QPointF(20, 20)), &pile[1]);
}

// The same frame drawn with and without the index is the same picture.
TEST(DrawingIndex, DrawingThroughTheIndexChangesNoPixel) {
    const layout::VisualGraph graph = Scattered(400);
    const DrawingObjects objects = RebuildDrawingObjects(style::CDrawStyle{});
    const DrawingIndex index = DrawingIndex::Of(graph);
    struct View {
        QRectF source;
        double scale;
    };
    // The views are a detail at real size, the whole 2000 x 2000 drawing at 0.1, and a region at
    // half scale.
    for (const View view : {View{{300, 300, 400, 250}, 1.0}, View{{0, 0, 2000, 2000}, 0.1},
                            View{{900, 100, 300, 300}, 0.5}}) {
        DrawOptions plain;
        DrawOptions indexed;
        indexed.index = &index;
        const QImage a = RenderToImage(graph, objects, plain, view.source, view.scale);
        const QImage b = RenderToImage(graph, objects, indexed, view.source, view.scale);
        // QImage equality compares size, format and every pixel, so a single item dropped or added
        // by the indexed path fails.
        EXPECT_TRUE(a == b) << view.source.x() << "," << view.source.y() << " at " << view.scale;
    }
}

TEST(Overview, FarOutFramesShowThePictureOfTheWhole) {
    layout::VisualGraph graph;
    style::CDrawStyle style;
    style.resources.fill = 0xFFFF0000;
    AddResource(graph, "http://e/a", 100, 100, 400, 400);
    const DrawingObjects objects = RebuildDrawingObjects(style);
    const Overview overview = Overview::Of(graph, objects, QSize(1000, 1000), DrawOptions{}, 100);
    EXPECT_DOUBLE_EQ(overview.Scale(), 0.2);
    // The box moves after the picture was made: frames the picture serves
    // still show it where it was, closer frames where it is.
    graph[0].left = graph[0].top = 600;
    DrawOptions options;
    options.overview = &overview;
    const QImage far = RenderToImage(graph, objects, options, QRectF(0, 0, 1000, 1000), 0.1);
    // At scale 0.1, pixel (30, 30) is drawing point (300, 300), inside the old box, so it must
    // match the picture and be dark.
    EXPECT_EQ(far.pixel(30, 30), overview.Image().pixel(30, 30));
    EXPECT_LT(qGray(far.pixel(30, 30)), 250);
    // Pixel (80, 80) is drawing point (800, 800): it is in the moved box but not the old one, and
    // white shows the picture was used.
    EXPECT_EQ(qGray(far.pixel(80, 80)), 255);
    const QImage near = RenderToImage(graph, objects, options, QRectF(0, 0, 1000, 1000), 0.5);
    // At 0.5 the live graph is drawn: (150, 150) is drawing point (300, 300), now empty, and (400,
    // 400) is (800, 800), inside the moved box.
    EXPECT_EQ(qGray(near.pixel(150, 150)), 255);
    EXPECT_LT(qGray(near.pixel(400, 400)), 250);
}

}  // namespace
}  // namespace render
