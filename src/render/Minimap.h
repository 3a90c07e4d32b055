#pragma once
// The mini-map's arithmetic and image: a reduced picture of the whole drawing,
// at most 255 pixels on its longer side, and where the view's visible part lies
// on it.
#include <QImage>
#include <QRect>
#include <QSize>

#include "layout/VisualGraph.h"
#include "render/DrawGraph.h"
#include "render/DrawingObjects.h"

namespace render {

inline constexpr int kMinimapSide = 255;
// Links and borders in the mini-map keep at least this share of their alpha.
inline constexpr double kMinimapLineAlpha = 0.35;

struct MinimapFormat {
    QSize size;          // of the image
    double scale = 1.0;  // image pixels per drawing unit
};

// For an extent W x H: 255 wide and (int)(255*H/W) high with scale 255/W when
// W > H, else (int)(255*W/H) wide and 255 high with scale 255/H; never less
// than one pixel either way.
MinimapFormat MinimapImageFormat(QSize extent);

// The reduced image of the whole drawing (a null image for an empty extent).
QImage MakeMinimapImage(const layout::VisualGraph& graph, const DrawingObjects& objects,
                        QSize extent, const DrawOptions& options = {});

// How the image and the visible rectangle sit in a pane.
struct MinimapPlacement {
    QSize drawn;          // the image stretched to this size at the pane's top-left
    double mapScale = 0;  // pane pixels per drawing unit
    QRect visible;        // the view's visible part, in pane pixels
};

// `imageSize` is the image's size, `pane` the pane's client size; `scroll`,
// `client` and `zoom` describe the view (scroll in device pixels).
MinimapPlacement PlaceMinimap(QSize imageSize, QSize pane, QSize extent, QPoint scroll,
                              QSize client, double zoom);

}  // namespace render
