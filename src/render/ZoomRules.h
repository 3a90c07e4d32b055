#pragma once
// The arithmetic of the zoom/scroll view, kept apart from the widget so it can
// be checked headless: zoom steps and their enable rules, zoom to fit, zoom to
// a dragged rectangle, and the conversion of a window point to drawing units.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>

namespace render {

// Zoom is a percentage (100 = one drawing unit per pixel). Fit and Ctrl+wheel
// may go down to a hundredth of a percent so that a drawing of a million nodes
// still shows whole; the zoom steps stop at 10 %. At 1 % and above the zoom is
// a whole number, as the steps and the status bar show it; below, it moves in
// hundredths.
inline constexpr double kMinZoom = 0.01;
inline constexpr double kMaxZoom = 1000;
// Zoom in stops at the largest step, zoom out at the smallest.
inline constexpr std::array<int, 8> kZoomSteps = {10, 25, 50, 100, 200, 300, 400, 500};
// A rubber-band drag smaller than this (in window pixels, each way) is ignored.
inline constexpr int kMinRubberBand = 15;

double ClampZoom(double zoom);

// The first step above `zoom`, or `zoom` when there is none.
double ZoomInStep(double zoom);
// The last step below `zoom`, or `zoom` when there is none.
double ZoomOutStep(double zoom);

// Enable rules of the zoom commands.
bool CanZoomIn(double zoom);
bool CanZoomOut(double zoom);
bool CanRealSize(double zoom);

// The zoom at which `content` (drawing units) fits in `client` (pixels):
// min(client width * 100 / content width, client height * 100 / content height),
// rounded down to a whole percent (to a hundredth below 1 %), between the
// smallest zoom and 1000.
double FitZoom(QSize client, QSize content);

// The zoom at which `rect` (drawing units) fills `client`, as FitZoom; 0 when
// the rectangle is empty.
double RubberBandZoom(QSize client, QSize rect);

// The zoom after turning the wheel by `angleDelta` eighths of a degree (120
// a notch) with Ctrl held: a quarter larger or smaller per notch, at least one
// percent each way (a hundredth below 1 %), between the smaller of 10 % and
// `fitZoom` and 1000 %.
double WheelZoom(double zoom, int angleDelta, double fitZoom);

// A window point in drawing units: add the scroll position (device pixels), then,
// when the zoom is not 100 %, multiply by 100 and divide by the zoom, rounding
// towards zero.
QPoint WindowToDrawing(QPoint window, QPoint scroll, double zoom);

// The window's visible part in drawing units, unrounded, so that nothing
// partly in view is left out of a drawing culled to it.
QRectF VisibleDrawingRect(QPoint scroll, QSize client, double zoom);

// The zoom as the status bar shows it: "25 %", "0.35 %".
QString ZoomText(double zoom);

}  // namespace render
