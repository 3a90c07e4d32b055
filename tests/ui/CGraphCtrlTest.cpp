#include "ui/drawing/CGraphCtrl.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWheelEvent>

#include "ViewFixture.h"
#include "layout/LayoutKind.h"
#include "ui/common/TaskRunner.h"

namespace ui {
namespace {

using render::kInEdges;
using render::RebuildDrawingObjects;
using test::ViewFixture;

// Two points at most `tolerance` apart on each axis.
testing::AssertionResult Near(QPoint actual, QPoint expected, int tolerance) {
    if (std::abs(actual.x() - expected.x()) <= tolerance &&
        std::abs(actual.y() - expected.y()) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << actual.x() << ", " << actual.y() << ") is more than " << tolerance
           << " away from (" << expected.x() << ", " << expected.y() << ")";
}

TEST(CGraphCtrl, ZoomStepsWalkUpAndDownWithTheirEnableRules) {
    ViewFixture f;
    ASSERT_EQ(f.view.Zoom(), 100);
    EXPECT_FALSE(f.view.CanRealSize());
    for (int expected : {200, 300, 400, 500}) {
        ASSERT_TRUE(f.view.CanZoomIn());
        f.view.ZoomIn();
        EXPECT_EQ(f.view.Zoom(), expected);
    }
    EXPECT_FALSE(f.view.CanZoomIn());
    f.view.ZoomIn();
    EXPECT_EQ(f.view.Zoom(), 500);
    for (int expected : {400, 300, 200, 100, 50, 25, 10}) {
        ASSERT_TRUE(f.view.CanZoomOut());
        f.view.ZoomOut();
        EXPECT_EQ(f.view.Zoom(), expected);
    }
    EXPECT_FALSE(f.view.CanZoomOut());
    EXPECT_TRUE(f.view.CanRealSize());
    f.view.RealSize();
    EXPECT_EQ(f.view.Zoom(), 100);
}

TEST(CGraphCtrl, ZoomInAndOutKeepTheCentreInPlace) {
    ViewFixture f;
    f.view.ScrollTo(QPoint(300, 200));
    const QPoint centre = f.view.viewport()->rect().center();
    const QPoint before = f.view.WindowToDrawing(centre);
    f.view.ZoomIn();
    const QPoint afterIn = f.view.WindowToDrawing(centre);
    EXPECT_TRUE(Near(afterIn, before, 1));
    f.view.ZoomOut();
    f.view.ZoomOut();
    const QPoint afterOut = f.view.WindowToDrawing(centre);
    EXPECT_TRUE(Near(afterOut, before, 2));
}

TEST(CGraphCtrl, FitShowsTheWholeDrawingFromTheTopLeft) {
    ViewFixture f;
    f.view.ScrollTo(QPoint(500, 500));
    f.view.ZoomToFit();
    EXPECT_EQ(f.view.Zoom(), 20);  // min(400 * 100 / 2000, 300 * 100 / 1000)
    EXPECT_EQ(f.view.ScrollPosition(), QPoint(0, 0));
    EXPECT_TRUE(f.view.CanZoomToFit());
}

TEST(CGraphCtrl, FitGoesBelowTenPercentToShowALargeDrawingWhole) {
    // 2000 x 1000 in a 100 x 60 window: 5 % shows all of it, 100 x 50 pixels.
    ViewFixture f(QSize(100, 60));
    f.view.ZoomToFit();
    EXPECT_EQ(f.view.Zoom(), 5);
    EXPECT_EQ(f.view.ScrollPosition(), QPoint(0, 0));
    const QRect visible(f.view.WindowToDrawing(QPoint(0, 0)),
                        f.view.WindowToDrawing(QPoint(99, 59)));
    EXPECT_TRUE(visible.contains(QRect(0, 0, 2000, 1000)) ||
                (visible.left() <= 0 && visible.top() <= 0 && visible.right() >= 1980 &&
                 visible.bottom() >= 980));
    // The zoom steps start at 10 % again.
    EXPECT_FALSE(f.view.CanZoomOut());
    f.view.ZoomIn();
    EXPECT_EQ(f.view.Zoom(), 10);
}

TEST(CGraphCtrl, ADrawingSmallerThanTheWindowSitsInItsMiddle) {
    // At 10 % the 2000 x 1000 drawing is 200 x 100 pixels in a 400 x 300 window.
    ViewFixture f;
    f.view.SetZoom(10, QPoint(0, 0));
    EXPECT_EQ(f.view.Margin(), QPoint(100, 100));
    EXPECT_EQ(f.view.ScrollPosition(), QPoint(0, 0));
    EXPECT_EQ(f.view.WindowToDrawing(QPoint(100, 100)), QPoint(0, 0));
    EXPECT_EQ(f.view.WindowToDrawing(QPoint(300, 200)), QPoint(2000, 1000));
    // The red box (100..200, 100..150) is at window (110..120, 110..115).
    EXPECT_NE(f.view.NodeAtWindow(QPoint(115, 112)), nullptr);
    EXPECT_EQ(f.view.NodeAtWindow(QPoint(15, 12)), nullptr);
    const QImage image = f.view.viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(115, 112), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(15, 12), QColor(Qt::white));
    // Wider than the window but not as tall: centred one way only.
    f.view.SetZoom(25, QPoint(0, 0));
    EXPECT_EQ(f.view.Margin(), QPoint(0, 25));
    // Back at real size it fills the window.
    f.view.RealSize();
    EXPECT_EQ(f.view.Margin(), QPoint(0, 0));
}

TEST(CGraphCtrl, ScrollingIsLimitedToTheZoomedDrawing) {
    ViewFixture f;
    f.view.ScrollTo(QPoint(100000, 100000));
    EXPECT_EQ(f.view.ScrollPosition(), QPoint(2000 - 400, 1000 - 300));
    f.view.SetZoom(200, QPoint(0, 0));
    f.view.ScrollTo(QPoint(100000, 100000));
    EXPECT_EQ(f.view.ScrollPosition(), QPoint(4000 - 400, 2000 - 300));
}

TEST(CGraphCtrl, WindowPointsConvertThroughScrollAndZoom) {
    ViewFixture f;
    f.view.SetZoom(200, QPoint(0, 0));
    f.view.ScrollTo(QPoint(100, 60));
    EXPECT_EQ(f.view.WindowToDrawing(QPoint(20, 40)), QPoint(60, 50));
    // The red box spans (100..200, 100..150) in drawing units: window (100..300, 140..240).
    EXPECT_NE(f.view.NodeAtWindow(QPoint(101, 141)), nullptr);
    EXPECT_EQ(f.view.NodeAtWindow(QPoint(99, 141)), nullptr);
}

TEST(CGraphCtrl, GrabShowsTheBoxFillAtTheZoom) {
    ViewFixture f;
    f.view.SetZoom(200, QPoint(0, 0));
    const QImage image = f.view.viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(250, 250), QColor(255, 0, 0));  // drawing (125, 125)
    EXPECT_EQ(image.pixelColor(150, 150), QColor(Qt::white));  // drawing (75, 75)
}

TEST(CGraphCtrl, GrabShowsLinksFadedOnlyOnceASelectionExists) {
    ViewFixture f;
    style::CDrawStyle style = style::DefaultDrawStyle();
    style.relations.width = 3;
    f.objects = RebuildDrawingObjects(style);
    layout::CGraphNode& c = test::AddResource(f.graph, "ex:c", 300, 100, 50, 50);
    test::Link(f.graph[0], c);  // from (200, 125) to (300, 125)
    f.view.SetScene(f.scene);
    EXPECT_EQ(test::Grey(f.view.viewport()->grab().toImage(), 250, 125), 0);
    test::SelectOnly(f.graph, &c);  // the link leaves an unselected node: faded
    f.view.SetScene(f.scene);
    EXPECT_NEAR(test::Grey(f.view.viewport()->grab().toImage(), 250, 125), 175, 3);
    f.scene.highlightMode = kInEdges;  // it enters the selected node: full again
    f.view.SetScene(f.scene);
    EXPECT_EQ(test::Grey(f.view.viewport()->grab().toImage(), 250, 125), 0);
}

// 20 000 boxes in 20 rows of a 100 000 x 1 000 drawing: big enough for the
// index, and wide enough that 10 % is beyond the overview picture.
void UseRowsOfBoxes(ViewFixture& f) {
    f.graph.clear();
    for (int i = 0; i < 20000; ++i)
        test::AddResource(f.graph, "http://e/" + std::to_string(i), (i % 1000) * 100.0f + 20,
                          (i / 1000) * 50.0f + 20, 60, 14);
    f.scene.extent = QSize(100000, 1000);
}

// A big drawing zoomed out to dots is drawn from tiles kept while panning: a
// selection made meanwhile shows at once, and a pan shows what a fresh
// window at that place shows.
TEST(CGraphCtrl, FramesOfDotsShowASelectionAndAPanAtOnce) {
    ViewFixture f;
    UseRowsOfBoxes(f);
    f.view.SetScene(f.scene);
    f.view.SetZoom(10, QPoint(0, 0));
    ASSERT_TRUE(f.view.ShowsDots());
    // Box 1005's centre, (550, 77), at 10 %, below the margin of a low drawing.
    const QPoint dot(55, 100 + 8);
    const QColor full = f.view.viewport()->grab().toImage().pixelColor(dot);
    ASSERT_NE(full, QColor(Qt::white));
    f.graph[1005].selected = false;
    f.view.SetScene(f.scene);
    const QColor faded = f.view.viewport()->grab().toImage().pixelColor(dot);
    EXPECT_GT(faded.lightness(), full.lightness());

    f.view.ScrollTo(QPoint(300, 10));
    const QImage panned = f.view.viewport()->grab().toImage();
    ViewFixture fresh;
    fresh.graph = f.graph;  // no links: nothing points into the copied graph
    fresh.scene.extent = f.scene.extent;
    fresh.view.SetScene(fresh.scene);
    fresh.view.SetZoom(10, QPoint(0, 0));
    fresh.view.ScrollTo(QPoint(300, 10));
    EXPECT_TRUE(panned == fresh.view.viewport()->grab().toImage());
}

// Zoomed out to the overview picture, a selection shows in the picture too,
// made again in the window or on the worker: the frame is what a fresh window
// shows, and not the frame before.
TEST(CGraphCtrl, TheOverviewPictureShowsASelection) {
    for (const bool onWorker : {false, true}) {
        SCOPED_TRACE(onWorker ? "on the worker" : "in the window");
        ViewFixture f;
        TaskRunner tasks(nullptr, nullptr);
        if (onWorker)
            f.view.SetTaskRunner(&tasks, QStringLiteral("layout"));
        UseRowsOfBoxes(f);
        f.view.SetScene(f.scene);
        f.view.LayoutApplied();
        f.view.SetZoom(0.4, QPoint(0, 0));  // the whole width in the window: the overview
        const auto settled = [&] {
            return QTest::qWaitFor(
                [&] {
                    f.view.viewport()->repaint();
                    return f.view.DrawingReady() && tasks.Idle();
                },
                60000);
        };
        ASSERT_TRUE(settled());
        const QImage before = f.view.viewport()->grab().toImage();
        for (int i = 0; i < 10000; ++i)
            f.graph[i].selected = false;
        f.view.SetScene(f.scene);
        QTest::qWait(300);  // a burst of changes settles before the pictures are made
        ASSERT_TRUE(settled());
        const QImage after = f.view.viewport()->grab().toImage();
        EXPECT_FALSE(after == before);

        ViewFixture fresh;
        TaskRunner freshTasks(nullptr, nullptr);
        if (onWorker)
            fresh.view.SetTaskRunner(&freshTasks, QStringLiteral("layout"));
        fresh.graph = f.graph;  // no links: nothing points into the copied graph
        fresh.scene.extent = f.scene.extent;
        fresh.view.SetScene(fresh.scene);
        fresh.view.LayoutApplied();
        fresh.view.SetZoom(0.4, QPoint(0, 0));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                fresh.view.viewport()->repaint();
                return fresh.view.DrawingReady() && freshTasks.Idle();
            },
            60000));
        EXPECT_TRUE(after == fresh.view.viewport()->grab().toImage());
    }
}

