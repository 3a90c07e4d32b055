// The style element: its exact text, and what survives writing and reading.
#include <gtest/gtest.h>

#include "CatalogTestSupport.h"
#include "catalog/CatalogReader.h"
#include "catalog/StyleXml.h"

namespace catalog {
namespace {

using testing::NewFile;

// The style as it comes back from a catalog holding only `style`.
style::CDrawStyle RoundTrip(const style::CDrawStyle& style) {
    // Writes only the style element, wraps it in a current-format catalog root and reads it back
    // with no host. The message collects any reader error.
    std::string text;
    WriteDrawStyle(text, style);
    CatalogContent content;
    std::string message;
    // The message and the written text go into the failure output, so a failing case shows what
    // was produced.
    EXPECT_TRUE(ReadCatalogText(NewFile(text), content, nullptr, &message)) << message << text;
    EXPECT_EQ(content.g_drawStyles.size(), 1u);
    // Returns the single style, whatever key the reader stored it under.
    return content.g_drawStyles.begin()->second;
}

// The default style writes resources and literals with label, fill, text and font lines, and only
// literals add a box line. Relations are one element outside both blocks. Colours appear as
// separate a, r, g, b byte values, and the tabs and the double space before /> are part of the
// expected text.
TEST(StyleXml, DefaultStyleIsWrittenAsTheEighteenLines) {
    style::CDrawStyle style = style::DefaultDrawStyle();
    style.name = "S";
    std::string text;
    WriteDrawStyle(text, style);
    EXPECT_EQ(text,
              "<style name=\"S\">\n"
              "<resources>\n"
              "\t<label show=\"true\"/>\n"
              "\t<fill a=\"255\" r=\"255\" g=\"255\" b=\"255\"/>\n"
              "\t<text a=\"255\" r=\"0\" g=\"0\" b=\"0\"/>\n"
              "\t<font family=\"Arial\" size=\"10\" style=\"0\"/>\n"
              "</resources>\n"
              "<literals>\n"
              "\t<label show=\"true\"/>\n"
              "\t<fill a=\"255\" r=\"255\" g=\"255\" b=\"255\"/>\n"
              "\t<text a=\"255\" r=\"0\" g=\"0\" b=\"0\"/>\n"
              "\t<font family=\"Arial\" size=\"10\" style=\"0\"/>\n"
              "\t<box a=\"255\" r=\"0\" g=\"0\" b=\"0\"\n"
              "\twidth=\"1\" dash=\"\"  />\n"
              "</literals>\n"
              "\t<relations a=\"255\" r=\"0\" g=\"0\" b=\"0\"\n"
              "\twidth=\"1\" dash=\"\"  />\n"
              "</style>\n");
}

// The default style equals a value-initialised CDrawStyle, so the member defaults define it. The
// three parts differ: resources have box width 0, literals box width 1, and the link label is
// hidden and uses Times.
TEST(StyleXml, DefaultValues) {
    const style::CDrawStyle style = style::DefaultDrawStyle();
    EXPECT_EQ(style, style::CDrawStyle{});
    EXPECT_EQ(style.resources.boxWidth, 0.0f);
    EXPECT_EQ(style.literals.boxWidth, 1.0f);
    EXPECT_EQ(style.relations.labelColour, 0xFF0000FFu);
    EXPECT_EQ(style.relations.fontFamily, "Times");
    EXPECT_FALSE(style.relations.showLabel);

    style::DrawStyleMap styles;
    // DrawStyleFor creates a missing entry under the given name, with that name set and default
    // parts.
    style::CDrawStyle& created = style::DrawStyleFor(styles, "new");
    EXPECT_EQ(created.name, "new");
    EXPECT_EQ(created.literals, style::DefaultDrawStyle().literals);
}

// Settings the element cannot carry, and what they come back as.
TEST(StyleXml, LostAndRestoredSettings) {
    // Each case edits a default style. It then builds the expected style by applying expect to a
    // copy of the edited one, and compares that with the round trip. A case with an empty expect
    // means the edit survives.
    struct Case {
        const char* what;
        void (*change)(style::CDrawStyle&);
        void (*expect)(style::CDrawStyle&);  // turns the changed style into the expected one
    };
    const Case cases[] = {
        {"fill with alpha 0 comes back opaque white",
         [](style::CDrawStyle& s) { s.resources.fill = 0x00123456; },
         [](style::CDrawStyle& s) { s.resources.fill = 0xFFFFFFFF; }},
        {"text colour with alpha 0 comes back opaque black",
         [](style::CDrawStyle& s) { s.literals.textColour = 0x00FF0000; },
         [](style::CDrawStyle& s) { s.literals.textColour = 0xFF000000; }},
        {"literal border of width 0 gets its frame back",
         [](style::CDrawStyle& s) {
             // A literal box of width 0 comes back as the default box: width 1, colour 0xFF000000
             // and no dash. Its colour and dash are lost along with the width.
             s.literals.boxWidth = 0;
             s.literals.boxColour = 0xFF00FF00;
             s.literals.boxDash = "dot";
         },
         [](style::CDrawStyle& s) {
             s.literals.boxWidth = 1;
             s.literals.boxColour = 0xFF000000;
             s.literals.boxDash = "";
         }},
        {"negative border width is no border",
         [](style::CDrawStyle& s) { s.literals.boxWidth = -3; },
         [](style::CDrawStyle& s) { s.literals.boxWidth = 1; }},
        {"font size 10.7 is read back as 10",
         [](style::CDrawStyle& s) { s.resources.fontSize = 10.7f; },
         [](style::CDrawStyle& s) { s.resources.fontSize = 10; }},
        {"fractional widths are truncated",
         [](style::CDrawStyle& s) {
             // The widths 2.9 and 3.5 come back as 2 and 3, so they are truncated, not rounded.
             s.resources.boxWidth = 2.9f;
             s.relations.width = 3.5f;
         },
         [](style::CDrawStyle& s) {
             s.resources.boxWidth = 2;
             s.relations.width = 3;
         }},
        {"link label settings return to hidden, blue, Times 10 regular",
         [](style::CDrawStyle& s) {
             // None of these link label settings survive writing and reading.
             s.relations.showLabel = 1;
             s.relations.labelColour = 0xFF00FF00;
             s.relations.fontFamily = "Courier";
             s.relations.fontSize = 14;
             s.relations.fontStyle = 2;
         },
         [](style::CDrawStyle& s) {
             // Replaces the whole relations part with a default-constructed CLinkStyle, so the
             // colour, width and dash are expected back at those defaults as well.
             s.relations = [] {
                 style::CLinkStyle l;
                 return l;
             }();
         }},
        {"relations of width 0 are still written",
         [](style::CDrawStyle& s) {
             // Relations are written even at width 0, so the width, the dash and a
             // half-transparent colour all come back unchanged.
             s.relations.width = 0;
             s.relations.dash = "dashdot";
             s.relations.colour = 0x80102030;
         },
         [](style::CDrawStyle&) {}},
    };
    for (const Case& c : cases) {
        style::CDrawStyle style = style::DefaultDrawStyle();
        style.name = "s";
        c.change(style);
        // expected starts as the changed style, so each case states only the fields that differ
        // after the round trip.
        style::CDrawStyle expected = style;
        c.expect(expected);
        EXPECT_EQ(RoundTrip(style), expected) << c.what;
    }
}

// The name escapes all five XML special characters, apostrophe included, and reads back as the
// same string.
TEST(StyleXml, NameWithMarkupIsEscapedAndReadBack) {
    style::CDrawStyle style = style::DefaultDrawStyle();
    style.name = "a<b & \"c\" 'd' >";
    std::string text;
    WriteDrawStyle(text, style);
    // Only the first line, up to the first newline, is compared.
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "<style name=\"a&lt;b &amp; &quot;c&quot; &apos;d&apos; &gt;\">");
    EXPECT_EQ(RoundTrip(style), style);
}

TEST(StyleXml, ReaderAcceptsLooseInput) {
    struct Case {
        const char* what;
        const char* body;
        void (*expect)(style::CDrawStyle&);
    };
    // Worked colours. For b=3 g=2 r=1 with no a, the unknown x is skipped and the result is
    // 0xFF010203. For a=256 r=257 g=-1 b=x, the low bytes give 0, 1 and 0xFF and the letter gives
    // 0, so the result is 0x0001FF00.
    const Case cases[] = {
        {"only a relations element: default node styles with that line",
         "<style name=\"s\">\n<relations r=\"255\" width=\"4\" dash=\"dash\"/>\n</style>\n",
         [](style::CDrawStyle& s) {
             // Only r is given, and the alpha stays opaque, giving 0xFFFF0000.
             s.relations.colour = 0xFFFF0000;
             s.relations.width = 4;
             s.relations.dash = "dash";
         }},
        {"colour attributes in any order, a missing a is opaque, others ignored",
         "<style name=\"s\"><resources><fill b=\"3\" x=\"9\" g=\"2\" "
         "r=\"1\"/></resources></style>\n",
         [](style::CDrawStyle& s) { s.resources.fill = 0xFF010203; }},
        {"only the low byte of a colour number counts; no digits is 0",
         "<style name=\"s\"><resources><text a=\"256\" r=\"257\" g=\"-1\" b=\"x\"/></resources>"
         "</style>\n",
         [](style::CDrawStyle& s) { s.resources.textColour = 0x0001FF00; }},
        {"show other than exactly true hides the label",
         "<style name=\"s\"><resources><label show=\"TRUE\"/></resources></style>\n",
         [](style::CDrawStyle& s) { s.resources.showLabel = 0; }},
        {"numbers are read by their leading digits",
         "<style name=\"s\"><literals><font family=\"Mono\" size=\" 12pt\" style=\"1x\"/>"
         "<box width=\"abc\" dash=\"dot\"/></literals></style>\n",
         [](style::CDrawStyle& s) {
             // " 12pt" reads as 12 despite the leading space, "1x" reads as 1, and "abc" gives a
             // box width of 0.
             s.literals.fontFamily = "Mono";
             s.literals.fontSize = 12;
             s.literals.fontStyle = 1;
             s.literals.boxWidth = 0;
             s.literals.boxDash = "dot";
         }},
        {"no name attribute gives the empty name", "<style><resources/></style>\n",
         [](style::CDrawStyle& s) { s.name = ""; }},
    };
    // Each case reads into fresh content, so no earlier style or node-style choice carries over.
    for (const Case& c : cases) {
        CatalogContent content;
        std::string message;
        // ASSERT ends the test at the first unreadable case, because the checks below would look
        // into an empty style map.
        ASSERT_TRUE(ReadCatalogText(NewFile(c.body), content, nullptr, &message))
            << c.what << ": " << message;
        ASSERT_EQ(content.g_drawStyles.size(), 1u) << c.what;
        // The name is set to "s" for every case, and the nameless case's expect clears it again.
        style::CDrawStyle expected = style::DefaultDrawStyle();
        expected.name = "s";
        c.expect(expected);
        EXPECT_EQ(content.g_drawStyles.begin()->second, expected) << c.what;
    }
}

// The node style chosen by the latest resources or literals element carries
// over into the next style element.
TEST(StyleXml, NodeStyleChoiceCarriesOverBetweenStyles) {
    // Style a's literals element is the last node-style choice. So the fill inside b's relations
    // block lands in b.literals.
    CatalogContent content;
    ASSERT_TRUE(ReadCatalogText(NewFile("<style name=\"a\"><literals/></style>\n"
                                        "<style name=\"b\"><relations><fill r=\"9\"/></relations>"
                                        "</style>\n"),
                                content));
    const style::CDrawStyle& b = content.g_drawStyles.at("b");
    EXPECT_EQ(b.literals.fill, 0xFF090000u);
    // b's resources keep the default opaque white fill.
    EXPECT_EQ(b.resources.fill, 0xFFFFFFFFu);
}

TEST(StyleXml, LaterStyleOfTheSameNameReplacesTheEarlier) {
    CatalogContent content;
    // A style already in the content survives the read, so reading adds to the map instead of
    // clearing it.
    content.g_drawStyles["kept"].name = "kept";
    ASSERT_TRUE(ReadCatalogText(NewFile("<style name=\"x\"><relations width=\"2\"/></style>\n"
                                        "<style name=\"x\"><relations width=\"5\"/></style>\n"),
                                content));
    // The two entries are "kept" and one "x".
    ASSERT_EQ(content.g_drawStyles.size(), 2u);
    // The later x, with width 5, replaced the earlier one with width 2.
    EXPECT_EQ(content.g_drawStyles.at("x").relations.width, 5.0f);
}

}  // namespace
}  // namespace catalog
