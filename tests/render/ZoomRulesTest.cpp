/*
 * Table-driven checks of the zoom arithmetic, in percent: the fixed zoom steps and when each
 * command is enabled, fitting content to the window, Ctrl+wheel zooming, rubber-band zoom, and
 * mapping window points to drawing units. Each row holds its inputs and the exact expected value,
 * and most failures print the inputs of the row that broke.
 */
#include "render/ZoomRules.h"

#include <gtest/gtest.h>

namespace render {
namespace {

// Zooms off the step list move to the listed neighbours (37 goes in to 50 and out to 25). From 500
// up, zooming in stays put and is disabled, 10 cannot zoom out, and only 100 disables real size.
TEST(ZoomRules, StepsAndEnableRules) {
    const struct {
        int zoom;
        int in, out;
        bool canIn, canOut, canReal;
    } cases[] = {
        {10, 25, 10, true, false, true},    {25, 50, 10, true, true, true},
        {37, 50, 25, true, true, true},     {100, 200, 50, true, true, false},
        {400, 500, 300, true, true, true},  {500, 500, 400, false, true, true},
        {750, 750, 500, false, true, true}, {1000, 1000, 500, false, true, true},
        {12, 25, 10, true, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZoomInStep(c.zoom), c.in) << c.zoom;
        EXPECT_EQ(ZoomOutStep(c.zoom), c.out) << c.zoom;
        EXPECT_EQ(CanZoomIn(c.zoom), c.canIn) << c.zoom;
        EXPECT_EQ(CanZoomOut(c.zoom), c.canOut) << c.zoom;
        EXPECT_EQ(CanRealSize(c.zoom), c.canReal) << c.zoom;
    }
}

// The smaller of the width and height ratios wins (800/400 is 200 but 600/1200 is 50, so 50). The
// result is capped at 1000 and held at 0.01 or more, and it is cut to hundredths below 1
// (800/300000 is about 0.267, so 0.26). Empty content gives 100.
TEST(ZoomRules, FitTakesTheSmallerRatioWithinLimits) {
    const struct {
        QSize client, content;
        double zoom;
    } cases[] = {
        {{370, 1000}, {1000, 1000}, 37},  // off the step list
        {{800, 600}, {400, 1200}, 50},    // height decides
        {{800, 600}, {100, 50}, 800},
        {{800, 600}, {10, 10}, 1000},  // at most 1000
        {{800, 600}, {80000, 100}, 1},
        {{800, 600}, {100000, 100}, 0.8},      // below 1 %: in hundredths
        {{800, 600}, {300000, 100}, 0.26},     // rounded down, so nothing is cut
        {{800, 600}, {100000000, 100}, 0.01},  // at least a hundredth
        {{800, 600}, {20000, 100}, 4},         // below the steps
        {{800, 600}, {0, 0}, 100},             // nothing to fit
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitZoom(c.client, c.content), c.zoom);
}

TEST(ZoomRules, CtrlWheelZoomsByAQuarterPerNotchDownToFit) {
    const struct {
        double zoom;
        int delta;
        double fit, expected;
    } cases[] = {
        {100, 120, 50, 125},
        {100, -120, 50, 80},
        {100, 240, 50, 156},
        {100, 0, 50, 100},
        {2, 120, 1, 3},
        {2, -120, 1, 1},
        {1, -120, 1, 1},
        {12, -120, 50, 10},
        {5, -120, 50, 5},
        {1000, 120, 50, 1000},
        {100, 30, 50, 106},
        {100, -30, 50, 95},
        // Below 1 % when the drawing needs it, in hundredths.
        {1, -120, 0.3, 0.8},
        {0.8, 120, 0.3, 1},
        {0.4, 120, 0.3, 0.5},
        {0.4, -120, 0.3, 0.32},
        {0.32, -120, 0.3, 0.3},
        {0.01, -120, 0.01, 0.01},
        {0.01, 30, 0.01, 0.02},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WheelZoom(c.zoom, c.delta, c.fit), c.expected)
            << c.zoom << " " << c.delta << " " << c.fit;
}

// The band is fitted like FitZoom: 800/200 is 400 and 600/100 is 600, so 400. A zero-width band
// gives 0, and a very wide band keeps a fraction (0.2).
TEST(ZoomRules, RubberBandZoomFillsTheWindow) {
    EXPECT_EQ(RubberBandZoom({800, 600}, {200, 100}), 400);
    EXPECT_EQ(RubberBandZoom({800, 600}, {400, 100}), 200);
    EXPECT_EQ(RubberBandZoom({800, 600}, {20, 20}), 1000);
    EXPECT_EQ(RubberBandZoom({800, 600}, {0, 20}), 0);
    EXPECT_EQ(RubberBandZoom({800, 600}, {400000, 100}), 0.2);
}

// The scroll offset is added, then the sum is divided by zoom/100. At zoom 200, (10+100, 20+50)
// gives (55, 35). At zoom 25, (7+3, 3+2) gives (40, 20).
TEST(ZoomRules, WindowPointToDrawingUnits) {
    const struct {
        QPoint window, scroll;
        double zoom;
        QPoint drawing;
    } cases[] = {
        {{10, 20}, {0, 0}, 100, {10, 20}},
        {{10, 20}, {100, 50}, 100, {110, 70}},
        {{10, 20}, {100, 50}, 200, {55, 35}},
        {{10, 20}, {0, 0}, 300, {3, 6}},  // integer division truncates
        {{7, 3}, {3, 2}, 25, {40, 20}},
        {{7, 3}, {3, 2}, 0.5, {2000, 1000}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowToDrawing(c.window, c.scroll, c.zoom), c.drawing);
    // Both the offset and the size are divided by zoom/100: at 200, (200, 100) and (400, 300)
    // become origin (100, 50) and size 200 by 150.
    EXPECT_EQ(VisibleDrawingRect({200, 100}, {400, 300}, 200), QRectF(100, 50, 200, 150));
    // A zoom that does not divide evenly keeps the fraction: the last partly
    // shown column of the drawing stays inside.
    EXPECT_EQ(VisibleDrawingRect({10, 0}, {100, 30}, 30), QRectF(100.0 / 3, 0, 1000.0 / 3, 100));
}

}  // namespace
}  // namespace render