TEST(CGraphCtrl, MiddleDragZoomsToTheRectangle) {
    ViewFixture f;
    QWidget* vp = f.view.viewport();
    QTest::mousePress(vp, Qt::MiddleButton, {}, QPoint(100, 100));
    QTest::mouseMove(vp, QPoint(150, 130));
    QTest::mouseRelease(vp, Qt::MiddleButton, {}, QPoint(200, 150));
    // 100 x 50 pixels at zoom 100 fill 400 x 300: zoom min(400, 600) = 400,
    // and the rectangle's centre (150, 125) comes to the window's centre.
    EXPECT_EQ(f.view.Zoom(), 400);
    const QPoint centre = f.view.WindowToDrawing(vp->rect().center());
    EXPECT_TRUE(Near(centre, QPoint(150, 125), 1));
}

TEST(CGraphCtrl, RubberBandLimitsAndMode) {
    ViewFixture f;
    QWidget* vp = f.view.viewport();
    // Smaller than 15 x 15: ignored.
    QTest::mousePress(vp, Qt::MiddleButton, {}, QPoint(100, 100));
    QTest::mouseRelease(vp, Qt::MiddleButton, {}, QPoint(114, 200));
    EXPECT_EQ(f.view.Zoom(), 100);
    // A tiny but valid rectangle zooms to at most 1000.
    EXPECT_TRUE(f.view.ZoomToWindowRect(QRect(0, 0, 15, 15)));
    EXPECT_EQ(f.view.Zoom(), 1000);
    f.view.RealSize();
    // Rubber-band mode: a left drag zooms once, then the mode ends.
    f.view.SetRubberBandMode(true);
    ASSERT_TRUE(f.view.RubberBandMode());
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(1, 1));  // QTest takes (0, 0) as the centre
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(201, 151));
    EXPECT_EQ(f.view.Zoom(), 200);
    EXPECT_FALSE(f.view.RubberBandMode());
}

