#pragma once
// The pens, brushes and fonts a style turns into. Every object comes from a
// process-wide cache keyed by its parameters, so documents and styles with the
// same settings share one object. A missing entry (null) means "not drawn":
// no fill for a transparent fill colour, no label when the label is hidden, no
// border when the border width is 0.
#include <QBrush>
#include <QFont>
#include <QPen>
#include <memory>
#include <string>

#include "style/DrawStyle.h"

namespace render {

// Alpha of every faded colour, whatever the style's alpha.
inline constexpr int kFadedAlpha = 80;

// A filled arrow head at the end of a line: `height` along the line and `width`
// across it, both in multiples of the pen width.
struct ArrowCap {
    float height = 0;
    float width = 0;
};

// A line pen; link pens carry an arrow cap at their end, box pens none.
struct PenObject {
    QPen pen;
    std::shared_ptr<const ArrowCap> arrow;
};

struct LinkObjects {
    std::shared_ptr<const PenObject> fullPen;
    std::shared_ptr<const PenObject> fadedPen;
    std::shared_ptr<const QFont> labelFont;  // null: predicate labels hidden
    std::shared_ptr<const QBrush> fullLabelBrush;
    std::shared_ptr<const QBrush> fadedLabelBrush;
};

// One kind of node (resources or literals).
struct NodeObjects {
    std::shared_ptr<const QFont> labelFont;  // null: label hidden, a marker square is drawn
    std::shared_ptr<const QBrush> fullFill;
    std::shared_ptr<const QBrush> fullText;
    std::shared_ptr<const PenObject> fullBox;
    std::shared_ptr<const QBrush> fadedFill;
    std::shared_ptr<const QBrush> fadedText;
    std::shared_ptr<const PenObject> fadedBox;
};

struct DrawingObjects {
    LinkObjects links;
    NodeObjects resources;
    NodeObjects literals;

    const NodeObjects& For(bool literal) const { return literal ? literals : resources; }
};

// All entries made afresh from `style` (through the shared caches).
DrawingObjects RebuildDrawingObjects(const style::CDrawStyle& style);

// The colour of an 0xAARRGGBB value, and its faded form (alpha replaced by 80).
QColor ColourOf(style::Argb argb);
QColor FadedColourOf(style::Argb argb);

// The cached objects for one set of parameters. Fonts fall back to the generic
// sans-serif family when the family is unknown; sizes are in pixels.
std::shared_ptr<const PenObject> SharedPen(style::Argb colour, float width, const std::string& dash,
                                           bool arrow);
std::shared_ptr<const QBrush> SharedBrush(style::Argb colour);
std::shared_ptr<const QFont> SharedFont(const std::string& family, float size, int style);
std::shared_ptr<const ArrowCap> SharedArrowCap(float height, float width);

// How many distinct objects are alive in each cache (for tests and diagnostics).
struct CacheCounts {
    size_t pens = 0;
    size_t brushes = 0;
    size_t fonts = 0;
    size_t arrowCaps = 0;
};
CacheCounts LiveCacheCounts();

}  // namespace render
