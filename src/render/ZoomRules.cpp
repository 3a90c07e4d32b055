#include "render/ZoomRules.h"

#include <algorithm>
#include <cmath>

namespace render {

int ClampZoom(int zoom) {
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

int ZoomInStep(int zoom) {
    for (int step : kZoomSteps) {
        if (step > zoom)
            return step;
    }
    return zoom;
}

int ZoomOutStep(int zoom) {
    for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it) {
        if (*it < zoom)
            return *it;
    }
    return zoom;
}

bool CanZoomIn(int zoom) {
    return zoom < kZoomSteps.back();
}
bool CanZoomOut(int zoom) {
    return zoom > kZoomSteps.front();
}
bool CanRealSize(int zoom) {
    return zoom != 100;
}

int FitZoom(QSize client, QSize content) {
    if (content.width() <= 0 || content.height() <= 0)
        return 100;
    const long long byWidth = 100LL * client.width() / content.width();
    const long long byHeight = 100LL * client.height() / content.height();
    return ClampZoom(static_cast<int>(std::min({byWidth, byHeight, 1LL * kMaxZoom})));
}

int RubberBandZoom(QSize client, QSize rect) {
    if (rect.width() <= 0 || rect.height() <= 0)
        return 0;
    return FitZoom(client, rect);
}

int WheelZoom(int zoom, int angleDelta, int fitZoom) {
    if (angleDelta == 0)
        return zoom;
    const int lowest = std::clamp(std::min(kZoomSteps.front(), fitZoom), kMinZoom, kMaxZoom);
    const double factor = std::pow(1.25, angleDelta / 120.0);
    int next = static_cast<int>(std::lround(zoom * factor));
    if (angleDelta > 0)
        next = std::max(next, zoom + 1);
    else
        next = std::min(next, zoom - 1);
    // Never below the lowest zoom, but never pushed up by a turn out either.
    return std::clamp(next, std::min(lowest, zoom), kMaxZoom);
}

QPoint WindowToDrawing(QPoint window, QPoint scroll, int zoom) {
    QPoint p = window + scroll;
    if (zoom != 100 && zoom > 0)
        p = QPoint(p.x() * 100 / zoom, p.y() * 100 / zoom);
    return p;
}

QRectF VisibleDrawingRect(QPoint scroll, QSize client, int zoom) {
    if (zoom <= 0)
        zoom = 100;
    return QRectF(QPointF(scroll) * 100.0 / zoom, QSizeF(client) * 100.0 / zoom);
}

}  // namespace render
