#include "render/RenderSize.h"

#include <algorithm>

namespace render {

RenderFrame RenderFrameFor(QSizeF extent, QSizeF fitInto, double scale) {
    RenderFrame frame;
    const double w = std::max(extent.width(), 1.0), h = std::max(extent.height(), 1.0);
    frame.source = QRectF(0, 0, w, h);
    if (fitInto.width() > 0 && fitInto.height() > 0) {
        frame.scale = std::min(fitInto.width() / w, fitInto.height() / h);
        // The image is exactly fitInto: the spare room is split on both sides.
        // A hair less than its size, so that rounding up never adds a pixel.
        const double sourceWidth = fitInto.width() / frame.scale;
        const double sourceHeight = fitInto.height() / frame.scale;
        frame.source = QRectF((w - sourceWidth) / 2, (h - sourceHeight) / 2, sourceWidth * 0.999999,
                              sourceHeight * 0.999999);
        return frame;
    }
    if (scale > 0) {
        frame.scale = scale;
        return frame;
    }
    frame.scale = std::min({1.0, kMaxRenderPixels / w, kMaxRenderPixels / h});
    if (frame.scale < 1.0)
        frame.scale *= 1 - 1e-9;  // so that rounding up stays within the cap
    return frame;
}

}  // namespace render