TEST(CGraphCtrl, LeftClicksGoToTheSelectHandlerInDrawingUnits) {
    ViewFixture f;
    f.view.SetZoom(200, QPoint(0, 0));
    std::vector<std::pair<QPoint, bool>> calls;
    f.view.SetSelectHandler([&](QPoint p, bool toggle) {
        calls.emplace_back(p, toggle);
        return true;
    });
    QWidget* vp = f.view.viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(250, 250));
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, QPoint(100, 20));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_pair(QPoint(125, 125), false));
    EXPECT_EQ(calls[1], std::make_pair(QPoint(50, 10), true));
}

TEST(CGraphCtrl, ClickThatSelectsNothingDragsTheDrawing) {
    ViewFixture f;
    f.view.SetSelectHandler([](QPoint, bool) { return false; });
    f.view.ScrollTo(QPoint(200, 200));
    QWidget* vp = f.view.viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(100, 100));
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 70), vp->mapToGlobal(QPointF(60, 70)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(60, 70));
    EXPECT_EQ(f.view.ScrollPosition(), QPoint(240, 230));
}

TEST(CGraphCtrl, WheelScrollsCtrlWheelZoomsShiftWheelDoesNothing) {
    const struct {
        Qt::KeyboardModifiers modifiers;
        bool scrolls;
        int zoom;
    } cases[] = {{Qt::NoModifier, true, 100},
                 {Qt::ControlModifier, false, 80},
                 {Qt::ShiftModifier, false, 100},
                 {Qt::ControlModifier | Qt::ShiftModifier, false, 80}};
    for (const auto& c : cases) {
        ViewFixture f;
        QWidget* vp = f.view.viewport();
        QWheelEvent wheel(QPointF(50, 50), vp->mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, c.modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp, &wheel);
        EXPECT_EQ(f.view.ScrollPosition() != QPoint(0, 0), c.scrolls) << int(c.modifiers);
        EXPECT_EQ(f.view.Zoom(), c.zoom) << int(c.modifiers);
    }
}

