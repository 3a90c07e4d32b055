/*
 * Tests CMiniMap, which paints a scaled copy of a view's drawing and frames the part the view
 * shows. The widget reads values such as MapScale and VisibleRect after it has painted, so each
 * test calls grab() before checking them or sending mouse events. ViewFixture supplies the view.
 */
#include "render/CMiniMap.h"

#include <gtest/gtest.h>

#include "ViewFixture.h"

namespace render {
namespace {

TEST(CMiniMap, WithoutAViewItSaysNoGraph) {
    CMiniMap map;
    map.resize(200, 150);
    const QImage image = map.grab().toImage();
    // With no view set, the scale stays 0 and the visible rectangle stays null.
    EXPECT_EQ(map.MapScale(), 0);
    EXPECT_TRUE(map.VisibleRect().isNull());
    int dark = 0;  // the "No Graph..." text near (10, 10)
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
    // The scale is the smaller of 200/2000 and 200/1000, so the 400 x 300 window maps to a 40 x 30
    // frame.
    EXPECT_DOUBLE_EQ(map.MapScale(), 0.1);
    EXPECT_EQ(map.VisibleRect(), QRect(0, 0, 40, 30));
    // At 0.1 the red box covers (10..20, 10..15), so (15, 12) falls inside it.
    EXPECT_EQ(image.pixelColor(15, 12), QColor(255, 0, 0));  // the red box at (100..200, 100..150)
    // x 40 is the frame's right edge, which is drawn blue.
    const QColor frame = image.pixelColor(40, 15);
    EXPECT_EQ(frame.blue(), 255);
    EXPECT_LT(frame.red(), 50);
    // The scale drops back to 0 only after the next paint.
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
    // The move is sent as a raw event with LeftButton in its buttons, so the widget sees the
    // button held during the drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 30), map.mapToGlobal(QPointF(60, 30)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&map, &move);
    QTest::mouseRelease(&map, Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_EQ(f.view.ScrollPosition(), QPoint(500, 200));
}

}  // namespace
}  // namespace render
