#include "render/DrawGraph.h"

#include <gtest/gtest.h>

#include "GraphFixture.h"
#include "layout/LayoutKind.h"
#include "render/Export.h"
#include "render/QtTextMeasurer.h"

namespace render {
namespace {

using test::AddLiteral;
using test::AddResource;
using test::Grey;
using test::Link;

QImage Draw(const layout::VisualGraph& graph, const style::CDrawStyle& style,
            DrawOptions options = {}, QRectF source = QRectF(0, 0, 200, 120), double scale = 1.0) {
    const DrawingObjects objects = RebuildDrawingObjects(style);
    return RenderToImage(graph, objects, options, source, scale);
}

// Red boxes without text, so a sample anywhere inside shows the fill.
style::CDrawStyle RedBoxes() {
    style::CDrawStyle style;
    style.resources.fill = 0xFFFF0000;
    style.resources.textColour = 0;
    style.literals.fill = 0xFF0000FF;
    style.literals.textColour = 0;
    style.literals.boxWidth = 0;
    return style;
}

TEST(DrawGraph, FillsBoxesAndClearsTheRestToWhite) {
    layout::VisualGraph graph;
    AddResource(graph, "ex:a", 20, 20, 60, 30);
    const QImage image = Draw(graph, RedBoxes());
    EXPECT_EQ(image.pixelColor(50, 35), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(150, 100), QColor(Qt::white));
}

TEST(DrawGraph, UnselectedNodesAreFaded) {
    layout::VisualGraph graph;
    layout::CGraphNode& a = AddResource(graph, "ex:a", 20, 20, 60, 30);
    layout::CGraphNode& b = AddResource(graph, "ex:b", 120, 20, 60, 30);
    test::SelectOnly(graph, &b);
    (void)a;
    const QImage image = Draw(graph, RedBoxes());
    EXPECT_EQ(image.pixelColor(150, 35), QColor(255, 0, 0));  // selected: full
    const QColor faded = image.pixelColor(50, 35);            // red at alpha 80 on white
    EXPECT_EQ(faded.red(), 255);
    EXPECT_NEAR(faded.green(), 175, 2);
    EXPECT_NEAR(faded.blue(), 175, 2);
}

TEST(DrawGraph, StyleAlphaIsKeptWhenFullAndReplacedWhenFaded) {
    style::CDrawStyle style = RedBoxes();
    style.resources.fill = 0x80000000;  // black at alpha 128
    layout::VisualGraph graph;
    AddResource(graph, "ex:a", 20, 20, 60, 30);
    EXPECT_NEAR(Grey(Draw(graph, style), 50, 35), 127, 2);
    graph.front().selected = false;
    EXPECT_NEAR(Grey(Draw(graph, style), 50, 35), 175, 2);
}

// Three nodes in a row, a -> b -> c, with thick links; only b is selected.
struct Chain {
    layout::VisualGraph graph;
    style::CDrawStyle style = RedBoxes();
    Chain() {
        layout::CGraphNode& a = AddResource(graph, "ex:a", 10, 50, 30, 20);
        layout::CGraphNode& b = AddResource(graph, "ex:b", 80, 50, 30, 20);
        layout::CGraphNode& c = AddResource(graph, "ex:c", 150, 50, 30, 20);
        Link(a, b);
        Link(b, c);
        style.relations.width = 3;
    }
};

TEST(DrawGraph, HighlightModeDecidesWhichLinksAreFull) {
    const struct {
        int mode;
        bool selection;
        bool abFull;
        bool bcFull;
    } cases[] = {
        {kOutEdges, true, false, true},  {kInEdges, true, true, false},
        {kInOutEdges, true, true, true}, {kOutEdges, false, true, true},
        {kInEdges, false, true, true},   {kInOutEdges, false, true, true},
    };
    for (const auto& c : cases) {
        Chain chain;
        if (c.selection)
            test::SelectOnly(chain.graph, &chain.graph[1]);
        DrawOptions options;
        options.highlightMode = c.mode;
        const QImage image = Draw(chain.graph, chain.style, options);
        // Midpoints of the two links: black when full, black at alpha 80 when faded.
        EXPECT_NEAR(Grey(image, 58, 60), c.abFull ? 0 : 175, 3) << "mode " << c.mode;
        EXPECT_NEAR(Grey(image, 128, 60), c.bcFull ? 0 : 175, 3) << "mode " << c.mode;
    }
}

TEST(DrawGraph, IsHighlightedFollowsTheMode) {
    layout::VisualGraph graph;
    layout::CGraphNode& s = AddResource(graph, "ex:s", 0, 0);
    layout::CGraphNode& t = AddResource(graph, "ex:t", 100, 0);
    const layout::CGraphLink& link = Link(s, t);
    const struct {
        bool source, target;
        bool out, in, both;
    } cases[] = {{true, true, true, true, true},
                 {true, false, true, false, true},
                 {false, true, false, true, true},
                 {false, false, false, false, false}};
    for (const auto& c : cases) {
        s.selected = c.source;
        t.selected = c.target;
        EXPECT_EQ(IsHighlighted(s, link, kOutEdges), c.out);
        EXPECT_EQ(IsHighlighted(s, link, kInEdges), c.in);
        EXPECT_EQ(IsHighlighted(s, link, kInOutEdges), c.both);
    }
}

TEST(DrawGraph, ArrowHeadSitsAtTheTargetEnd) {
    Chain chain;
    const QImage image = Draw(chain.graph, chain.style);
    // The a -> b link runs from x 40 to x 80 at y 60; on the 3-pixel line its head is
    // three widths (9) plus 6 long, 15, and two widths (6) plus 4 wide, 10, so 9
    // before the tip it is 6 wide.
    EXPECT_LT(Grey(image, 71, 58), 100);  // beside the line near the target: inside the head
    EXPECT_LT(Grey(image, 71, 62), 100);
    EXPECT_EQ(Grey(image, 45, 55), 255);  // beside the line near the source: nothing
}

TEST(DrawGraph, LinksAreDrawnUnderBoxes) {
    layout::VisualGraph graph;
    layout::CGraphNode& a = AddResource(graph, "ex:a", 10, 50, 30, 20);
    layout::CGraphNode& b = AddResource(graph, "ex:b", 80, 50, 30, 20);
    layout::CGraphLink& link = Link(a, b);
    link.points = {{25, 60}, {95, 60}};  // from centre to centre, through both boxes
    style::CDrawStyle style = RedBoxes();
    style.relations.width = 3;
    const QImage image = Draw(graph, style);
    EXPECT_EQ(image.pixelColor(30, 60), QColor(255, 0, 0));
    EXPECT_EQ(Grey(image, 60, 60), 0);
}

TEST(DrawGraph, LaterBoxesCoverEarlierOnes) {
    for (bool literalLast : {true, false}) {
        layout::VisualGraph graph;
        if (literalLast) {
            AddResource(graph, "ex:a", 20, 20, 60, 30);
            AddLiteral(graph, "x", "xsd:string", 50, 30, 60, 30);
        } else {
            AddLiteral(graph, "x", "xsd:string", 50, 30, 60, 30);
            AddResource(graph, "ex:a", 20, 20, 60, 30);
        }
        const QImage image = Draw(graph, RedBoxes());
        EXPECT_EQ(image.pixelColor(65, 40), literalLast ? QColor(0, 0, 255) : QColor(255, 0, 0));
    }
}

TEST(DrawGraph, HiddenLabelShowsAMarkerSquareAtTheCentre) {
    style::CDrawStyle style;
    style.resources.showLabel = 0;
    style.resources.fill = 0xFFFF0000;
    layout::VisualGraph graph;
    AddResource(graph, "ex:a", 20, 20, 60, 30);  // centre (50, 35)
    const QImage image = Draw(graph, style);
    EXPECT_EQ(Grey(image, 50, 35), 0);
    EXPECT_EQ(Grey(image, 47, 32), 0);
    EXPECT_EQ(image.pixelColor(42, 27), QColor(Qt::white));  // outside the 8 x 8 square
    EXPECT_EQ(image.pixelColor(25, 25), QColor(Qt::white));  // no fill for a marker
}

TEST(DrawGraph, LabelsAreDrawnInTheBoxUnlessTooSmallToRead) {
    style::CDrawStyle style = RedBoxes();
    style.resources.textColour = 0xFF000000;
    style.resources.fontSize = 40;
    layout::VisualGraph graph;
    AddResource(graph, "MMMM", 0, 0, 400, 60);
    auto darkPixels = [](const QImage& image, QRect area) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += Grey(image, x, y) < 40;
        return dark;
    };
    const QImage full = Draw(graph, style, {}, QRectF(0, 0, 400, 60), 1.0);
    EXPECT_GT(darkPixels(full, QRect(0, 0, 200, 60)), 50);
    // At a tenth of the size the 40-pixel font is 4 pixels high: still drawn at
    // the default threshold, left out when the threshold asks for 5. A light
    // bar in the text colour stands where the text would be; the box keeps its
    // fill above and below it.
    DrawOptions strict;
    strict.minLabelPixels = 5;
    const QImage small = Draw(graph, style, strict, QRectF(0, 0, 400, 60), 0.1);
    EXPECT_EQ(darkPixels(small, QRect(0, 0, 40, 6)), 0);
    EXPECT_EQ(small.pixelColor(20, 0), QColor(255, 0, 0));
    EXPECT_EQ(small.pixelColor(20, 5), QColor(255, 0, 0));
    const QColor bar = small.pixelColor(20, 3);
    EXPECT_NEAR(bar.red(), 153, 3);  // black at 40 % over the red fill
    EXPECT_EQ(bar.green(), 0);
}

TEST(DrawGraph, LabelTextPutsBlanksForLineBreaksAndTabs) {
    const struct {
        const char* label;
        const char* shown;
    } cases[] = {
        {"plain", "plain"},
        {"first line\nsecond", "first line second"},
        {"windows\r\nline", "windows line"},
        {"old\rmac", "old mac"},
        {"a\tb\vc\fd", "a b c d"},
        {"two\n\nbreaks", "two  breaks"},
        {"\xce\xba\xce\xb1\n\xce\xbb", "\u03ba\u03b1 \u03bb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LabelText(c.label), QString::fromUtf8(c.shown)) << c.label;
}

TEST(DrawGraph, LabelsKeepABlankFromTheBoxBorder) {
    // A framed literal sized by the measurer: the text starts a sixth of the
    // font size in from the border and ends as far before the right border.
    style::CDrawStyle style;
    style.literals.fontSize = 40;
    const DrawingObjects objects = RebuildDrawingObjects(style);
    const QtTextMeasurer measurer(objects);
    const auto box = measurer.MeasureLabel(layout::NodeKind::Literal, "MMMM", {10, 10});
    ASSERT_TRUE(box);
    layout::VisualGraph graph;
    AddLiteral(graph, "MMMM", "http://www.w3.org/2001/XMLSchema#string", 10, 10, box->width + 3,
               box->height + 3);
    const QImage image =
        RenderToImage(graph, objects, {}, QRectF(0, 0, box->width + 30, box->height + 30));
    auto darkInColumns = [&](int from, int to) {
        int dark = 0;
        for (int x = from; x <= to; ++x)
            for (int y = 14; y < 10 + int(box->height); ++y)
                dark += Grey(image, x, y) < 100;
        return dark;
    };
    const int right = 10 + int(box->width + 3);
    EXPECT_EQ(darkInColumns(12, 15), 0);
    EXPECT_EQ(darkInColumns(right - 6, right - 2), 0);
    EXPECT_GT(darkInColumns(18, right - 10), 100);
}

// A "N more" node stands for statements not drawn yet: its frame is dashed,
// a resource's solid.
TEST(DrawGraph, AMoreNodeHasADashedFrame) {
    style::CDrawStyle style;
    style.resources.boxWidth = 1;
    layout::VisualGraph graph;
    AddResource(graph, "ex:a", 10, 10, 180, 30);
    layout::CGraphNode& more = AddResource(graph, "20 more", 10, 70, 180, 30);
    more.SetMore(layout::WaitingStatementsNode{"ex:a", 20, 50});
    const QImage image = Draw(graph, style);
    // Dark columns along the top edge (the darkest of the rows around it).
    auto darkAlongTop = [&](int top) {
        int dark = 0;
        for (int x = 20; x < 180; ++x) {
            int darkest = 255;
            for (int y = top - 1; y <= top + 1; ++y)
                darkest = std::min(darkest, Grey(image, x, y));
            dark += darkest < 128;
        }
        return dark;
    };
    EXPECT_EQ(darkAlongTop(10), 160);
    EXPECT_GT(darkAlongTop(70), 40);
    EXPECT_LT(darkAlongTop(70), 140);
}

TEST(DrawGraph, TextlessBoxesShowTheirLabelAsABarWhenZoomedOut) {
    // Resources by default: white fill, no border, black text. Zoomed out, the
    // text alone would vanish and the node with it.
    style::CDrawStyle style;
    layout::VisualGraph graph;
    AddResource(graph, "http://example.org/a-long-name", 0, 0, 400, 40);
    const QImage image = Draw(graph, style, {}, QRectF(0, 0, 400, 40), 0.1);
    EXPECT_LT(Grey(image, 20, 2), 200);
    EXPECT_GT(Grey(image, 20, 2), 120);  // light, not text-black
    EXPECT_EQ(image.pixelColor(20, 0), QColor(Qt::white));
    // A node without a label gets no bar.
    graph.front().SetLabel("");
    EXPECT_EQ(Draw(graph, style, {}, QRectF(0, 0, 400, 40), 0.1).pixelColor(20, 2),
              QColor(Qt::white));
}

TEST(DrawGraph, LinesAndBordersStayOnePixelWideWhenZoomedOut) {
    // A 1-unit link and a 1-unit literal border at a fifth of the size would be
    // a fifth of a pixel, nearly white once smoothed: they are drawn one pixel
    // wide (smoothing may share it between two rows).
    style::CDrawStyle style;
    style.literals.textColour = 0;
    layout::VisualGraph graph;
    AddResource(graph, "", 0, 0, 100, 100);
    AddLiteral(graph, "", "http://www.w3.org/2001/XMLSchema#string", 400, 0, 100, 100);
    layout::CGraphLink& link = Link(graph[0], graph[1]);
    link.points = {{0, 52}, {350, 52}};
    const QImage image = Draw(graph, style, {}, QRectF(0, 0, 500, 110), 0.2);
    int darkest = 255;
    for (int y = 8; y <= 12; ++y)
        darkest = std::min(darkest, Grey(image, 30, y));
    EXPECT_LT(darkest, 160) << "link";
    darkest = 255;
    for (int x = 78; x <= 82; ++x)
        darkest = std::min(darkest, Grey(image, x, 10));
    EXPECT_LT(darkest, 160) << "border";
}

TEST(DrawGraph, NodesOutsideTheVisiblePartAreSkipped) {
    layout::VisualGraph graph;
    AddResource(graph, "ex:a", 20, 20, 60, 30);
    DrawOptions options;
    options.visible = QRectF(500, 500, 100, 100);
    const QImage image = Draw(graph, RedBoxes(), options);
    EXPECT_EQ(image.pixelColor(50, 35), QColor(Qt::white));
}

TEST(DrawGraph, LinksWithoutTwoPointsOrTargetAreSkipped) {
    layout::VisualGraph graph;
    layout::CGraphNode& a = AddResource(graph, "ex:a", 20, 20);
    layout::CGraphNode& b = AddResource(graph, "ex:b", 120, 20);
    Link(a, b).points = {{60, 30}};
    Link(a, b).points.clear();
    Link(a, b).target = nullptr;
    const QImage image = Draw(graph, RedBoxes());
    EXPECT_EQ(image.pixelColor(90, 30), QColor(Qt::white));
}

TEST(DrawGraph, CurvedLinksPassThroughTheirPointsWithTheLabelHalfwayAlong) {
    style::CDrawStyle style = RedBoxes();
    style.relations.width = 3;
    style.relations.showLabel = 1;
    style.relations.fontSize = 16;
    layout::VisualGraph graph;
    layout::CGraphNode& a = AddResource(graph, "ex:a", 0, 0, 20, 20);
    layout::CGraphNode& b = AddResource(graph, "ex:b", 180, 0, 20, 20);
    layout::CGraphLink& link = Link(a, b, "WWW");
    link.points = {{20, 10}, {100, 100}, {180, 10}};
    DrawOptions options;
    options.curvedLinks = CurvedLinksFor(layout::kHierarchical);
    EXPECT_FALSE(CurvedLinksFor(layout::kForceDirected));
    const QImage image = Draw(graph, style, options, QRectF(0, 0, 200, 130));
    EXPECT_LT(Grey(image, 100, 100), 60);  // the curve reaches the middle point
    int blue = 0;                          // label pixels around (100, 100), halfway along the link
    for (int y = 92; y < 110; ++y)
        for (int x = 80; x < 120; ++x) {
            const QColor c = image.pixelColor(x, y);
            blue += c.blue() > 150 && c.red() < 100;
        }
    EXPECT_GT(blue, 10);
}

// What a view toggle hides is not drawn, nor its links; with the type links
// hidden, a typed box shows its type's colour over its fill.
TEST(DrawGraph, HiddenNodesAndLinksAreLeftOutAndHiddenTypesTint) {
    struct Case {
        const char* what;
        bool hideLiteral, hideTypeLink;
    };
    const Case cases[] = {{"nothing hidden", false, false},
                          {"literal hidden", true, false},
                          {"type link hidden", false, true}};
    for (const Case& c : cases) {
        layout::VisualGraph graph;
        layout::CGraphNode& subject = AddResource(graph, "ex:s", 80, 50, 40, 20);
        layout::CGraphNode& literal = AddLiteral(graph, "v", "xsd:string", 150, 50, 30, 20);
        layout::CGraphNode& type = AddResource(graph, "ex:T", 10, 50, 30, 20);
        Link(subject, literal);
        layout::CGraphLink& a = Link(subject, type, "a");
        a.points = {{80, 60}, {40, 60}};
        literal.hidden = c.hideLiteral;
        a.hidden = type.hidden = c.hideTypeLink;
        style::CDrawStyle style = RedBoxes();
        style.resources.fill = 0xFFFFFFFF;  // white boxes show the tint alone
        style.relations.width = 3;
        const QImage image = Draw(graph, style);
        // The literal's box and the link to it.
        EXPECT_EQ(image.pixelColor(165, 60) == QColor(0, 0, 255), !c.hideLiteral) << c.what;
        EXPECT_EQ(Grey(image, 135, 60) < 100, !c.hideLiteral) << c.what;
        // The type link, and the subject's tint.
        EXPECT_EQ(Grey(image, 60, 60) < 100, !c.hideTypeLink) << c.what;
        const QColor inside = image.pixelColor(84, 53);
        EXPECT_EQ(inside != QColor(Qt::white), c.hideTypeLink) << c.what;
    }
}

}  // namespace
}  // namespace render