TEST(CGraphCtrl, CtrlWheelZoomsAroundThePointer) {
    ViewFixture f;
    f.view.ScrollTo(QPoint(300, 200));
    QWidget* vp = f.view.viewport();
    const QPoint pointer(120, 90);
    const QPoint before = f.view.WindowToDrawing(pointer);
    QWheelEvent in(QPointF(pointer), vp->mapToGlobal(QPointF(pointer)), QPoint(), QPoint(0, 240),
                   Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(vp, &in);
    EXPECT_EQ(f.view.Zoom(), 156);  // 1.25 squared
    const QPoint after = f.view.WindowToDrawing(pointer);
    EXPECT_TRUE(Near(after, before, 1));
}

TEST(CGraphCtrl, ToolTipsNameTheNodeUnderTheCursor) {
    ViewFixture f;
    f.view.ScrollTo(QPoint(1400, 700));
    EXPECT_EQ(f.view.ToolTipAt(QPoint(150, 120)),
              QStringLiteral("http://www.w3.org/2001/XMLSchema#string\nhello"));
    EXPECT_EQ(f.view.ToolTipAt(QPoint(10, 10)), QString());
    f.view.ScrollTo(QPoint(0, 0));
    EXPECT_EQ(f.view.ToolTipAt(QPoint(150, 120)), QStringLiteral("http://example.org/a"));

    QWidget* vp = f.view.viewport();
    QHelpEvent help(QEvent::ToolTip, QPoint(150, 120), vp->mapToGlobal(QPoint(150, 120)));
    QApplication::sendEvent(vp, &help);
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("http://example.org/a")));
    QToolTip::hideText();
}

