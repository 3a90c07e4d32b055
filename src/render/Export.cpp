#include "render/Export.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <cmath>

namespace render {
namespace {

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

QImage RenderToImage(const layout::VisualGraph& graph, const DrawingObjects& objects,
                     const DrawOptions& options, const QRectF& source, double scale) {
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
    QImage image = RenderToImage(graph, objects, options, source, scale);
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
