#pragma once
// The arithmetic of the zoom/scroll view, kept apart from the widget so it can
// be checked headless: zoom steps and their enable rules, zoom to fit, zoom to
// a dragged rectangle, and the conversion of a window point to drawing units.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>

namespace render {

// Fit and Ctrl+wheel may go down to 1 % so that a large drawing shows whole;
// the zoom steps stop at 10 %.
inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 1000;
// Zoom in stops at the largest step, zoom out at the smallest.
inline constexpr std::array<int, 8> kZoomSteps = {10, 25, 50, 100, 200, 300, 400, 500};
// A rubber-band drag smaller than this (in window pixels, each way) is ignored.
inline constexpr int kMinRubberBand = 15;

int ClampZoom(int zoom);

// The first step above `zoom`, or `zoom` when there is none.
int ZoomInStep(int zoom);
// The last step below `zoom`, or `zoom` when there is none.
int ZoomOutStep(int zoom);

// Enable rules of the zoom commands.
bool CanZoomIn(int zoom);
bool CanZoomOut(int zoom);
bool CanRealSize(int zoom);

// The zoom at which `content` (drawing units) fits in `client` (pixels):
// min(client width * 100 / content width, client height * 100 / content height),
// between 1 and 1000.
int FitZoom(QSize client, QSize content);

// The zoom at which `rect` (drawing units) fills `client`, between 1 and 1000;
// 0 when the rectangle is empty.
int RubberBandZoom(QSize client, QSize rect);

// The zoom after turning the wheel by `angleDelta` eighths of a degree (120
// a notch) with Ctrl held: a quarter larger or smaller per notch, at least one
// percent each way, between the smaller of 10 % and `fitZoom` and 1000 %.
int WheelZoom(int zoom, int angleDelta, int fitZoom);

// A window point in drawing units: add the scroll position (device pixels), then,
// when the zoom is not 100 %, multiply by 100 and divide by the zoom (integers).
QPoint WindowToDrawing(QPoint window, QPoint scroll, int zoom);

// The window's visible part in drawing units, unrounded, so that nothing
// partly in view is left out of a drawing culled to it.
QRectF VisibleDrawingRect(QPoint scroll, QSize client, int zoom);

}  // namespace render
