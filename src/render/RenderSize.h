#pragma once
// How much of a drawing a headless render writes, and at what scale: the
// whole drawing at real size, shrunk to fit a size cap when it is larger, or
// fitted into the size or at the scale the command line asks for.
#include <QRectF>
#include <QSizeF>

namespace render {

// Without a size or a scale, the image is at most this many pixels each way.
inline constexpr int kMaxRenderPixels = 4096;

struct RenderFrame {
    QRectF source;       // the part of the drawing to draw, in drawing units
    double scale = 1.0;  // device pixels per drawing unit
};

// `extent` is the drawing's size in drawing units. With `fitInto` (pixels,
// both positive) the whole drawing is scaled to fit and centred in it; else
// with `scale` > 0 the whole drawing at that scale; else real size, scaled
// down so that neither side exceeds kMaxRenderPixels.
RenderFrame RenderFrameFor(QSizeF extent, QSizeF fitInto, double scale);

}  // namespace render
