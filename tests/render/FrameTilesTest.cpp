#include "render/FrameTiles.h"

#include <gtest/gtest.h>

#include <random>

#include "GraphFixture.h"
#include "render/DrawingIndex.h"
#include "render/TypeColours.h"

namespace render {
namespace {

using test::AddLiteral;
using test::AddResource;
using test::Link;

const QSize kWindow(300, 200);

// Boxes scattered over 4000 x 3000, each linked to the next; every third
// one selected, so that full and faded dots both show.
layout::VisualGraph Scattered(int count) {
    layout::VisualGraph graph;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, 4000), y(0, 3000);
    for (int i = 0; i < count; ++i) {
        layout::CGraphNode& node =
            i % 4
                ? AddResource(graph, "http://e/" + std::to_string(i), x(random), y(random), 60, 14)
                : AddLiteral(graph, "v" + std::to_string(i), "", x(random), y(random), 30, 14);
        node.selected = i % 3 == 0;
    }
    for (int i = 0; i + 1 < count; ++i)
        Link(graph[i], graph[i + 1]);
    return graph;
}

struct Drawing {
    layout::VisualGraph graph = Scattered(1500);
    DrawingObjects objects = RebuildDrawingObjects(style::CDrawStyle{});
    DrawingIndex index = DrawingIndex::Of(graph);
    TypeColours colours = TypeColours::Of(graph);

    DrawOptions Options() const {
        DrawOptions options;
        options.index = &index;
        options.typeColours = &colours;
        return options;
    }
    // The frame as the window draws it, through `tiles`.
    QImage Frame(FrameTiles& tiles, QPoint origin, double scale) const {
        QImage image(kWindow, QImage::Format_RGB32);
        QPainter painter(&image);
        DrawFrame(painter, graph, objects, Options(), origin, kWindow, scale, tiles);
        return image;
    }
    // The same frame drawn in one go.
    QImage Whole(QPoint origin, double scale) const {
        QImage image(kWindow, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.translate(-origin);
        painter.scale(scale, scale);
        DrawGraph(painter, graph, objects, Options());
        return image;
    }
};

// A frame from tiles kept while panning is the frame a fresh set of tiles
// draws and the frame drawn in one go, wherever the window lies against the
// tile grid.
TEST(FrameTiles, FramesOfKeptTilesAreFreshFrames) {
    const Drawing d;
    const double scale = 0.1;  // dots
    ASSERT_TRUE(DrawsDots(d.graph, d.Options(), scale));
    FrameTiles kept;
    for (const QPoint origin : {QPoint(0, 0), QPoint(37, 23), QPoint(100, 61), QPoint(-40, -15),
                                QPoint(255, 257), QPoint(37, 23)}) {
        const QImage frame = d.Frame(kept, origin, scale);
        FrameTiles fresh;
        EXPECT_TRUE(frame == d.Frame(fresh, origin, scale)) << origin.x() << "," << origin.y();
        EXPECT_TRUE(frame == d.Whole(origin, scale)) << origin.x() << "," << origin.y();
    }
    EXPECT_GT(kept.TileCount(), 4u);
}

// Panning draws only the tiles that come into view; a new scale starts again.
TEST(FrameTiles, PanningDrawsOnlyTheTilesThatComeIntoView) {
    const Drawing d;
    FrameTiles tiles;
    d.Frame(tiles, QPoint(0, 0), 0.1);
    EXPECT_EQ(tiles.TilesDrawn(), 2u);  // 300 x 200 on 256-pixel tiles
    d.Frame(tiles, QPoint(40, 0), 0.1);
    EXPECT_EQ(tiles.TilesDrawn(), 2u);
    d.Frame(tiles, QPoint(240, 0), 0.1);
    EXPECT_EQ(tiles.TilesDrawn(), 3u);  // the third column
    d.Frame(tiles, QPoint(0, 0), 0.1);
    EXPECT_EQ(tiles.TilesDrawn(), 3u);  // the first ones were kept
    d.Frame(tiles, QPoint(0, 0), 0.2);
    EXPECT_EQ(tiles.TilesDrawn(), 2u);
}

// Frames that are not dots (boxes and labels, whose placement depends on the
// whole frame) are drawn whole, and drop the tiles.
TEST(FrameTiles, FramesOfBoxesAreDrawnWhole) {
    const Drawing d;
    FrameTiles tiles;
    d.Frame(tiles, QPoint(0, 0), 0.1);
    ASSERT_GT(tiles.TileCount(), 0u);
    EXPECT_TRUE(d.Frame(tiles, QPoint(30, 40), 1.0) == d.Whole(QPoint(30, 40), 1.0));
    EXPECT_EQ(tiles.TileCount(), 0u);
}

}  // namespace
}  // namespace render
