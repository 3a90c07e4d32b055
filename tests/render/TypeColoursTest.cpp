#include "render/TypeColours.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "GraphFixture.h"
#include "render/DrawGraph.h"

namespace render {
namespace {

using test::AddLiteral;
using test::AddResource;
using test::Link;

// Three books, one person, an untyped place and a literal, far apart.
struct TypedGraph {
    layout::VisualGraph graph;
    TypedGraph() {
        layout::CGraphNode& book = AddResource(graph, "ex:Book", 0, 0);
        layout::CGraphNode& person = AddResource(graph, "ex:Person", 1000, 0);
        for (int i = 0; i < 3; ++i)
            Link(AddResource(graph, "ex:b" + std::to_string(i), 1000.0f * i, 1000), book, "a");
        Link(AddResource(graph, "ex:p", 0, 2000), person, "a");
        AddResource(graph, "ex:place", 1000, 2000);
        AddLiteral(graph, "text", "http://www.w3.org/2001/XMLSchema#string", 2000, 2000);
    }
    const layout::CGraphNode& At(size_t i) const { return graph[i]; }
};

TEST(TypeColours, CommonestTypesTakeThePaletteInTurn) {
    const TypedGraph t;
    const TypeColours colours = TypeColours::Of(t.graph);
    ASSERT_EQ(colours.Legend().size(), 2u);
    EXPECT_EQ(colours.Legend()[0].label, "ex:Book");
    EXPECT_EQ(colours.Legend()[0].count, 3);
    EXPECT_EQ(colours.Legend()[1].label, "ex:Person");
    EXPECT_EQ(colours.For(t.At(2)), colours.Legend()[0].colour);  // a book
    EXPECT_EQ(colours.For(t.At(5)), colours.Legend()[1].colour);  // the person
    EXPECT_NE(colours.Legend()[0].colour, colours.Legend()[1].colour);
    // Types, untyped resources and literals each have their own grey or black.
    const QColor type = colours.For(t.At(0)), untyped = colours.For(t.At(6)),
                 literal = colours.For(t.At(7));
    EXPECT_NE(type, untyped);
    EXPECT_NE(untyped, literal);
    EXPECT_TRUE(LegendHtml(colours).contains(QStringLiteral("ex:Book")));
}

TEST(TypeColours, ZoomedOutNodesAreDotsInTheirTypesColour) {
    const TypedGraph t;
    const DrawingObjects objects = RebuildDrawingObjects(style::DefaultDrawStyle());
    QImage image(260, 260, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.scale(0.1, 0.1);
    DrawOptions options;
    options.dotsAboveNodes = 0;  // dots for this small graph too
    DrawGraph(painter, t.graph, objects, options);
    painter.end();
    const TypeColours colours = TypeColours::Of(t.graph);
    // A book at (1000, 1000) + half its 40 x 20 box, a tenth of that on the image.
    EXPECT_EQ(image.pixelColor(102, 101).rgb(), colours.Legend()[0].colour.rgb());
    EXPECT_EQ(image.pixelColor(2, 201).rgb(), colours.Legend()[1].colour.rgb());
    // Between the dots the picture stays white.
    EXPECT_EQ(image.pixelColor(150, 150).rgb(), QColor(Qt::white).rgb());
}

}  // namespace
}  // namespace render
