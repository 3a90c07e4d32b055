/*
 * Tests RebuildDrawingObjects, which turns a CDrawStyle into shared pens, fills, fonts and brushes
 * for links, resources and literals, each in a full and a faded variant. The tests fix the default
 * entries and the faded alpha of 80. They check that transparent or switched-off settings give
 * null objects, and that equal parameters share one object through a cache whose unused entries
 * disappear, as LiveCacheCounts shows. They also cover exact dash names and font fallback. The
 * last test checks QtTextMeasurer, which sizes labels with the same fonts and reports box borders.
 */
#include "render/DrawingObjects.h"

#include <gtest/gtest.h>

#include "render/QtTextMeasurer.h"

namespace render {
namespace {

using style::CDrawStyle;

TEST(DrawingObjects, DefaultStyleHasTheDocumentedEntries) {
    const DrawingObjects objects = RebuildDrawingObjects(style::DefaultDrawStyle());
    // Links: pens with arrow heads, labels hidden.
    ASSERT_TRUE(objects.links.fullPen);
    ASSERT_TRUE(objects.links.fullPen->arrow);
    // 9 x 6 pixels on the one-pixel line: visible at real size.
    EXPECT_FLOAT_EQ(objects.links.fullPen->arrow->height, 9.0f);
    EXPECT_FLOAT_EQ(objects.links.fullPen->arrow->width, 6.0f);
    // A thick line's head grows with it: three widths long, two across.
    const auto thick = SharedPen(0xFF000000, 4.0f, "", true);
    // Stored sizes are multiplied by the pen width to get pixels: for width 4, height 4.5 x 4 = 18
    // and width 3 x 4 = 12.
    EXPECT_FLOAT_EQ(thick->arrow->height * 4.0f, 18.0f);
    EXPECT_FLOAT_EQ(thick->arrow->width * 4.0f, 12.0f);
    // The default style hides link labels, so no label font or label brush is built for links.
    EXPECT_FALSE(objects.links.labelFont);
    EXPECT_FALSE(objects.links.fullLabelBrush);
    // Resources: no border; literals framed, neither box pen has an arrow.
    EXPECT_TRUE(objects.resources.labelFont);
    EXPECT_TRUE(objects.resources.fullFill);
    // A null box pen means the box gets no border.
    EXPECT_FALSE(objects.resources.fullBox);
    ASSERT_TRUE(objects.literals.fullBox);
    EXPECT_FALSE(objects.literals.fullBox->arrow);
    EXPECT_EQ(objects.literals.fullBox->pen.color(), QColor(0, 0, 0, 255));
    // The faded pen keeps the RGB and changes only the alpha, to 80.
    EXPECT_EQ(objects.literals.fadedBox->pen.color(), QColor(0, 0, 0, 80));
}

// The top byte of a style colour is the alpha. The faded variant replaces it with 80 whatever it
// was: 0x80 (128) and 0x10 (16) both become 80.
TEST(DrawingObjects, FadedColoursReplaceAlphaWith80) {
    CDrawStyle style;
    style.resources.fill = 0x80FF0000;  // half-transparent red
    style.relations.colour = 0x1000FF00;
    const DrawingObjects objects = RebuildDrawingObjects(style);
    EXPECT_EQ(objects.resources.fullFill->color(), QColor(255, 0, 0, 128));
    EXPECT_EQ(objects.resources.fadedFill->color(), QColor(255, 0, 0, 80));
    // The relation colour feeds the link pens, keeping its alpha of 16 in the full pen.
    EXPECT_EQ(objects.links.fullPen->pen.color(), QColor(0, 255, 0, 16));
    EXPECT_EQ(objects.links.fadedPen->pen.color(), QColor(0, 255, 0, 80));
}

TEST(DrawingObjects, AbsentSettingsGiveNoObjects) {
    CDrawStyle style;
    // Alpha 0 counts as absent, so both the full and the faded fill are null rather than invisible
    // objects.
    style.resources.fill = 0x00FFFFFF;        // transparent: no fill
    style.resources.textColour = 0x00000000;  // transparent: no text
    style.literals.showLabel = 0;             // hidden label: no font
    style.literals.boxWidth = 0;              // no border
    style.relations.showLabel = 1;            // predicate labels shown
    const DrawingObjects objects = RebuildDrawingObjects(style);
    EXPECT_FALSE(objects.resources.fullFill);
    EXPECT_FALSE(objects.resources.fadedFill);
    EXPECT_FALSE(objects.resources.fullText);
    EXPECT_FALSE(objects.literals.labelFont);
    EXPECT_FALSE(objects.literals.fullBox);
    ASSERT_TRUE(objects.links.labelFont);
    // This test sets no label colour, so the opaque blue comes from CDrawStyle's defaults.
    EXPECT_EQ(objects.links.fullLabelBrush->color(), QColor(0, 0, 255, 255));
    EXPECT_EQ(objects.links.fadedLabelBrush->color(), QColor(0, 0, 255, 80));
}

// Objects come from a cache keyed by their parameters. The style's name plays no part, and only
// the one setting that differs gives a different object.
TEST(DrawingObjects, EqualParametersShareOneObjectAcrossStyles) {
    CDrawStyle a;
    CDrawStyle b;
    b.name = "other";
    b.literals.fill = 0xFFFFFF00;  // only the literal fill differs
    const DrawingObjects first = RebuildDrawingObjects(a);
    const DrawingObjects second = RebuildDrawingObjects(b);
    EXPECT_EQ(first.links.fullPen, second.links.fullPen);
    EXPECT_EQ(first.links.fullPen->arrow, second.links.fullPen->arrow);
    // A font is shared across kinds as well as across styles.
    EXPECT_EQ(first.resources.labelFont, second.literals.labelFont);  // both Arial 10 regular
    EXPECT_EQ(first.resources.fullFill, second.resources.fullFill);
    EXPECT_NE(first.literals.fullFill, second.literals.fullFill);
}

TEST(DrawingObjects, UnusedObjectsLeaveTheCache) {
    // Counts are taken relative to the start, because pens built elsewhere may still be alive.
    const size_t before = LiveCacheCounts().pens;
    {
        auto pen = SharedPen(0xFF123456, 7.5f, "dashdot", true);
        EXPECT_EQ(pen->pen.style(), Qt::DashDotLine);
        EXPECT_EQ(LiveCacheCounts().pens, before + 1);
        // While pen is alive, asking again with equal parameters returns the same pointer and adds
        // no entry.
        EXPECT_EQ(SharedPen(0xFF123456, 7.5f, "dashdot", true), pen);
    }
    // Once the last shared pointer leaves scope, the entry drops out of the cache.
    EXPECT_EQ(LiveCacheCounts().pens, before);
}

// Names are matched exactly and with case. "Dash", "dashed" and the empty name all fall back to a
// solid line.
TEST(DrawingObjects, DashNamesAreMatchedExactly) {
    const struct {
        const char* name;
        Qt::PenStyle style;
    } cases[] = {{"dash", Qt::DashLine},       {"dot", Qt::DotLine},
                 {"dashdot", Qt::DashDotLine}, {"dashdotdot", Qt::DashDotDotLine},
                 {"", Qt::SolidLine},          {"Dash", Qt::SolidLine},
                 {"dashed", Qt::SolidLine}};
    for (const auto& c : cases) {
        EXPECT_EQ(SharedPen(0xFF000000, 1, c.name, false)->pen.style(), c.style) << c.name;
    }
}

TEST(DrawingObjects, FontsTakeSizeStyleAndFallBackToSansSerif) {
    // The third argument selects the style: 1 gives bold and 2 gives italic, both here with pixel
    // size 14.
    const auto bold = SharedFont("No Such Family 42", 14, 1);
    EXPECT_EQ(bold->pixelSize(), 14);
    EXPECT_TRUE(bold->bold());
    EXPECT_FALSE(bold->italic());
    // An unknown family is replaced by a fallback family, not kept by name.
    EXPECT_NE(bold->family(), QStringLiteral("No Such Family 42"));
    EXPECT_TRUE(SharedFont("No Such Family 42", 14, 2)->italic());
}

TEST(QtTextMeasurer, MeasuresWithTheKindsFontAndReportsBorders) {
    CDrawStyle style = style::DefaultDrawStyle();
    style.resources.showLabel = 0;
    const DrawingObjects objects = RebuildDrawingObjects(style);
    const QtTextMeasurer measurer(objects);
    // Resource labels are switched off, so no size is returned.
    EXPECT_FALSE(measurer.MeasureLabel(layout::NodeKind::Resource, "ex:a", {5, 6}));
    EXPECT_FALSE(measurer.HasBoxBorder(layout::NodeKind::Resource));
    EXPECT_TRUE(measurer.HasBoxBorder(layout::NodeKind::Literal));

    // The position passed in becomes the left and top of the measured box unchanged.
    const auto shortText = measurer.MeasureLabel(layout::NodeKind::Literal, "ab", {5, 6});
    const auto longText = measurer.MeasureLabel(layout::NodeKind::Literal, "abcdefgh", {5, 6});
    ASSERT_TRUE(shortText && longText);
    EXPECT_FLOAT_EQ(shortText->left, 5);
    EXPECT_FLOAT_EQ(shortText->top, 6);
    EXPECT_GT(shortText->width, 0);
    EXPECT_GT(longText->width, shortText->width);
    EXPECT_GE(shortText->height, 10);  // at least the 10-pixel font
    // The text's advance and a blank of a sixth of the font size on each side.
    const QFontMetricsF metrics(*objects.literals.labelFont);
    // The literal font is 10 px, so the padding is 10 / 6 ≈ 1.67 per side: the advance of "ab"
    // plus about 3.33.
    EXPECT_NEAR(shortText->width, metrics.horizontalAdvance("ab") + 2 * 10.0 / 6, 0.01);
    // Empty text still gives a size, but of zero width, so no padding is added when there is
    // nothing to show.
    EXPECT_FLOAT_EQ(measurer.MeasureLabel(layout::NodeKind::Literal, "", {0, 0})->width, 0);
}

}  // namespace
}  // namespace render
