/*
 * Draws many equal dots in one of two ways. When the transform turns or shears, it uses the
 * painter's own round points. Otherwise it renders one dot into a small image and copies it at
 * each centre in device pixels, with the transform reset inside save and restore.
 */
#include "render/DotStamps.h"

#include <QImage>
#include <QPaintDevice>
#include <QPen>
#include <cmath>

#include "render/DeviceGrid.h"

namespace render {

void StampDots(QPainter& painter, const std::vector<QPointF>& centres, QColor colour,
               double diameter) {
    const QPaintDevice* device = painter.device();
    const QTransform transform = painter.combinedTransform();
    if (!device || !DeviceGrid::Fits(transform)) {
        QPen dot(colour);  // a turned drawing: the painter's own points
        dot.setCosmetic(true);
        dot.setWidthF(diameter);
        dot.setCapStyle(Qt::RoundCap);
        painter.setPen(dot);
        painter.drawPoints(centres.data(), static_cast<int>(centres.size()));
        return;
    }
    // An even side, so that the dot's middle is a pixel corner.
    const int side = 2 * static_cast<int>(std::ceil(diameter / 2)) + 2;
    QImage stamp(side, side, QImage::Format_ARGB32_Premultiplied);
    stamp.fill(Qt::transparent);
    {
        QPainter draw(&stamp);
        draw.setRenderHint(QPainter::Antialiasing, true);
        draw.setPen(Qt::NoPen);
        draw.setBrush(colour);
        draw.drawEllipse(QPointF(side / 2.0, side / 2.0), diameter / 2, diameter / 2);
    }
    const DeviceGrid grid = DeviceGrid::Of(transform);
    const QRect bounds(-side, -side, device->width() + side, device->height() + side);
    painter.save();
    painter.resetTransform();
    for (const QPointF& centre : centres) {
        const QPointF at = grid.Map(centre);
        // The mapped point is rounded to a pixel corner, and the side is even, so side / 2 puts
        // the disc's middle on that corner exactly.
        const double x = std::round(at.x()) + grid.shiftX - side / 2;
        const double y = std::round(at.y()) + grid.shiftY - side / 2;
        // Copies that land off the device are skipped.
        if (x < bounds.left() || y < bounds.top() || x > bounds.right() || y > bounds.bottom())
            continue;
        painter.drawImage(QPoint(static_cast<int>(x), static_cast<int>(y)), stamp);
    }
    painter.restore();
}

}  // namespace render
