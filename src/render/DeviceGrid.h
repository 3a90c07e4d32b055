#pragma once
// Where drawing units land on a painter's device of whole pixels: a scale,
// then a shift split into whole pixels and the rest. Whatever is placed
// through it lands on the same pixels of a picture wherever the device's
// corner lies on it (a tile, or a whole frame), since only the whole-pixel
// part of the shift differs between them.
#include <QPointF>
#include <QTransform>
#include <cmath>

namespace render {

struct DeviceGrid {
    double scaleX = 1, scaleY = 1, restX = 0, restY = 0;
    int shiftX = 0, shiftY = 0;

    // False for a transform that turns or shears (the painter then draws itself).
    static bool Fits(const QTransform& t) { return t.type() <= QTransform::TxScale; }
    static DeviceGrid Of(const QTransform& t) {
        const double shiftX = std::floor(t.dx()), shiftY = std::floor(t.dy());
        return {t.m11(),
                t.m22(),
                t.dx() - shiftX,
                t.dy() - shiftY,
                static_cast<int>(shiftX),
                static_cast<int>(shiftY)};
    }
    // A point without the whole-pixel shift.
    QPointF Map(QPointF p) const { return {p.x() * scaleX + restX, p.y() * scaleY + restY}; }
};

}  // namespace render
