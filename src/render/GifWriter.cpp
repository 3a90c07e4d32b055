/*
 * EncodeGif turns an image into GIF bytes in memory through giflib's encoder. The image is first
 * made opaque 32-bit RGB, and its colours are reduced to a table of at most 256 entries, ranked by
 * how often they occur. giflib's write callback appends each chunk to a QByteArray, which reaches
 * the callback through the handle's UserData. The calls run in a fixed order: open, screen
 * descriptor with the global colour table, image descriptor, one EGifPutLine per row, then close.
 * Any failure returns an empty array and, when asked for, an error text.
 */
#include "render/GifWriter.h"

#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace render {
namespace {

// The write callback handed to EGifOpen, whose first argument (the QByteArray) becomes UserData.
// Returning the full length reports every byte as written.
int AppendBytes(GifFileType* gif, const GifByteType* bytes, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

QRgb Opaque(QRgb pixel) {
    // Sets alpha to 0xFF so colours that differ only in alpha share one table entry. Counting and
    // the later lookup both pass through here, so their keys always match.
    return pixel | 0xFF000000u;
}

// Squared RGB distance, with no root since it is only compared. For example, (255,0,0) against
// (250,0,0) gives 25.
int Distance(QRgb a, QRgb b) {
    const int r = qRed(a) - qRed(b), g = qGreen(a) - qGreen(b), bl = qBlue(a) - qBlue(b);
    return r * r + g * g + bl * bl;
}

// The colour table and the index of each colour of the image.
struct Palette {
    std::vector<QRgb> colours;
    std::unordered_map<QRgb, GifPixelType> index;
};

Palette MakePalette(const QImage& image) {
    std::unordered_map<QRgb, size_t> counts;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ++counts[Opaque(line[x])];
    }
    std::vector<std::pair<QRgb, size_t>> byCount(counts.begin(), counts.end());
    std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    Palette palette;
    for (const auto& [colour, count] : byCount) {
        if (palette.colours.size() < 256) {
            palette.index[colour] = static_cast<GifPixelType>(palette.colours.size());
            palette.colours.push_back(colour);
            continue;
        }
        size_t nearest = 0;
        // Starts at 1 because entry 0 is the first guess; on equal distances the lower index is
        // kept.
        for (size_t i = 1; i < 256; ++i)
            if (Distance(colour, palette.colours[i]) < Distance(colour, palette.colours[nearest]))
                nearest = i;
        palette.index[colour] = static_cast<GifPixelType>(nearest);
    }
    return palette;
}

// GIF colour tables hold a power of two entries, at least two.
int TableSize(size_t colours) {
    // Examples: 0, 1 or 2 colours give 2, 3 colours give 4, and 256 gives 256.
    int size = 2;
    while (static_cast<size_t>(size) < colours)
        size *= 2;
    return size;
}

struct GifCloser {
    // Lets each early return close the handle; the close error is ignored there.
    void operator()(GifFileType* gif) const {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

}  // namespace

QByteArray EncodeGif(const QImage& source, QString* error) {
    const auto fail = [&](int code) {
        if (error) {
            const char* text = GifErrorString(code);
            *error = QStringLiteral("GIF encoding failed: %1")
                         .arg(QString::fromUtf8(text ? text : "unknown error"));
        }
        return QByteArray();
    };
    // GIF stores width and height in 16 bits.
    if (source.isNull() || source.width() > 65535 || source.height() > 65535)
        return fail(E_GIF_ERR_DATA_TOO_BIG);
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const Palette palette = MakePalette(image);

    QByteArray bytes;
    int code = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&bytes, AppendBytes, &code));
    if (!gif)
        return fail(code);
    const int tableSize = TableSize(palette.colours.size());
    // Entries past the palette stay black and are never referenced by a pixel.
    std::vector<GifColorType> entries(static_cast<size_t>(tableSize), GifColorType{0, 0, 0});
    for (size_t i = 0; i < palette.colours.size(); ++i) {
        const QRgb c = palette.colours[i];
        entries[i] =
            GifColorType{static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                         static_cast<GifByteType>(qBlue(c))};
    }
    ColorMapObject* map = GifMakeMapObject(tableSize, entries.data());
    if (!map)
        return fail(E_GIF_ERR_NOT_ENOUGH_MEM);
    // The && skips the image descriptor when the screen descriptor fails. The colour resolution is
    // 8 bits and the background index is 0. The nullptr leaves the image without a local table, so
    // it uses the global one. The map is freed whether or not the descriptors succeeded.
    const bool described =
        EGifPutScreenDesc(gif.get(), image.width(), image.height(), 8, 0, map) == GIF_OK &&
        EGifPutImageDesc(gif.get(), 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
    GifFreeMapObject(map);
    if (!described)
        return fail(gif->Error);
    std::vector<GifPixelType> line(static_cast<size_t>(image.width()));
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[static_cast<size_t>(x)] = palette.index.at(Opaque(pixels[x]));
        if (EGifPutLine(gif.get(), line.data(), image.width()) != GIF_OK)
            return fail(gif->Error);
    }
    // Released first so the deleter cannot close the handle a second time. The bytes are complete
    // only once this close succeeds, and its error is reported.
    GifFileType* closing = gif.release();
    if (EGifCloseFile(closing, &code) != GIF_OK)
        return fail(code);
    return bytes;
}

}  // namespace render
