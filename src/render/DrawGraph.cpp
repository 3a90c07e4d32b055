/*
 * Draws a laid-out graph with a QPainter. DrawGraph picks one of three pictures by device scale:
 * the prepared overview, dots and hairlines when zoomed far out on a large graph, or full boxes,
 * labels and links. Items come from the drawing index for the visible rectangle, widened by a
 * margin, or from a walk of the whole graph. GraphPainter batches lines, arrow heads, rectangles
 * and label bars per pen or brush, drawing links before nodes. Long loops look at
 * DrawOptions::stop every 4096 items and return early.
 */
#include "render/DrawGraph.h"

#include "render/LabelFont.h"

#include <QPaintDevice>
#include <QPainterPath>
#include <QString>
#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <vector>

#include "layout/LayoutKind.h"
#include "layout/ViewFilter.h"
#include "render/DotStamps.h"
#include "render/DrawingIndex.h"
#include "render/Hairlines.h"
#include "render/LabelFont.h"
#include "render/LabelPlacement.h"

namespace render {
namespace {

// Arrow heads smaller than this on the device are not drawn.
constexpr double kMinArrowPixels = 1.5;
// What measuring adds to the width and height of a box with a border.
constexpr double kFramedBoxMargin = 3.0;
// Side of the marker square drawn for a node whose label is hidden.
constexpr float kMarkerSize = 8.0f;

QPointF ToQt(layout::PointF p) {
    return {p.x, p.y};
}

// The square root of |det| is the geometric mean of the x and y scales, and it ignores rotation.
// Scales of 2 and 0.5 give 1.
double DeviceScale(const QPainter& painter) {
    const QTransform& t = painter.combinedTransform();
    return std::sqrt(std::abs(t.determinant()));
}

// Empty when the painter has no device; callers treat an empty rectangle as an unknown area.
QRectF DeviceRect(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    if (!device)
        return {};
    return QRectF(0, 0, device->width(), device->height());
}

// Lines and arrow heads of one pen, drawn in one go.
struct LineBatch {
    std::vector<QLineF> lines;
    std::vector<QPointF> arrows;  // three points per head
    std::vector<QPainterPath> curves;
};

// The head is a triangle with its tip at `tip`. Its length is cap.height and its width is
// cap.width, each times the pen width (taken as at least 1). Example: height 3, width 2 and pen
// width 0.5 give a head 3 long and 2 wide. A zero-length segment adds nothing.
void AddArrow(LineBatch& batch, QPointF from, QPointF tip, const ArrowCap& cap, double penWidth,
              QPointF* lineEnd) {
    const double dx = tip.x() - from.x();
    const double dy = tip.y() - from.y();
    const double length = std::hypot(dx, dy);
    if (length <= 0)
        return;
    const double ux = dx / length, uy = dy / length;
    const double w = std::max(penWidth, 1.0);
    const double along = cap.height * w;
    const double half = cap.width * w / 2;
    // The base lies back along the segment; the two other corners sit half a width either side of
    // it, along the perpendicular (-uy, ux).
    const QPointF base(tip.x() - ux * along, tip.y() - uy * along);
    batch.arrows.push_back(tip);
    batch.arrows.emplace_back(base.x() - uy * half, base.y() + ux * half);
    batch.arrows.emplace_back(base.x() + uy * half, base.y() - ux * half);
    // The line is cut back to the base only when the head is shorter than the segment, so it stops
    // under the head instead of showing through the tip.
    if (lineEnd && along < length)
        *lineEnd = base;
}

// A smooth curve through all points (cardinal spline, tension one half).
QPainterPath CurveThrough(std::span<const layout::PointF> points, QPointF* lastControl) {
    // Each segment p1 to p2 gets control points a sixth of its neighbours' chord away; the end
    // points stand in for their own missing neighbours. `points` must not be empty. With a single
    // point, no segment is made and *lastControl is left untouched.
    QPainterPath path(ToQt(points.front()));
    const size_t n = points.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        const QPointF p0 = ToQt(points[i == 0 ? 0 : i - 1]);
        const QPointF p1 = ToQt(points[i]);
        const QPointF p2 = ToQt(points[i + 1]);
        const QPointF p3 = ToQt(points[std::min(i + 2, n - 1)]);
        const QPointF c1 = p1 + (p2 - p0) / 6.0;
        const QPointF c2 = p2 - (p3 - p1) / 6.0;
        path.cubicTo(c1, c2, p2);
        *lastControl = c2;
    }
    return path;
}

// `points` must not be empty. The rectangle may have zero width or height for a straight link.
QRectF BoundsOf(std::span<const layout::PointF> points) {
    float x0 = points.front().x, x1 = x0, y0 = points.front().y, y1 = y0;
    for (const layout::PointF& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

// What one frame looks at: the shown nodes and links of the whole graph, or
// only those the drawing's index finds in the visible part.
struct FrameItems {
    std::vector<const layout::CGraphNode*> nodes;
    std::vector<IndexedLink> links;
};

// Items drawn between two looks at DrawOptions::stop.
constexpr size_t kStopCheckItems = 4096;

bool Stopped(const DrawOptions& options) {
    return options.stop && options.stop->load(std::memory_order_relaxed);
}

// With an index, the index picks the items. Without one, every shown node and link is taken
// whatever its position, and the drawing code tests visibility itself.
FrameItems ItemsOf(const layout::VisualGraph& graph, const DrawingIndex* index,
                   const QRectF& visible) {
    FrameItems items;
    if (index) {
        items.nodes = index->NodesIn(visible);
        items.links = index->LinksIn(visible);
        return items;
    }
    for (const layout::CGraphNode& node : graph) {
        if (node.hidden)
            continue;
        items.nodes.push_back(&node);
        for (const layout::CGraphLink& link : node.links)
            if (link.points.size() >= 2 && layout::IsShown(link))
                items.links.push_back({&node, &link});
    }
    return items;
}

// Edges are inclusive, so a zero-width rectangle, such as the bounds of a vertical line, still
// counts when it lies inside.
bool Touches(const QRectF& a, const QRectF& b) {
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() &&
           b.top() <= a.bottom();
}

class GraphPainter {
public:
    // `typeColours`: tint the boxes of resources whose type links are hidden
    // (null: no tints).
    GraphPainter(QPainter& painter, const DrawingObjects& objects, const DrawOptions& options,
                 const QRectF& visible, double scale, const TypeColours* typeColours)
        : m_painter(painter),
          m_objects(objects),
          m_options(options),
          m_visible(visible),
          m_scale(scale),
          m_typeColours(typeColours) {}

    void DrawLinks(const FrameItems& items);
    void DrawNodes(const FrameItems& items);

private:
    // The label's height in device pixels: a 12-pixel font at scale 0.5 gives 6, which is compared
    // with minLabelPixels.
    bool Readable(const QFont& font) const {
        return font.pixelSize() * m_scale >= m_options.minLabelPixels;
    }
    // The pen as drawn: never thinner than one device pixel, so lines and
    // borders stay visible when zoomed out (and in the mini-map).
    const QPen* DevicePen(const QPen* pen);
    void QueueLabelBar(const QBrush& text, const QRectF& box, bool literal, bool full);
    void FlushLabelBars();
    void AddLink(const layout::CGraphLink& link, bool full);
    void FlushLines(const PenObject* pen, LineBatch& batch);
    void FlushRects();
    void QueueRect(const QBrush* brush, const QPen* pen, const QRectF& rect);
    void DrawLabel(const QFont& font, const QBrush& brush, QPointF topLeft, std::string_view text);
    // A node's detail lines, one below the other under its label.
    void DrawDetails(const QFont& font, const QBrush& brush, QPointF labelAt,
                     const std::vector<std::string>& lines);
    // The translucent brush of the type colour of `node`, when its type links
    // are hidden; null otherwise.
    const QBrush* TypeBrush(const layout::CGraphNode& node);
    void FillWithTypeColour(const layout::CGraphNode& node, const QRectF& box) {
        if (const QBrush* brush = TypeBrush(node))
            m_painter.fillRect(box, *brush);
    }

    QPainter& m_painter;
    const DrawingObjects& m_objects;
    const DrawOptions& m_options;
    QRectF m_visible;
    double m_scale;
    const TypeColours* m_typeColours;
    std::map<QRgb, QBrush> m_typeBrushes;  // node-based: addresses stay put

    // Highlighted and other links, each drawn with its own pen; arrows are decided once per frame
    // in DrawLinks.
    LineBatch m_full;
    LineBatch m_faded;
    bool m_drawArrows = true;

    // The brush and pen shared by the queued m_rects, compared by address.
    const QBrush* m_rectBrush = nullptr;
    const QPen* m_rectPen = nullptr;
    std::vector<QRectF> m_rects;

    // The font and text colour last set on the painter, so that runs of labels skip setFont and
    // setPen. An invalid m_textColour forces the pen to be set again.
    const QFont* m_textFont = nullptr;
    QColor m_textColour;
    double m_textAscent = 0;

    std::map<const QPen*, QPen> m_devicePens;  // node-based: addresses stay put
    // Labels too small to read, shown as light bars: per node kind, full and faded.
    struct LabelBars {
        QBrush brush;
        std::vector<QRectF> rects;
    };
    // Indexed [literal][full].
    LabelBars m_labelBars[2][2];
};

const QPen* GraphPainter::DevicePen(const QPen* pen) {
    if (!pen || pen->isCosmetic() || pen->widthF() * m_scale >= 1.0)
        return pen;
    auto [at, made] = m_devicePens.try_emplace(pen, *pen);
    if (made) {
        QPen& thin = at->second;
        thin.setCosmetic(true);
        thin.setWidthF(1.0);
        if (m_options.thinLineAlpha < 1.0) {
            const double share = std::clamp(pen->widthF() * m_scale, m_options.thinLineAlpha, 1.0);
            QColor colour = thin.color();
            colour.setAlphaF(static_cast<float>(colour.alphaF() * share));
            thin.setColor(colour);
        }
    }
    return &at->second;
}

// Needs m_typeColours to be non-null; both callers check. Each colour and alpha pair gets one
// brush, made the first time it is asked for.
const QBrush* GraphPainter::TypeBrush(const layout::CGraphNode& node) {
    const bool typeHidden = std::any_of(
        node.links.begin(), node.links.end(),
        [](const layout::CGraphLink& link) { return link.hidden && layout::IsTypeLink(link); });
    if (!typeHidden)
        return nullptr;
    QColor colour = m_typeColours->For(node);
    // Light enough for the label to stay readable; fainter outside the selection.
    colour.setAlpha(node.selected ? 110 : 40);
    auto [at, made] = m_typeBrushes.try_emplace(colour.rgba(), colour);
    return &at->second;
}

// The bar colour is 40% of the text's alpha, taken from the first bar queued since the last flush.
// Example at scale 1: a 100 by 20 box gets a bar 96 wide and 8 high, inset by 2 and centred
// vertically.
void GraphPainter::QueueLabelBar(const QBrush& text, const QRectF& box, bool literal, bool full) {
    LabelBars& bars = m_labelBars[literal][full];
    if (bars.rects.empty()) {
        QColor colour = text.color();
        colour.setAlphaF(colour.alphaF() * 0.4f);
        bars.brush = QBrush(colour);
    }
    // A bar where the text would be, at least one device pixel high.
    const double pixel = 1.0 / std::max(m_scale, 1e-6);
    const double height = std::max(box.height() * 0.4, pixel);
    const double inset = std::min(box.width() * 0.1, 2.0);
    bars.rects.emplace_back(box.left() + inset, box.center().y() - height / 2,
                            std::max(box.width() - 2 * inset, pixel), height);
}

// Called after every box of the frame, so the bars sit on top of the fills. The lists are emptied
// for reuse.
void GraphPainter::FlushLabelBars() {
    m_painter.setPen(Qt::NoPen);
    for (auto& kind : m_labelBars) {
        for (LabelBars& bars : kind) {
            if (bars.rects.empty())
                continue;
            m_painter.setBrush(bars.brush);
            m_painter.drawRects(bars.rects.data(), static_cast<int>(bars.rects.size()));
            bars.rects.clear();
        }
    }
}

// The caller ensures at least two points. Curves are used only when curvedLinks is set and the
// link has three or more points. `cap` is null when there is no pen, the pen has no arrow, or
// arrows are too small this frame.
void GraphPainter::AddLink(const layout::CGraphLink& link, bool full) {
    const layout::LinkPoints& points = link.points;
    LineBatch& batch = full ? m_full : m_faded;
    const PenObject* pen = (full ? m_objects.links.fullPen : m_objects.links.fadedPen).get();
    const ArrowCap* cap = pen && m_drawArrows ? pen->arrow.get() : nullptr;
    const double penWidth = pen ? pen->pen.widthF() : 1.0;
    const size_t n = points.size();
    if (m_options.curvedLinks && n >= 3) {
        QPointF lastControl;
        batch.curves.push_back(CurveThrough(points, &lastControl));
        const QPointF tip = ToQt(points.back());
        // The head points along the last control point. When that point coincides with the tip,
        // the second-last point is used instead, so the direction stays defined.
        if (cap)
            AddArrow(batch, lastControl == tip ? ToQt(points[n - 2]) : lastControl, tip, *cap,
                     penWidth, nullptr);
    } else {
        // Every segment but the last goes in whole; the last one may be cut back to the arrow's
        // base.
        for (size_t i = 0; i + 2 < n; ++i)
            batch.lines.emplace_back(ToQt(points[i]), ToQt(points[i + 1]));
        const QPointF from = ToQt(points[n - 2]);
        QPointF end = ToQt(points[n - 1]);
        const QPointF tip = end;
        if (cap)
            AddArrow(batch, from, tip, *cap, penWidth, &end);
        batch.lines.emplace_back(from, end);
    }
}

// With no pen, the batch is not drawn. Batches are never cleared, since a GraphPainter draws a
// single frame.
void GraphPainter::FlushLines(const PenObject* pen, LineBatch& batch) {
    if (!pen)
        return;
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setPen(*DevicePen(&pen->pen));
    if (!batch.lines.empty())
        m_painter.drawLines(batch.lines.data(), static_cast<int>(batch.lines.size()));
    for (const QPainterPath& curve : batch.curves)
        m_painter.drawPath(curve);
    if (!batch.arrows.empty()) {
        m_painter.setPen(Qt::NoPen);
        // Heads are filled with the pen's own colour, without the thinned copy or an outline.
        m_painter.setBrush(pen->pen.color());
        for (size_t i = 0; i + 2 < batch.arrows.size(); i += 3)
            m_painter.drawConvexPolygon(&batch.arrows[i], 3);
    }
}

void GraphPainter::DrawLinks(const FrameItems& items) {
    const PenObject* fullPen = m_objects.links.fullPen.get();
    // Example: arrow height 4, pen width 1 and scale 0.3 give 1.2 device pixels, below 1.5, so no
    // heads are drawn for either batch.
    if (fullPen && fullPen->arrow) {
        const double w = std::max(fullPen->pen.widthF(), 1.0);
        m_drawArrows = fullPen->arrow->height * w * m_scale >= kMinArrowPixels;
    }
    // A link needs two points (the orthogonal layout may leave fewer): the
    // items hold only those.
    size_t seen = 0;
    for (const IndexedLink& item : items.links) {
        // Stopping here returns before any flush, so no links are drawn.
        if (++seen % kStopCheckItems == 0 && Stopped(m_options))
            return;
        // The bounds of all the points are tested, not only the ends, since a bent link can cross
        // the view with both ends outside it.
        if (!Touches(BoundsOf(item.link->points), m_visible))
            continue;
        AddLink(*item.link, IsHighlighted(*item.source, *item.link, m_options.highlightMode));
    }
    // Faded links first, so highlighted ones stay on top where they cross.
    FlushLines(m_objects.links.fadedPen.get(), m_faded);
    FlushLines(fullPen, m_full);

    const QFont* font = m_objects.links.labelFont.get();
    // Link labels are drawn only when their font is readable at this scale.
    if (!font || !Readable(*font))
        return;
    // Along their links, clear of boxes and of each other; the rest left out.
    for (const PlacedLabel& label : PlaceLinkLabels(items.nodes, items.links, *font, m_visible)) {
        const bool full = IsHighlighted(*label.source, *label.link, m_options.highlightMode);
        const QBrush* brush =
            (full ? m_objects.links.fullLabelBrush : m_objects.links.fadedLabelBrush).get();
        if (brush)
            DrawLabel(*font, *brush, label.rect.topLeft(), label.link->Label());
    }
}

void GraphPainter::QueueRect(const QBrush* brush, const QPen* pen, const QRectF& rect) {
    // Consecutive rectangles with the same brush and pen pointers share one drawRects call. A
    // change flushes the queue first, so paint order is kept.
    if (brush != m_rectBrush || pen != m_rectPen) {
        FlushRects();
        m_rectBrush = brush;
        m_rectPen = pen;
    }
    m_rects.push_back(rect);
}

void GraphPainter::FlushRects() {
    if (m_rects.empty())
        return;
    m_painter.setBrush(m_rectBrush ? *m_rectBrush : QBrush(Qt::NoBrush));
    m_painter.setPen(m_rectPen ? *m_rectPen : QPen(Qt::NoPen));
    m_painter.drawRects(m_rects.data(), static_cast<int>(m_rects.size()));
    m_rects.clear();
}

void GraphPainter::DrawLabel(const QFont& labelFont, const QBrush& brush, QPointF topLeft,
                             std::string_view label) {
    // LabelFont may pick a different font for this text; it is compared by address. The cached
    // ascent turns the top-left corner into the baseline.
    const QString text = LabelText(label);
    const QFont& font = LabelFont(labelFont, text);
    if (m_textFont != &font) {
        m_painter.setFont(font);
        m_textFont = &font;
        m_textAscent = QFontMetricsF(font).ascent();
    }
    // Rectangle flushes and box frames leave other pens set, so the pen is set again when the
    // colour differs or no pen is set.
    if (m_textColour != brush.color() || m_painter.pen().style() == Qt::NoPen) {
        m_textColour = brush.color();
        m_painter.setPen(QPen(m_textColour));
    }
    m_painter.drawText(QPointF(topLeft.x(), topLeft.y() + m_textAscent), text);
}

void GraphPainter::DrawDetails(const QFont& font, const QBrush& brush, QPointF labelAt,
                               const std::vector<std::string>& lines) {
    const double lineHeight = QFontMetricsF(font).height();
    // Line i is placed i + 1 line heights down, so the first detail sits directly under the label.
    for (size_t i = 0; i < lines.size(); ++i)
        DrawLabel(font, brush, labelAt + QPointF(0, lineHeight * static_cast<double>(i + 1)),
                  lines[i]);
}

void GraphPainter::DrawNodes(const FrameItems& items) {
    // Indexed by IsLiteral(): [0] resources, [1] literals.
    const bool readable[2] = {
        m_objects.resources.labelFont && Readable(*m_objects.resources.labelFont),
        m_objects.literals.labelFont && Readable(*m_objects.literals.labelFont)};
    size_t seen = 0;
    for (const layout::CGraphNode* shown : items.nodes) {
        // Breaking still lets the queued rectangles and bars be drawn below.
        if (++seen % kStopCheckItems == 0 && Stopped(m_options))
            break;
        const layout::CGraphNode& node = *shown;
        const QRectF box(node.left, node.top, node.width, node.height);
        const bool literal = node.IsLiteral();
        const NodeObjects& kind = m_objects.For(literal);
        const bool full = node.selected;
        const QBrush* text = (full ? kind.fullText : kind.fadedText).get();
        // Without a label font, the node is drawn as a centred square in its text colour, with no
        // outline. The marker, not the box, is what must touch the view.
        if (!kind.labelFont) {
            const QRectF marker(node.left + node.width / 2 - kMarkerSize / 2,
                                node.top + node.height / 2 - kMarkerSize / 2, kMarkerSize,
                                kMarkerSize);
            if (text && Touches(marker, m_visible))
                QueueRect(text, nullptr, marker);
            continue;
        }
        if (!Touches(box, m_visible))
            continue;
        const QBrush* fill = (full ? kind.fullFill : kind.fadedFill).get();
        const PenObject* boxPen = (full ? kind.fullBox : kind.fadedBox).get();
        const QPen* pen = DevicePen(boxPen ? &boxPen->pen : nullptr);
        // An unreadable, uncoloured or empty label makes the box, tint and bar all go into
        // batches, with no text drawn.
        if (!readable[literal] || !text || node.Label().empty()) {
            if (fill || pen)
                QueueRect(fill, pen, box);
            if (const QBrush* tint = m_typeColours && !literal ? TypeBrush(node) : nullptr)
                QueueRect(tint, nullptr, box);
            if (text && !node.Label().empty())
                QueueLabelBar(*text, box, literal, full);
            continue;
        }
        // Rectangles queued so far must be drawn before this fill, or they would cover it.
        FlushRects();
        if (fill)
            m_painter.fillRect(box, *fill);
        if (m_typeColours && !literal)
            FillWithTypeColour(node, box);
        // Framed boxes are a little taller than their text: the text sits in the middle.
        const double below = pen ? kFramedBoxMargin / 2 : 0.0;
        const QPointF textAt(box.left() + LabelPadding(*kind.labelFont) + node.ExtraSize(),
                             box.top() + below + node.ExtraSize());
        DrawLabel(*kind.labelFont, *text, textAt, node.Label());
        if (!node.Details().empty())
            DrawDetails(*kind.labelFont, *text, textAt, node.Details());
        if (node.IsMore()) {
            // A "N more" node stands for statements not drawn yet: a dashed
            // frame in the text's colour tells it from a resource.
            QPen dashed(pen ? pen->color() : text->color(), pen ? pen->widthF() : 0.0,
                        Qt::DashLine);
            dashed.setCosmetic(pen ? pen->isCosmetic() : true);
            m_painter.setBrush(Qt::NoBrush);
            m_painter.setPen(dashed);
            m_painter.drawRect(box);
            m_textColour = QColor();
        } else if (pen) {
            m_painter.setBrush(Qt::NoBrush);
            m_painter.setPen(*pen);
            m_painter.drawRect(box);
            m_textColour = QColor();  // the text pen must be set again
        }
    }
    FlushRects();
    FlushLabelBars();
}

// Calls `take` for each link of `items`, or with no items for each shown
// link of the whole graph (a whole picture: no list of a million links made).
template <class Take>
void ForEachLink(const layout::VisualGraph& graph, const FrameItems* items, Take&& take) {
    // Applies the same filter as ItemsOf when there is no index.
    if (items) {
        for (const IndexedLink& item : items->links)
            take(*item.link);
        return;
    }
    for (const layout::CGraphNode& node : graph) {
        if (node.hidden)
            continue;
        for (const layout::CGraphLink& link : node.links)
            if (link.points.size() >= 2 && layout::IsShown(link))
                take(link);
    }
}

template <class Take>
void ForEachNode(const layout::VisualGraph& graph, const FrameItems* items, Take&& take) {
    if (items) {
        for (const layout::CGraphNode* node : items->nodes)
            take(*node);
        return;
    }
    for (const layout::CGraphNode& node : graph)
        if (!node.hidden)
            take(node);
}

// The zoomed-out picture: links as translucent hairlines, so that crowds
// shade instead of blackening, then one dot per node in its type's colour.
// `items` null: the whole graph.
void DrawDots(QPainter& painter, const layout::VisualGraph& graph, const FrameItems* items,
              const DrawOptions& options, const QRectF& visible) {
    // Type colours come from the options, or are worked out once for this picture.
    std::optional<TypeColours> own;
    const TypeColours* colours = options.typeColours;
    if (!colours)
        colours = &own.emplace(TypeColours::Of(graph));
    {
        // Counted per pixel: a million links far out cost seconds, not
        // minutes, and a line comes out the same wherever the frame is cut
        // (frames of dots are put together from tiles).
        HairlineCounter hairlines(painter);
        size_t seen = 0;
        bool stopped = false;
        ForEachLink(graph, items, [&](const layout::CGraphLink& link) {
            // Once stopped is set, the remaining links are skipped and the hairlines are never
            // painted.
            if (stopped || (++seen % kStopCheckItems == 0 && (stopped = Stopped(options))))
                return;
            const QLineF line(ToQt(link.points.front()), ToQt(link.points.back()));
            if (Touches(QRectF(line.p1(), line.p2()).normalized(), visible))
                hairlines.Add(line);
        });
        if (stopped)
            return;
        hairlines.Paint(QColor(70, 70, 70, 70));
    }

    // Per colour and size, so each batch is one stamp.
    std::map<std::pair<QRgb, bool>, std::vector<QPointF>> dots;
    // Only centres inside the visible rectangle get a dot.
    ForEachNode(graph, items, [&](const layout::CGraphNode& node) {
        const QPointF centre(node.left + node.width / 2, node.top + node.height / 2);
        if (!visible.contains(centre))
            return;
        QColor colour = colours->For(node);
        if (!node.selected)
            colour.setAlpha(kFadedAlpha);
        // Keyed by colour and kind: literals get 3-pixel dots and resources 6-pixel dots.
        // Unselected nodes are faded to kFadedAlpha.
        dots[{colour.rgba(), node.IsLiteral()}].push_back(centre);
    });
    for (const auto& [key, points] : dots) {
        if (Stopped(options))
            return;
        StampDots(painter, points, QColor::fromRgba(key.first), key.second ? 3.0 : 6.0);
    }
}

}  // namespace

bool HasHiddenTypeLinks(const layout::VisualGraph& graph) {
    // Looks at the links of every node, hidden nodes included.
    for (const layout::CGraphNode& node : graph)
        for (const layout::CGraphLink& link : node.links)
            if (link.hidden && layout::IsTypeLink(link))
                return true;
    return false;
}

QString LabelText(std::string_view label) {
    // Text without these characters is returned as decoded. Otherwise "\r\n" first becomes one
    // space, so "a\r\nb" gives "a b" and not two spaces.
    QString text = QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
    if (label.find_first_of("\r\n\t\v\f") == std::string_view::npos)
        return text;
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u == '\r' || u == '\n' || u == '\t' || u == '\v' || u == '\f')
            c = QLatin1Char(' ');
    }
    return text;
}

