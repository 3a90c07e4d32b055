/*
 * Pure helpers for the zoom view. The step commands walk kZoomSteps, FitZoom and RubberBandZoom
 * share one fit rule, and WheelZoom scales by a factor per notch. Results are snapped to whole
 * percents from 1 % up and to hundredths below.
 */
#include "render/ZoomRules.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// Whole percents from 1 % up, hundredths below, always rounded down so that a
// fitted drawing is never cut.
double RoundDownToGrain(double zoom) {
    if (zoom >= 1)
        return std::floor(zoom);
    // The tiny offset keeps float error from losing a hundredth: 0.29 * 100 comes out just under
    // 29 and would floor to 0.28.
    return std::floor(zoom * 100 + 1e-9) / 100;
}

double RoundToGrain(double zoom) {
    return zoom >= 1 ? std::round(zoom) : std::round(zoom * 100) / 100;
}

double Grain(double zoom) {
    return zoom >= 1 ? 1.0 : 0.01;
}

}  // namespace

double ClampZoom(double zoom) {
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

double ZoomInStep(double zoom) {
    for (int step : kZoomSteps) {
        if (step > zoom)
            return step;
    }
    return zoom;
}

double ZoomOutStep(double zoom) {
    for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it) {
        if (*it < zoom)
            return *it;
    }
    return zoom;
}

bool CanZoomIn(double zoom) {
    return zoom < kZoomSteps.back();
}
bool CanZoomOut(double zoom) {
    return zoom > kZoomSteps.front();
}
bool CanRealSize(double zoom) {
    return zoom != 100;
}

double FitZoom(QSize client, QSize content) {
    if (content.width() <= 0 || content.height() <= 0)
        return 100;
    const double byWidth = 100.0 * client.width() / content.width();
    const double byHeight = 100.0 * client.height() / content.height();
    // Client 800x600 and content 1600x2400 give 50 and 25, so 25; a fit below a hundredth rounds
    // to 0 and is clamped up to 0.01.
    return ClampZoom(RoundDownToGrain(std::min({byWidth, byHeight, kMaxZoom})));
}

double RubberBandZoom(QSize client, QSize rect) {
    if (rect.width() <= 0 || rect.height() <= 0)
        return 0;
    return FitZoom(client, rect);
}

double WheelZoom(double zoom, int angleDelta, double fitZoom) {
    if (angleDelta == 0)
        return zoom;
    const double lowest =
        std::clamp(std::min<double>(kZoomSteps.front(), fitZoom), kMinZoom, kMaxZoom);
    // One notch in from 100 % gives 125, one notch out 100 * 1.25^-1 = 80.
    const double wanted = zoom * std::pow(1.25, angleDelta / 120.0);
    // Going out, the minimum step is a whole percent only above 1 %; at exactly 1 % it is a
    // hundredth, so the result stays above zero.
    double next = RoundToGrain(wanted);
    // At least one grain each way: a whole percent, a hundredth below 1 %.
    if (angleDelta > 0)
        next = std::max(next, zoom + Grain(zoom));
    else
        next = std::min(next, zoom - (zoom > 1 ? 1.0 : 0.01));
    // With fitZoom 40 the lowest zoom is 10, and from 5 % a notch out (4) is clamped back to 5,
    // not raised to 10.
    next = RoundToGrain(next);
    // Never below the lowest zoom, but never pushed up by a turn out either.
    return std::clamp(next, std::min(lowest, zoom), kMaxZoom);
}

QPoint WindowToDrawing(QPoint window, QPoint scroll, double zoom) {
    QPoint p = window + scroll;
    // Window (50, 20) with scroll (150, 80) at 50 % gives (400, 200); a zoom of zero or less
    // leaves the point unscaled.
    if (zoom != 100 && zoom > 0)
        p = QPoint(static_cast<int>(p.x() * 100.0 / zoom), static_cast<int>(p.y() * 100.0 / zoom));
    return p;
}

QRectF VisibleDrawingRect(QPoint scroll, QSize client, double zoom) {
    if (zoom <= 0)
        zoom = 100;
    return QRectF(QPointF(scroll) * 100.0 / zoom, QSizeF(client) * 100.0 / zoom);
}

QString ZoomText(double zoom) {
    if (zoom >= 1)
        return QStringLiteral("%1 %").arg(std::lround(zoom));
    return QStringLiteral("%1 %").arg(zoom, 0, 'g', 2);
}

}  // namespace render
