#pragma once
// Off-screen drawing of a graph: a raster image or an SVG document of any part
// of the drawing at any scale, through the same DrawGraph as the screen.
#include <QIODevice>
#include <QImage>
#include <QRectF>
#include <QString>
#include <optional>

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

// What a drawing window shows, as the window paints it: `size` window pixels
// whose top-left corner lies at `origin` on the drawing zoomed to `zoom`
// percent (device pixels), all of it `factor` times larger (2: an image twice
// the window's width and height). The rest is opaque white.
QImage RenderWindowImage(const layout::VisualGraph& graph, const DrawingObjects& objects,
                         const DrawOptions& options, QSize size, QPoint origin, double zoom,
                         int factor = 1);

enum class ImageFormat { Png, Jpeg, Gif, Bmp };

// The format a file name's suffix names (png, jpg, jpeg, gif, bmp; any case).
std::optional<ImageFormat> ImageFormatOfPath(const QString& path);

// Encodes `image` in `format` and writes it to `path` through a temporary file
// renamed into place, so a failure leaves no file and an earlier file intact.
// `jpegQuality` 0 to 100, or -1 for the encoder's default. On failure `error` says why.
bool SaveImageFile(const QString& path, const QImage& image, ImageFormat format, int jpegQuality,
                   QString* error);

// Writes the image to `path` in the format its suffix names (png, jpg, jpeg, gif,
// bmp) through a temporary file renamed into place. On failure `error` says why.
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