double LabelPadding(const QFont& font) {
    // The pixel size when it is set, otherwise the point size; a sixth of it, and never negative.
    // A 12-pixel font gives 2.
    const double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    return std::max(0.0, size) / 6.0;
}

bool CurvedLinksFor(layout::LayoutKind layoutKind) {
    // Only the hierarchical layout draws curves.
    return layoutKind == layout::kHierarchical;
}

bool IsHighlighted(const layout::CGraphNode& source, const layout::CGraphLink& link,
                   int highlightMode) {
    const bool target = link.target && link.target->selected;
    switch (highlightMode) {
        case kInEdges:
            return target;
        case kInOutEdges:
            return source.selected || target;
        default:
            return source.selected;
    }
}

bool DrawsDots(const layout::VisualGraph& graph, const DrawOptions& options, double scale) {
    // The overview takes precedence. Otherwise dots are drawn only when the scale is below
    // dotsBelowScale and the node count is strictly above dotsAboveNodes.
    if (options.overview && scale <= options.overview->Scale())
        return false;
    return scale < options.dotsBelowScale && graph.size() > options.dotsAboveNodes;
}

void DrawGraph(QPainter& painter, const layout::VisualGraph& graph, const DrawingObjects& objects,
               const DrawOptions& options) {
    // Every return below restores this save, so the caller's painter state is unchanged.
    painter.save();
    const bool fast =
        options.quality == DrawOptions::Quality::Fast ||
        (options.quality == DrawOptions::Quality::Automatic && graph.size() > kFastRenderingNodes);
    painter.setRenderHint(QPainter::Antialiasing, !fast);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !fast);

    const QRectF device = DeviceRect(painter);
    // The device is filled white in device coordinates, with clipping off, whatever the transform.
    if (options.clear && !device.isEmpty()) {
        painter.save();
        painter.resetTransform();
        painter.setClipping(false);
        painter.fillRect(device, Qt::white);
        painter.restore();
    }
    QRectF visible;
    if (options.visible) {
        visible = *options.visible;
    } else {
        // If the transform cannot be inverted or the device is unknown, the visible area becomes a
        // huge rectangle, so nothing is culled.
        bool invertible = false;
        const QTransform inverse = painter.combinedTransform().inverted(&invertible);
        visible = invertible && !device.isEmpty() ? inverse.mapRect(device)
                                                  : QRectF(-1e9, -1e9, 2e9, 2e9);
    }
    const double scale = DeviceScale(painter);
    // Pens and arrow heads reach a little beyond the points they join.
    const double margin = 16.0 / std::max(scale, 1e-6) + 16.0;
    visible.adjust(-margin, -margin, margin, margin);

    if (options.overview && scale <= options.overview->Scale()) {
        options.overview->Draw(painter);
        painter.restore();
        return;
    }
    if (DrawsDots(graph, options, scale)) {
        // Without an index (the overview picture) the graph is walked as it is.
        std::optional<FrameItems> items;
        if (options.index)
            items = ItemsOf(graph, options.index, visible);
        DrawDots(painter, graph, items ? &*items : nullptr, options, visible);
        painter.restore();
        return;
    }
    const FrameItems items = ItemsOf(graph, options.index, visible);
    // With the type links hidden, the boxes show their type as a tint.
    std::optional<TypeColours> own;
    const TypeColours* tints = nullptr;
    // Tints are computed only when some type link is hidden.
    if (options.index ? options.index->HasHiddenTypeLinks() : HasHiddenTypeLinks(graph))
        tints = options.typeColours ? options.typeColours : &own.emplace(TypeColours::Of(graph));
    GraphPainter drawer(painter, objects, options, visible, scale, tints);
    // Links go first, so boxes cover link ends.
    drawer.DrawLinks(items);
    drawer.DrawNodes(items);
    painter.restore();
}

}  // namespace render
