/*
 * Turns a draw style into shared pens, brushes, fonts and arrow caps. There is one function-local
 * static SharedCache per object kind, and each public Shared* function asks its cache for a
 * shared_ptr keyed by the parameters, passing a factory that builds the object from that key.
 * SharedPen in turn calls SharedArrowCap, so a link pen also fills the cap cache.
 * RebuildDrawingObjects fills the link, resource and literal slots through these calls and leaves
 * a slot null when nothing of that kind is drawn. LiveCacheCounts reads each cache's LiveCount.
 */
#include "render/DrawingObjects.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "render/SharedCache.h"

namespace render {
namespace {

using PenKey = std::tuple<style::Argb, float, std::string, bool>;
using FontKey = std::tuple<std::string, float, int>;
using CapKey = std::pair<float, float>;

// A function-local static is built on first use, which sidesteps static initialisation order
// across files, and C++11 makes that first construction thread-safe.
SharedCache<PenKey, PenObject>& PenCache() {
    static SharedCache<PenKey, PenObject> cache;
    return cache;
}
SharedCache<style::Argb, QBrush>& BrushCache() {
    static SharedCache<style::Argb, QBrush> cache;
    return cache;
}
SharedCache<FontKey, QFont>& FontCache() {
    static SharedCache<FontKey, QFont> cache;
    return cache;
}
SharedCache<CapKey, ArrowCap>& CapCache() {
    static SharedCache<CapKey, ArrowCap> cache;
    return cache;
}

// The match is exact and case-sensitive; any other string, including an empty one, gives a solid
// line.
Qt::PenStyle DashStyle(const std::string& dash) {
    if (dash == "dash")
        return Qt::DashLine;
    if (dash == "dot")
        return Qt::DotLine;
    if (dash == "dashdot")
        return Qt::DashDotLine;
    if (dash == "dashdotdot")
        return Qt::DashDotDotLine;
    return Qt::SolidLine;
}

// The family list is read once, on the first call, and kept for the process, so fonts installed
// later are not found. Names match regardless of case.
bool FamilyExists(const QString& family) {
    static const QStringList families = QFontDatabase::families();
    return families.contains(family, Qt::CaseInsensitive);
}

// The size is rounded to whole pixels with a minimum of 1, so 0.4 gives 1 and 10.5 gives 11. Style
// 1 is bold, 2 is italic and any other value is neither. An empty or unknown family falls back to
// the system's general font with a sans-serif hint.
QFont MakeFont(const FontKey& key) {
    const auto& [family, size, style] = key;
    QFont font;
    const QString name = QString::fromStdString(family);
    if (!name.isEmpty() && FamilyExists(name)) {
        font.setFamily(name);
    } else {
        font.setFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    font.setBold(style == 1);
    font.setItalic(style == 2);
    // Kerning makes the width of a label depend on its neighbours; boxes are
    // measured and drawn with the same font, so it only costs time.
    font.setKerning(false);
    return font;
}

// The pen is non-cosmetic, so its width is in drawing units and scales with the painter's
// transform, as the arrow cap measured in pen widths also does.
PenObject MakePen(const PenKey& key, std::shared_ptr<const ArrowCap> arrow) {
    const auto& [colour, width, dash, withArrow] = key;
    PenObject object;
    object.pen = QPen(ColourOf(colour), width, DashStyle(dash), Qt::FlatCap, Qt::MiterJoin);
    object.pen.setCosmetic(false);
    object.arrow = std::move(arrow);
    return object;
}

// Keeps the RGB bits and replaces the alpha with kFadedAlpha (80, which is 0x50), so 0xFF336699
// becomes 0x50336699.
style::Argb Faded(style::Argb argb) {
    return (argb & 0x00FFFFFF) | (static_cast<style::Argb>(kFadedAlpha) << 24);
}

// Resetting `out` first makes every slot whose condition fails null rather than left over from an
// earlier style. Full and faded objects are always made together, so both are set or both are
// null.
void MakeNodeObjects(const style::CNodeStyle& style, NodeObjects& out) {
    out = {};
    if (((style.fill >> 24) & 0xFF) != 0) {
        out.fullFill = SharedBrush(style.fill);
        out.fadedFill = SharedBrush(Faded(style.fill));
    }
    if (((style.textColour >> 24) & 0xFF) != 0) {
        out.fullText = SharedBrush(style.textColour);
        out.fadedText = SharedBrush(Faded(style.textColour));
    }
    if (style.showLabel)
        out.labelFont = SharedFont(style.fontFamily, style.fontSize, style.fontStyle);
    if (style.boxWidth > 0) {
        out.fullBox = SharedPen(style.boxColour, style.boxWidth, style.boxDash, false);
        out.fadedBox = SharedPen(Faded(style.boxColour), style.boxWidth, style.boxDash, false);
    }
}

}  // namespace

// Unpacks 0xAARRGGBB, so 0x80FF0000 gives red 255, green 0, blue 0 and alpha 128.
QColor ColourOf(style::Argb argb) {
    return QColor((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, (argb >> 24) & 0xFF);
}

QColor FadedColourOf(style::Argb argb) {
    return ColourOf(Faded(argb));
}

// The key is the exact float pair, so caps that differ only by rounding are separate entries.
std::shared_ptr<const ArrowCap> SharedArrowCap(float height, float width) {
    return CapCache().Get(CapKey{height, width}, [](const CapKey& key) {
        return ArrowCap{key.first, key.second};
    });
}

std::shared_ptr<const PenObject> SharedPen(style::Argb colour, float width, const std::string& dash,
                                           bool arrow) {
    const PenKey key{colour, width, dash, arrow};
    // Width is part of the pen key, so the cap derived from it is fixed for each entry. At width 2
    // the cap is 6 x 4 pen widths, which is 12 x 8 pixels. At width 0.5, w is clamped to 1 and
    // gives 9 x 6 pen widths, which is 4.5 x 3 pixels.
    return PenCache().Get(key, [width, arrow](const PenKey& k) {
        std::shared_ptr<const ArrowCap> cap;
        if (arrow) {
            // In pen widths: 9 x 6 pixels on a one-pixel line, growing with
            // the line (three widths long, two across) so a head stays
            // visible on thin lines and in proportion on thick ones.
            const float w = std::max(width, 1.0f);
            cap = SharedArrowCap(3 + 6 / w, 2 + 4 / w);
        }
        return MakePen(k, std::move(cap));
    });
}

std::shared_ptr<const QBrush> SharedBrush(style::Argb colour) {
    return BrushCache().Get(colour, [](style::Argb c) { return QBrush(ColourOf(c)); });
}

std::shared_ptr<const QFont> SharedFont(const std::string& family, float size, int style) {
    // The exact float size is part of the key, so sizes 10.0 and 10.4 are separate entries even
    // though both make a 10-pixel font.
    return FontCache().Get(FontKey{family, size, style}, MakeFont);
}

// Link pens are made unconditionally, both full and faded and both with arrow caps, whatever the
// width. The label font and brushes are made only when labels are shown.
DrawingObjects RebuildDrawingObjects(const style::CDrawStyle& style) {
    DrawingObjects objects;
    const style::CLinkStyle& link = style.relations;
    objects.links.fullPen = SharedPen(link.colour, link.width, link.dash, true);
    objects.links.fadedPen = SharedPen(Faded(link.colour), link.width, link.dash, true);
    if (link.showLabel) {
        objects.links.labelFont = SharedFont(link.fontFamily, link.fontSize, link.fontStyle);
        objects.links.fullLabelBrush = SharedBrush(link.labelColour);
        objects.links.fadedLabelBrush = SharedBrush(Faded(link.labelColour));
    }
    MakeNodeObjects(style.resources, objects.resources);
    MakeNodeObjects(style.literals, objects.literals);
    return objects;
}

CacheCounts LiveCacheCounts() {
    return {PenCache().LiveCount(), BrushCache().LiveCount(), FontCache().LiveCount(),
            CapCache().LiveCount()};
}

}  // namespace render
