#include "render/Export.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <cmath>

namespace render {
namespace {

// The largest raster image drawn: QPainter's raster engine computes in 16.16
// fixed point, so a side stays below 32 768 pixels, and 2^28 pixels is 1 GiB.
constexpr double kMaxImageSide = 32767;
constexpr double kMaxImagePixels = 268435456;

QSize PixelSize(const QRectF& source, double scale) {
    return QSize(std::max(1, static_cast<int>(std::ceil(source.width() * scale))),
                 std::max(1, static_cast<int>(std::ceil(source.height() * scale))));
}

void Paint(QPainter& painter, const layout::VisualGraph& graph, const DrawingObjects& objects,
           const DrawOptions& options, const QRectF& source, double scale) {
    painter.scale(scale, scale);
    painter.translate(-source.topLeft());
    DrawOptions drawOptions = options;
    if (!drawOptions.visible)
        drawOptions.visible = source;
    DrawGraph(painter, graph, objects, drawOptions);
}

// Writes through a temporary file renamed over `path` once `write` succeeded,
// so a failed export never leaves a broken or half-written file behind.
template <typename Write>
bool SaveAtomically(const QString& path, QString* error, const QString& failure, Write write) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!write(file)) {
        if (error)
            *error = failure;
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace

QString ImageSizeProblem(const QRectF& source, double scale) {
    const double width = std::max(1.0, std::ceil(source.width() * scale));
    const double height = std::max(1.0, std::ceil(source.height() * scale));
    if (width <= kMaxImageSide && height <= kMaxImageSide && width * height <= kMaxImagePixels)
        return {};
    return QStringLiteral(
               "the image would be %1 x %2 pixels, larger than an image can be (at most %3 "
               "pixels a side and %4 pixels in all); choose a smaller size or export SVG")
        .arg(width, 0, 'f', 0)
        .arg(height, 0, 'f', 0)
        .arg(kMaxImageSide, 0, 'f', 0)
        .arg(kMaxImagePixels, 0, 'f', 0);
}

QImage RenderToImage(const layout::VisualGraph& graph, const DrawingObjects& objects,
                     const DrawOptions& options, const QRectF& source, double scale) {
    if (!ImageSizeProblem(source, scale).isEmpty())
        return {};
    QImage image(PixelSize(source, scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    Paint(painter, graph, objects, options, source, scale);
    painter.end();
    return image;
}

bool RenderToImageFile(const QString& path, const layout::VisualGraph& graph,
                       const DrawingObjects& objects, const DrawOptions& options,
                       const QRectF& source, double scale, QString* error) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    const char* format = suffix == "png"                       ? "PNG"
                         : suffix == "jpg" || suffix == "jpeg" ? "JPEG"
                         : suffix == "bmp"                     ? "BMP"
                                                               : nullptr;
    if (!format) {
        if (error)
            *error = QStringLiteral("unknown image format '%1'").arg(suffix);
        return false;
    }
    if (const QString problem = ImageSizeProblem(source, scale); !problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    QImage image = RenderToImage(graph, objects, options, source, scale);
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("there is not enough memory for the image");
        return false;
    }
    if (QByteArray(format) != "PNG")
        image = image.convertToFormat(QImage::Format_RGB32);
    return SaveAtomically(path, error, QStringLiteral("the image could not be encoded"),
                          [&](QSaveFile& file) { return image.save(&file, format); });
}

bool RenderToSvg(QIODevice& device, const layout::VisualGraph& graph, const DrawingObjects& objects,
                 const DrawOptions& options, const QRectF& source, double scale,
                 const QString& title) {
    const QSize size = PixelSize(source, scale);
    QSvgGenerator generator;
    generator.setOutputDevice(&device);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setResolution(96);
    if (!title.isEmpty())
        generator.setTitle(title);
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    Paint(painter, graph, objects, options, source, scale);
    return painter.end();
}

bool RenderToSvgFile(const QString& path, const layout::VisualGraph& graph,
                     const DrawingObjects& objects, const DrawOptions& options,
                     const QRectF& source, double scale, QString* error) {
    return SaveAtomically(
        path, error, QStringLiteral("the drawing could not be written"),
        [&](QSaveFile& file) { return RenderToSvg(file, graph, objects, options, source, scale); });
}

}  // namespace render
