#include "render/Minimap.h"

#include <gtest/gtest.h>

#include "GraphFixture.h"

namespace render {
namespace {

TEST(Minimap, ImageSizeFollowsTheExtent) {
    const struct {
        QSize extent, image;
        double scale;
    } cases[] = {
        {{800, 200}, {255, 63}, 255.0 / 800},   {{200, 800}, {63, 255}, 255.0 / 800},
        {{300, 300}, {255, 255}, 255.0 / 300},  {{50, 50}, {255, 255}, 255.0 / 50},
        {{20000, 50}, {255, 1}, 255.0 / 20000},  // never thinner than a pixel
    };
    for (const auto& c : cases) {
        const MinimapFormat format = MinimapImageFormat(c.extent);
        EXPECT_EQ(format.size, c.image) << c.extent.width() << "x" << c.extent.height();
        EXPECT_DOUBLE_EQ(format.scale, c.scale);
    }
    EXPECT_TRUE(MinimapImageFormat({0, 10}).size.isEmpty());
}

TEST(Minimap, ImageShowsTheWholeDrawing) {
    layout::VisualGraph graph;
    test::AddResource(graph, "ex:far", 700, 150, 100, 50);  // the bottom-right corner
    style::CDrawStyle style;
    style.resources.fill = 0xFFFF0000;
    style.resources.textColour = 0;
    const QImage image = MakeMinimapImage(graph, RebuildDrawingObjects(style), {800, 200});
    ASSERT_EQ(image.size(), QSize(255, 63));
    EXPECT_EQ(image.pixelColor(245, 55), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
}

TEST(Minimap, LinksShowAsLightOnePixelLines) {
    // At a tenth of the size a 1-unit link would nearly vanish; the mini-map
    // draws it one pixel wide in a light shade, so many links make grey, not black.
    layout::VisualGraph graph;
    test::AddResource(graph, "", 0, 0, 10, 10);
    test::AddResource(graph, "", 2540, 0, 10, 10);
    test::Link(graph[0], graph[1]).points = {{0, 1005}, {2550, 1005}};
    const QImage image =
        MakeMinimapImage(graph, RebuildDrawingObjects(style::CDrawStyle{}), {2550, 2000});
    ASSERT_EQ(image.size(), QSize(255, 200));
    int darkest = 255;
    for (int y = 98; y <= 102; ++y)
        darkest = std::min(darkest, test::Grey(image, 120, y));
    EXPECT_LT(darkest, 215);
    EXPECT_GT(darkest, 120);
}

TEST(Minimap, PlacementStretchesTheImageAndMapsTheVisibleRect) {
    // A wide image in a tall pane: the width decides.
    MinimapPlacement wide =
        PlaceMinimap({255, 63}, {200, 300}, {800, 200}, {0, 0}, {400, 100}, 100);
    EXPECT_EQ(wide.drawn, QSize(200, 49));
    EXPECT_DOUBLE_EQ(wide.mapScale, 0.25);
    EXPECT_EQ(wide.visible, QRect(0, 0, 100, 25));
    // A tall image in a wide pane: the height decides; scroll and zoom count.
    MinimapPlacement tall =
        PlaceMinimap({63, 255}, {300, 200}, {200, 800}, {100, 200}, {200, 100}, 200);
    EXPECT_EQ(tall.drawn, QSize(49, 200));
    EXPECT_DOUBLE_EQ(tall.mapScale, 0.25);
    EXPECT_EQ(tall.visible, QRect(12, 25, 25, 12));
}

}  // namespace
}  // namespace render
