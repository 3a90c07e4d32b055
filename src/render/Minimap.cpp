/*
 * Works out the mini-map's image size and scale from the drawing's extent, and draws the whole
 * graph into that image at reduced scale. It also maps the view's scroll, client size and zoom to
 * a rectangle in the pane where the image is shown. The image is fitted to the pane by its aspect
 * ratio, and that same fit gives the drawing-units-to-pane-pixels scale used for the visible
 * rectangle.
 */
#include "render/Minimap.h"

#include <QPainter>
#include <algorithm>

namespace render {

// Example: an extent of 1000x400 gives a 255x102 image with scale 0.255. A zero or negative side
// gives an empty size and scale 1.
MinimapFormat MinimapImageFormat(QSize extent) {
    const int w = extent.width(), h = extent.height();
    if (w <= 0 || h <= 0)
        return {};
    // A very long, thin drawing still gets one pixel across.
    if (w > h)
        return {QSize(kMinimapSide, std::max(1, static_cast<int>(255.0 * h / w))), 255.0 / w};
    return {QSize(std::max(1, static_cast<int>(255.0 * w / h)), kMinimapSide), 255.0 / h};
}

QImage MakeMinimapImage(const layout::VisualGraph& graph, const DrawingObjects& objects,
                        QSize extent, const DrawOptions& options) {
    const MinimapFormat format = MinimapImageFormat(extent);
    if (format.size.isEmpty())
        return {};
    QImage image(format.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(format.scale, format.scale);
    DrawOptions drawOptions = options;
    // The visible area is the whole extent, so nothing of the drawing is skipped.
    drawOptions.visible = QRectF(0, 0, extent.width(), extent.height());
    // Crowds of links shade grey, so the blue frame of the visible part stands out.
    drawOptions.thinLineAlpha = kMinimapLineAlpha;
    DrawGraph(painter, graph, objects, drawOptions);
    painter.end();
    return image;
}

// An image relatively wider than the pane fills the pane's width, otherwise its height. mapScale
// follows the axis that fills the pane.
MinimapPlacement PlaceMinimap(QSize imageSize, QSize pane, QSize extent, QPoint scroll,
                              QSize client, double zoom) {
    MinimapPlacement placement;
    const int iw = imageSize.width(), ih = imageSize.height();
    const int cw = pane.width(), ch = pane.height();
    if (iw <= 0 || ih <= 0 || cw <= 0 || ch <= 0 || extent.isEmpty())
        return placement;
    if (static_cast<double>(iw) / ih > static_cast<double>(cw) / ch) {
        placement.drawn = QSize(cw, static_cast<int>(static_cast<double>(cw) * ih / iw));
        placement.mapScale = static_cast<double>(cw) / extent.width();
    } else {
        placement.drawn = QSize(static_cast<int>(static_cast<double>(ch) * iw / ih), ch);
        placement.mapScale = static_cast<double>(ch) / extent.height();
    }
    // Zoom is in percent; zero or negative counts as 100.
    if (zoom <= 0)
        zoom = 100;
    const double s = placement.mapScale;
    // Device pixels divided by zoom/100 give drawing units. For example, scroll 400 at zoom 200 is
    // 200 units, which is then scaled to pane pixels.
    const double x = scroll.x() * 100.0 / zoom, y = scroll.y() * 100.0 / zoom;
    const double w = client.width() * 100.0 / zoom, h = client.height() * 100.0 / zoom;
    placement.visible = QRect(static_cast<int>(x * s), static_cast<int>(y * s),
                              static_cast<int>(w * s), static_cast<int>(h * s));
    return placement;
}

}  // namespace render
