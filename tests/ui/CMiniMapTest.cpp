#include "ui/drawing/CMiniMap.h"

#include <gtest/gtest.h>

#include "ViewFixture.h"

namespace ui {
namespace {

TEST(CMiniMap, WithoutAViewItSaysNoGraph) {
    CMiniMap map;
    map.resize(200, 150);
    const QImage image = map.grab().toImage();
    EXPECT_EQ(map.MapScale(), 0);
    EXPECT_TRUE(map.VisibleRect().isNull());
    int dark = 0;  // the "No Graph..." text near (10, 10)
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 80; ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 10);
}

TEST(CMiniMap, NoGraphStaysReadableWhenTheLookPairsLightOnLight) {
    // A dark look: white highlight fill, light grey button text.
    CMiniMap map;
    QPalette palette = map.palette();
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::ButtonText, QColor(220, 220, 220));
    map.setPalette(palette);
    map.resize(200, 150);
    const QImage image = map.grab().toImage();
    int dark = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 80; ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 10);
}

TEST(CMiniMap, DrawsTheImageAndFramesTheVisiblePart) {
    test::ViewFixture f;  // 2000 x 1000 drawing, 400 x 300 window at zoom 100
    CMiniMap map;
    map.resize(200, 200);
    map.SetView(&f.view);
    const QImage image = map.grab().toImage();
    EXPECT_DOUBLE_EQ(map.MapScale(), 0.1);
    EXPECT_EQ(map.VisibleRect(), QRect(0, 0, 40, 30));
    EXPECT_EQ(image.pixelColor(15, 12), QColor(255, 0, 0));  // the red box at (100..200, 100..150)
    const QColor frame = image.pixelColor(40, 15);
    EXPECT_EQ(frame.blue(), 255);
    EXPECT_LT(frame.red(), 50);
    // Zoomed out so far that the window shows more than the drawing: the
    // frame runs along the pane's edges.
    f.view.SetZoom(10, QPoint(0, 0));
    const QImage out = map.grab().toImage();
    EXPECT_TRUE(map.VisibleRect().contains(QRect(0, 0, 200, 100)));
    EXPECT_EQ(out.pixelColor(100, 1).blue(), 255);
    EXPECT_EQ(out.pixelColor(1, 50).blue(), 255);
    map.SetView(nullptr);
    map.grab();
    EXPECT_EQ(map.MapScale(), 0);
}

TEST(CMiniMap, DraggingTheFrameScrollsTheView) {
    test::ViewFixture f;
    CMiniMap map;
    map.resize(200, 200);
    map.SetView(&f.view);
    map.show();
    (void)QTest::qWaitForWindowExposed(&map);
    map.grab();
    // A press outside the frame does nothing.
    QTest::mousePress(&map, Qt::LeftButton, {}, QPoint(100, 80));
    QTest::mouseRelease(&map, Qt::LeftButton, {}, QPoint(150, 90));
    EXPECT_EQ(f.view.ScrollPosition(), QPoint(0, 0));
    // Drag the frame by (50, 20) pane pixels: the view scrolls by (500, 200) units.
    QTest::mousePress(&map, Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 30), map.mapToGlobal(QPointF(60, 30)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&map, &move);
    QTest::mouseRelease(&map, Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_EQ(f.view.ScrollPosition(), QPoint(500, 200));
}

TEST(CMiniMap, ASmallViewStillGetsAFrameToSeeAndTake) {
    const struct {
        QRect visible, frame;
    } cases[] = {
        {{10, 10, 40, 30}, {10, 10, 40, 30}},  // large enough: as it is
        {{10, 10, 2, 2}, {7, 7, 8, 8}},        // grown about its centre
        {{10, 10, 3, 20}, {8, 10, 8, 20}},     // only the thin side grows
        {{0, 0, 0, 0}, {-4, -4, 8, 8}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMiniMap::Grabbable(c.visible), c.frame) << c.visible.width();

    // A 20 x 20 window on the 2000 x 1000 drawing is 2 x 2 pane pixels; a
    // press 3 pixels off it still takes the frame, and the frame is drawn.
    test::ViewFixture f(QSize(20, 20));
    CMiniMap map;
    map.resize(200, 200);
    map.SetView(&f.view);
    map.show();
    (void)QTest::qWaitForWindowExposed(&map);
    const QImage image = map.grab().toImage();
    EXPECT_EQ(map.VisibleRect(), QRect(0, 0, 2, 2));
    EXPECT_EQ(image.pixelColor(4, 1).blue(), 255);
    QTest::mousePress(&map, Qt::LeftButton, {}, QPoint(4, 4));
    QMouseEvent move(QEvent::MouseMove, QPointF(54, 24), map.mapToGlobal(QPointF(54, 24)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&map, &move);
    QTest::mouseRelease(&map, Qt::LeftButton, {}, QPoint(54, 24));
    EXPECT_EQ(f.view.ScrollPosition(), QPoint(500, 200));
}

}  // namespace
}  // namespace ui
