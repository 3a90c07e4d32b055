#pragma once
// A picture of a whole big drawing at a reduced scale, drawn once after a
// layout. Frames zoomed out beyond its resolution (and the mini-map) show the
// picture instead of visiting every node, so panning and zooming far out stay
// smooth at a million nodes.
#include <QImage>
#include <QPainter>
#include <QSize>

#include "layout/VisualGraph.h"

namespace render {

struct DrawingObjects;
struct DrawOptions;

class Overview {
public:
    // The drawing of `extent` (drawing units) with `options`, at most
    // `longestSide` pixels on its longer side.
    static Overview Of(const layout::VisualGraph& graph, const DrawingObjects& objects,
                       QSize extent, const DrawOptions& options, int longestSide = 4096);

    // Device pixels per drawing unit up to which frames show the picture:
    // up to twice its own resolution (its dots are then still small).
    double Scale() const { return 2 * m_scale; }
    // Draws the picture in place under the painter's drawing transform.
    void Draw(QPainter& painter) const;
    const QImage& Image() const { return m_image; }

private:
    QImage m_image;
    double m_scale = 0;  // image pixels per drawing unit
};

}  // namespace render
