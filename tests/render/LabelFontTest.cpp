#include "render/LabelFont.h"

#include <gtest/gtest.h>

#include <QRawFont>

#include "GraphFixture.h"
#include "render/DrawGraph.h"
#include "render/Export.h"
#include "render/QtTextMeasurer.h"

namespace render {
namespace {

const char* const kArabic = "\u0645\u0643\u062a\u0628\u0629";  // "library"
const char* const kString = "http://www.w3.org/2001/XMLSchema#string";

// Literals in DejaVu Serif, italic or upright, without a frame.
DrawingObjects SerifLiterals(int fontStyle) {
    style::CDrawStyle style;
    style.literals.fontFamily = "DejaVu Serif";
    style.literals.fontSize = 20;
    style.literals.fontStyle = fontStyle;
    style.literals.boxWidth = 0;
    return RebuildDrawingObjects(style);
}

bool ItalicFaceHasArabic(const QFont& italic) {
    return QRawFont::fromFont(italic).supportsCharacter(U'\u0645');
}

TEST(LabelFont, AnItalicFaceLackingALabelsLettersGivesWayToItsUprightForm) {
    const DrawingObjects objects = SerifLiterals(2);
    const QFont& italic = *objects.literals.labelFont;
    if (ItalicFaceHasArabic(italic))
        GTEST_SKIP() << "this machine's italic face has Arabic letters";
    struct Case {
        const char* text;
        bool upright;
    } cases[] = {
        {"Anna", false},
        {"Zo\u00eb Bront\u00eb", false},  // letters the italic face has
        {kArabic, true},
        {"Anna / \u0645\u0643\u062a\u0628\u0629", true},  // one foreign letter is enough
    };
    for (const Case& c : cases) {
        const QFont& font = LabelFont(italic, QString::fromUtf8(c.text));
        EXPECT_EQ(!font.italic(), c.upright) << c.text;
        EXPECT_EQ(font.family(), italic.family()) << c.text;
        EXPECT_EQ(font.pixelSize(), italic.pixelSize()) << c.text;
    }
    // An upright font falls back by itself: it is kept.
    QFont upright = italic;
    upright.setItalic(false);
    EXPECT_EQ(&LabelFont(upright, QString::fromUtf8(kArabic)), &upright);
}

TEST(LabelFont, AnArabicLabelInAnItalicStyleIsMeasuredAndDrawnUpright) {
    // The italic style's label must look and measure as the upright style's
    // does; drawn in the italic face it would show empty boxes.
    const DrawingObjects italic = SerifLiterals(2), upright = SerifLiterals(0);
    if (ItalicFaceHasArabic(*italic.literals.labelFont))
        GTEST_SKIP() << "this machine's italic face has Arabic letters";
    const auto box = QtTextMeasurer(italic).MeasureLabel(layout::NodeKind::Literal, kArabic, {});
    const auto uprightBox =
        QtTextMeasurer(upright).MeasureLabel(layout::NodeKind::Literal, kArabic, {});
    ASSERT_TRUE(box && uprightBox);
    EXPECT_FLOAT_EQ(box->width, uprightBox->width);
    layout::VisualGraph graph;
    test::AddLiteral(graph, kArabic, kString, 5, 5, box->width, box->height);
    const QRectF source(0, 0, box->width + 10, box->height + 10);
    const QImage drawn = RenderToImage(graph, italic, {}, source);
    EXPECT_EQ(drawn, RenderToImage(graph, upright, {}, source));
}

}  // namespace
}  // namespace render
