#pragma once
// Round dots of one colour and size, as a drawing zoomed far out shows its
// nodes: one small anti-aliased picture of the dot, stamped at each centre's
// nearest pixel corner. A painter's round point costs a stroke each; a stamp
// is a copy of a few dozen pixels, and lands on the same pixels in a frame
// and in each tile of it.
#include <QColor>
#include <QPainter>
#include <QPointF>
#include <vector>

namespace render {

// Dots of `diameter` device pixels at `centres` (in the painter's drawing units).
void StampDots(QPainter& painter, const std::vector<QPointF>& centres, QColor colour,
               double diameter);

}  // namespace render
