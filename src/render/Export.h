#pragma once
// Off-screen drawing of a graph: a raster image or an SVG document of any part
// of the drawing at any scale, through the same DrawGraph as the screen.
#include <QIODevice>
#include <QImage>
#include <QRectF>
#include <QString>

#include "layout/VisualGraph.h"
#include "render/DrawGraph.h"
#include "render/DrawingObjects.h"

namespace render {

// Empty when `source` at `scale` makes an image that can be drawn; else why
// not, with its size in pixels (the raster engine draws at most 32 767
// pixels a side and 2^28 pixels in all).
QString ImageSizeProblem(const QRectF& source, double scale);

// `source` (drawing units) drawn at `scale` device pixels per unit into an
// image of ceil(source size * scale) pixels, cleared to opaque white; a null
// image when ImageSizeProblem names one or memory runs out.
QImage RenderToImage(const layout::VisualGraph& graph, const DrawingObjects& objects,
                     const DrawOptions& options, const QRectF& source, double scale = 1.0);

// Writes the image to `path` in the format its suffix names (png, jpg, jpeg, bmp)
// through a temporary file renamed into place. On failure `error` says why.
bool RenderToImageFile(const QString& path, const layout::VisualGraph& graph,
                       const DrawingObjects& objects, const DrawOptions& options,
                       const QRectF& source, double scale, QString* error);

// The same as an SVG document at 96 dpi. False when the device cannot be written.
bool RenderToSvg(QIODevice& device, const layout::VisualGraph& graph, const DrawingObjects& objects,
                 const DrawOptions& options, const QRectF& source, double scale = 1.0,
                 const QString& title = {});

// Writes the SVG to `path` through a temporary file renamed into place, so a
// failed write never leaves a half-written file. On failure `error` says why.
bool RenderToSvgFile(const QString& path, const layout::VisualGraph& graph,
                     const DrawingObjects& objects, const DrawOptions& options,
                     const QRectF& source, double scale, QString* error);

}  // namespace render