TEST(CGraphCtrl, The3DViewDisablesZoomToolTipsAndMinimap) {
    ViewFixture f;
    f.scene.layoutKind = layout::k3D;
    f.view.SetScene(f.scene);
    EXPECT_TRUE(f.view.Is3D());
    f.view.ZoomIn();
    f.view.ZoomToFit();
    EXPECT_EQ(f.view.Zoom(), 100);
    EXPECT_EQ(f.view.ToolTipAt(QPoint(150, 120)), QString());
    EXPECT_EQ(f.view.MinimapImage(), nullptr);
}

TEST(CGraphCtrl, MinimapImageIsKeptUntilTheSceneChanges) {
    ViewFixture f;
    const QImage* first = f.view.MinimapImage();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size(), QSize(255, 127));
    const qint64 key = first->cacheKey();
    EXPECT_EQ(f.view.MinimapImage()->cacheKey(), key);  // each paint: the same image
    f.graph[0].selected = false;
    f.view.SetScene(f.scene);  // a selection shows in the mini-map too
    EXPECT_NE(f.view.MinimapImage()->cacheKey(), key);
    EXPECT_EQ(f.view.MinimapImage()->size(), QSize(255, 127));
    f.scene.generation += 1;  // a layout or prefix change
    f.scene.extent = QSize(800, 200);
    f.view.SetScene(f.scene);
    EXPECT_EQ(f.view.MinimapImage()->size(), QSize(255, 63));
}

TEST(CGraphCtrl, TheFirstViewShowsTheWholeDrawingNeverAboveRealSize) {
    struct Case {
        QSize extent;
        double zoom;
    } cases[] = {
        {{2000, 1000}, 20},         // larger than the 400 x 300 window: fitted, not 100 %
        {{80000, 1000}, 0.5},       // far larger: below 1 %
        {{100000000, 1000}, 0.01},  // larger than any zoom fits: its middle in view
        {{300, 200}, 100},          // smaller: real size, not blown up
        {{800, 300}, 50},
    };
    for (const Case& c : cases) {
        ViewFixture f;
        f.view.SetZoom(300, QPoint(0, 0));
        f.scene.extent = c.extent;
        f.view.SetScene(f.scene);
        f.view.ShowFirstView();
        EXPECT_EQ(f.view.Zoom(), c.zoom) << c.extent.width();
        EXPECT_EQ(f.view.ShowsWholeDrawing(), c.extent.width() < 100000000) << c.extent.width();
        const QPoint middle = f.view.WindowToDrawing(f.view.viewport()->rect().center());
        // Within 100 units or two pixels, whichever is more at the zoom.
        const int tolerance = std::max(100, static_cast<int>(200 / c.zoom * 100));
        EXPECT_TRUE(Near(middle, QPoint(c.extent.width() / 2, c.extent.height() / 2), tolerance))
            << c.extent.width();
    }
}

TEST(CGraphCtrl, LayoutAppliedShowsTheTopLeftCorner) {
    ViewFixture f;
    f.view.ScrollTo(QPoint(300, 300));
    f.view.LayoutApplied();
    EXPECT_EQ(f.view.ScrollPosition(), QPoint(0, 0));
}

}  // namespace
}  // namespace ui
