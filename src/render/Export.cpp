/*
 * Renders a graph off screen and saves the result. On the raster path, ImageSizeProblem checks the
 * pixel size, and RenderToImage fills a white image and calls Paint, which maps `source` onto the
 * image and draws through DrawGraph. SaveImageFile then encodes the whole image in memory and
 * hands the bytes to SaveAtomically, which writes them through a QSaveFile. On the SVG path,
 * RenderToSvg draws into an in-memory buffer through QSvgGenerator, mends bytes XML cannot hold
 * with WellFormedSvg and writes to the device. RenderToSvgFile runs RenderToSvg inside
 * SaveAtomically. RenderWindowImage rebuilds a window's own transform instead of using `source`.
 */
#include "render/Export.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <cmath>
#include <string>

#include "catalog/XmlText.h"
#include "render/GifWriter.h"

namespace render {
namespace {

// The largest raster image drawn: QPainter's raster engine computes in 16.16
// fixed point, so a side stays below 32 768 pixels, and 2^28 pixels is 1 GiB.
constexpr double kMaxImageSide = 32767;
constexpr double kMaxImagePixels = 268435456;

// Rounds up so a partial pixel is still covered, with a minimum side of 1: a width of 100.2 at
// scale 2 is 200.4, which gives 201, and an empty source gives 1.
QSize PixelSize(const QRectF& source, double scale) {
    return QSize(std::max(1, static_cast<int>(std::ceil(source.width() * scale))),
                 std::max(1, static_cast<int>(std::ceil(source.height() * scale))));
}

// Scaling first and then translating puts the translation in drawing units, so source's top-left
// lands on device pixel (0, 0). A `visible` the caller set is kept; otherwise `source` is passed
// as the visible part.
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
    // Each failure sets `error` only when it is non-null: open and commit report the file's own
    // message, and a failed `write` reports the caller's `failure` text.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!write(file)) {
        if (error)
            *error = failure;
        // Cancelling makes the later commit impossible, so the target file is left as it was.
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

// The sizes are computed in doubles, so a huge product cannot overflow. For example, 20000 x 20000
// passes the side limit but is 4e8 pixels, above 2^28, so it is rejected; 40000 x 10 fails on its
// side. The size is rounded up with a minimum of 1, as in PixelSize.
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

// The size check is repeated here, so a direct caller gets a null image instead of an oversized
// allocation. If the allocation itself fails, QImage is null, and RenderToImageFile reports that
// as lack of memory.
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

// No size limit is checked here, so the image is size * factor pixels as asked.
QImage RenderWindowImage(const layout::VisualGraph& graph, const DrawingObjects& objects,
                         const DrawOptions& options, QSize size, QPoint origin, double zoom,
                         int factor) {
    QImage image(size * factor, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The window's own transform (translate by the origin, then zoom), under the factor.
    painter.scale(factor, factor);
    painter.translate(-origin);
    painter.scale(zoom / 100.0, zoom / 100.0);
    DrawOptions drawOptions = options;
    // The visible part is converted back to drawing units: origin (200, 100) and size 800 x 600 at
    // zoom 200 give (100, 50) with size 400 x 300.
    drawOptions.visible = QRectF(QPointF(origin) * 100.0 / zoom, QSizeF(size) * 100.0 / zoom);
    DrawGraph(painter, graph, objects, drawOptions);
    painter.end();
    return image;
}

std::optional<ImageFormat> ImageFormatOfPath(const QString& path) {
    // QFileInfo::suffix takes the text after the last dot, so "map.tar.PNG" gives "png", and a
    // name without a dot gives no format.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "png")
        return ImageFormat::Png;
    if (suffix == "jpg" || suffix == "jpeg")
        return ImageFormat::Jpeg;
    if (suffix == "gif")
        return ImageFormat::Gif;
    if (suffix == "bmp")
        return ImageFormat::Bmp;
    return std::nullopt;
}

bool SaveImageFile(const QString& path, const QImage& image, ImageFormat format, int jpegQuality,
                   QString* error) {
    // The image is encoded fully into memory before any file is opened, so an encoding failure
    // never touches `path`. For GIF, an empty result is taken as failure, and `error` is handed to
    // EncodeGif.
    QByteArray bytes;
    if (format == ImageFormat::Gif) {
        bytes = EncodeGif(image, error);
        if (bytes.isEmpty())
            return false;
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        const char* name = format == ImageFormat::Png    ? "PNG"
                           : format == ImageFormat::Jpeg ? "JPEG"
                                                         : "BMP";
        // JPEG and BMP have no alpha channel: the picture is opaque anyway.
        const QImage opaque =
            format == ImageFormat::Png ? image : image.convertToFormat(QImage::Format_RGB32);
        // The quality applies only to JPEG; -1 asks the other encoders for their defaults.
        if (!opaque.save(&buffer, name, format == ImageFormat::Jpeg ? jpegQuality : -1)) {
            if (error)
                *error = QStringLiteral("the image could not be encoded");
            return false;
        }
    }
    // A short write counts as failure, because the count must equal the whole byte array.
    return SaveAtomically(path, error, QStringLiteral("the file could not be written"),
                          [&](QSaveFile& file) { return file.write(bytes) == bytes.size(); });
}

// The checks run in order (suffix, then size, then rendering), and each has its own message. JPEG
// is written at the encoder's default quality.
bool RenderToImageFile(const QString& path, const layout::VisualGraph& graph,
                       const DrawingObjects& objects, const DrawOptions& options,
                       const QRectF& source, double scale, QString* error) {
    const std::optional<ImageFormat> format = ImageFormatOfPath(path);
    if (!format) {
        if (error)
            *error = QStringLiteral("unknown image format '%1'").arg(QFileInfo(path).suffix());
        return false;
    }
    if (const QString problem = ImageSizeProblem(source, scale); !problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    const QImage image = RenderToImage(graph, objects, options, source, scale);
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("there is not enough memory for the image");
        return false;
    }
    return SaveImageFile(path, image, *format, -1, error);
}

namespace {

// The generator writes label text as it is, and a literal may hold characters
// XML cannot (U+0000, a bell, an escape): each becomes U+FFFD, so the reader
// sees where one stood and the file stays well-formed. The generator's own
// markup never holds such bytes, so mending the whole output touches text only.
QByteArray WellFormedSvg(const QByteArray& svg) {
    std::string mended;
    mended.reserve(static_cast<size_t>(svg.size()));
    for (const char c : svg) {
        const auto byte = static_cast<unsigned char>(c);
        // Tab, LF and CR are kept because XML allows them; each other byte below 0x20, such as a
        // bell (0x07), becomes the three-byte UTF-8 form of U+FFFD. Bytes from 0x20 up, including
        // multi-byte UTF-8 sequences, pass through unchanged.
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
            mended += "\xEF\xBF\xBD";
        else
            mended += c;
    }
    // What else XML cannot hold (bytes that are not UTF-8, U+FFFE, U+FFFF).
    const std::string safe = catalog::XmlSafe(mended);
    return QByteArray(safe.data(), static_cast<qsizetype>(safe.size()));
}

}  // namespace

// Drawing goes into a memory buffer rather than straight to `device`, because the mending needs
// the whole output. Size and viewBox are the same pixel rectangle, so one SVG unit is one pixel.
// If the painter fails to begin or end, false is returned before anything reaches `device`.
bool RenderToSvg(QIODevice& device, const layout::VisualGraph& graph, const DrawingObjects& objects,
                 const DrawOptions& options, const QRectF& source, double scale,
                 const QString& title) {
    const QSize size = PixelSize(source, scale);
    QBuffer drawn;
    drawn.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&drawn);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setResolution(96);
    if (!title.isEmpty())
        generator.setTitle(title);
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    Paint(painter, graph, objects, options, source, scale);
    if (!painter.end())
        return false;
    const QByteArray svg = WellFormedSvg(drawn.data());
    return device.write(svg) == svg.size();
}

bool RenderToSvgFile(const QString& path, const layout::VisualGraph& graph,
                     const DrawingObjects& objects, const DrawOptions& options,
                     const QRectF& source, double scale, QString* error) {
    // Here `device` is the QSaveFile. A false result cancels the save and reports the fixed
    // message, because RenderToSvg gives no reason of its own.
    return SaveAtomically(
        path, error, QStringLiteral("the drawing could not be written"),
        [&](QSaveFile& file) { return RenderToSvg(file, graph, objects, options, source, scale); });
}

}  // namespace render
