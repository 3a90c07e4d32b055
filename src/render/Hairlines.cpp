#include "render/Hairlines.h"

#include <QImage>
#include <QPaintDevice>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/DeviceGrid.h"

namespace render {
namespace {

constexpr size_t kStopCheckLines = 4096;
// Rows turned into colour at a time.
constexpr int kBandRows = 256;

bool Stopped(const std::atomic<bool>* stop) {
    return stop && stop->load(std::memory_order_relaxed);
}

// How many lines cross each device pixel, up to 255 (by then the colour
// covers what lies below).
struct Counts {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> cells;

    void Add(int x, int y) {
        uint8_t& cell = cells[static_cast<size_t>(y) * static_cast<size_t>(width) + x];
        if (cell < 255)
            ++cell;
    }
};

// One pixel per column (or row, for a steep line) between the ends: the one
// where the line passes the column's middle.
void CountLine(Counts& counts, const DeviceGrid& m, QPointF a, QPointF b) {
    const bool steep = std::abs(b.y() - a.y()) > std::abs(b.x() - a.x());
    if (steep) {  // walk the rows instead: swap the axes
        a = QPointF(a.y(), a.x());
        b = QPointF(b.y(), b.x());
    }
    if (b.x() < a.x())
        std::swap(a, b);
    const int along = steep ? counts.height : counts.width;
    const int across = steep ? counts.width : counts.height;
    const int shiftAlong = steep ? m.shiftY : m.shiftX;
    const int shiftAcross = steep ? m.shiftX : m.shiftY;
    const double first = std::max(std::floor(a.x()), static_cast<double>(-shiftAlong));
    const double last = std::min(std::floor(b.x()), static_cast<double>(along - 1 - shiftAlong));
    const double run = b.x() - a.x();
    const double slope = run > 0 ? (b.y() - a.y()) / run : 0.0;
    const double low = std::min(a.y(), b.y()), high = std::max(a.y(), b.y());
    for (double c = first; c <= last; c += 1) {
        // At the column's middle, within the ends; no division per pixel.
        const double y = std::clamp(a.y() + (c + 0.5 - a.x()) * slope, low, high);
        const double r = std::floor(y) + shiftAcross;
        if (r < 0 || r >= across)
            continue;
        const int i = static_cast<int>(c) + shiftAlong, j = static_cast<int>(r);
        if (steep)
            counts.Add(j, i);
        else
            counts.Add(i, j);
    }
}

// The counted lines in colour, band by band, over what the device holds.
void Paint(QPainter& painter, const Counts& counts, QColor colour) {
    // What is left of the background under n lines, in 1/65536.
    uint32_t keep[256];
    const double alpha = colour.alphaF();
    for (int n = 0; n < 256; ++n)
        keep[n] = static_cast<uint32_t>(std::lround(std::pow(1.0 - alpha, n) * 65536.0));
    painter.save();
    painter.resetTransform();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (int top = 0; top < counts.height; top += kBandRows) {
        const int rows = std::min(kBandRows, counts.height - top);
        QImage band(counts.width, rows, QImage::Format_ARGB32_Premultiplied);
        band.fill(Qt::transparent);
        bool any = false;
        for (int y = 0; y < rows; ++y) {
            const uint8_t* cells = &counts.cells[static_cast<size_t>(top + y) * counts.width];
            auto* line = reinterpret_cast<QRgb*>(band.scanLine(y));
            for (int x = 0; x < counts.width; ++x) {
                if (!cells[x])
                    continue;
                const uint32_t cover = 65536 - keep[cells[x]];  // the colour's share
                auto part = [cover](int channel) {
                    return static_cast<int>((static_cast<uint32_t>(channel) * cover + 32768) >> 16);
                };
                line[x] =
                    qRgba(part(colour.red()), part(colour.green()), part(colour.blue()), part(255));
                any = true;
            }
        }
        if (any)
            painter.drawImage(0, top, band);
    }
    painter.restore();
}

}  // namespace

// Counted on the device's pixels; a turned drawing (no pixel grid to count
// on) keeps its lines for the painter to draw.
struct HairlineCounter::State {
    QPainter& painter;
    bool counting = false;
    Counts counts;
    DeviceGrid mapping;
    std::vector<QLineF> lines;
};

HairlineCounter::HairlineCounter(QPainter& painter)
    : m_state(std::make_unique<State>(State{painter, false, {}, {}, {}})) {
    const QPaintDevice* device = painter.device();
    const QTransform transform = painter.combinedTransform();
    if (!device || !DeviceGrid::Fits(transform))
        return;
    Counts& counts = m_state->counts;
    counts.width = std::max(0, device->width());
    counts.height = std::max(0, device->height());
    counts.cells.assign(static_cast<size_t>(counts.width) * counts.height, 0);
    m_state->mapping = DeviceGrid::Of(transform);
    m_state->counting = true;
}

HairlineCounter::~HairlineCounter() = default;

void HairlineCounter::Add(const QLineF& line) {
    State& s = *m_state;
    if (!s.counting) {
        s.lines.push_back(line);
        return;
    }
    if (s.counts.width > 0 && s.counts.height > 0)
        CountLine(s.counts, s.mapping, s.mapping.Map(line.p1()), s.mapping.Map(line.p2()));
}

void HairlineCounter::Paint(QColor colour) {
    State& s = *m_state;
    if (s.counting) {
        if (s.counts.width > 0 && s.counts.height > 0)
            render::Paint(s.painter, s.counts, colour);
        return;
    }
    QPen pen(colour);  // a turned drawing: the painter's own lines
    pen.setCosmetic(true);
    pen.setWidthF(1.0);
    s.painter.setPen(pen);
    s.painter.drawLines(s.lines.data(), static_cast<int>(s.lines.size()));
}

void DrawHairlines(QPainter& painter, const std::vector<QLineF>& lines, QColor colour,
                   const std::atomic<bool>* stop) {
    HairlineCounter counter(painter);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i % kStopCheckLines == 0 && Stopped(stop))
            return;
        counter.Add(lines[i]);
    }
    counter.Paint(colour);
}

}  // namespace render
