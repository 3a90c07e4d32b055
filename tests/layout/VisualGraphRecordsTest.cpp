// The compact records of the visual graph: they must read back exactly what
// was put in, whatever they keep in place or share.
#include <gtest/gtest.h>

#include "GraphFixtures.h"
#include "layout/LinkTextTable.h"
#include "layout/VisualGraphBuilder.h"

namespace layout {
namespace {

const std::string kEx = "http://example.org/";
const std::string kXsd = "http://www.w3.org/2001/XMLSchema#";

std::vector<PointF> PointsUpTo(size_t count) {
    std::vector<PointF> points;
    for (size_t i = 0; i < count; ++i)
        points.push_back({static_cast<float>(i), static_cast<float>(i * 10)});
    return points;
}

// In place up to two points, on the heap beyond: grown, copied, moved and
// swapped across that edge they keep every point.
TEST(LinkPoints, KeepEveryPointAcrossInPlaceAndHeap) {
    for (size_t count : {0u, 1u, 2u, 3u, 4u, 5u, 8u, 9u, 17u}) {
        SCOPED_TRACE(count);
        const std::vector<PointF> expected = PointsUpTo(count);
        LinkPoints grown;
        for (const PointF& p : expected)
            grown.push_back(p);
        EXPECT_EQ(grown.ToVector(), expected);
        EXPECT_EQ(LinkPoints(expected), grown);

        LinkPoints copy = grown;
        EXPECT_EQ(copy.ToVector(), expected);
        LinkPoints moved = std::move(copy);
        EXPECT_EQ(moved.ToVector(), expected);

        LinkPoints other{{7, 7}, {8, 8}, {9, 9}};
        other.swap(moved);
        EXPECT_EQ(other.ToVector(), expected);
        EXPECT_EQ(moved.ToVector(), (std::vector<PointF>{{7, 7}, {8, 8}, {9, 9}}));

        other.clear();
        EXPECT_TRUE(other.empty());
        other.push_back({1, 2});
        EXPECT_EQ(other.ToVector(), (std::vector<PointF>{{1, 2}}));
    }
}

// A label that starts the term's text is kept as a length; any other label
// as text. A new term keeps the label shown until the label is set again.
TEST(NodeLabel, ReadsBackWhateverItIsAndOutlivesATermChange) {
    struct Case {
        NodeTerm term;
        std::string label;
    };
    const Case cases[] = {
        {NodeTerm::Resource(kEx + "alice"), kEx + "alice"},
        {NodeTerm::Resource(kEx + "alice"), "ex:alice"},
        {NodeTerm::Literal("a long literal value of more than thirty-two bytes", kXsd + "string"),
         "a long literal value of more tha"},
        {NodeTerm::Literal("42", kXsd + "integer"), "42"},
        {NodeTerm::Resource(kEx + "a"), ""},
        {NodeTerm(), "7 more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CGraphNode node;
        node.SetTerm(c.term);
        node.SetLabel(c.label);
        EXPECT_EQ(node.Label(), c.label);
        EXPECT_EQ(CGraphNode(node).Label(), c.label);
        node.SetTerm(NodeTerm::Resource(kEx + "renamed"));
        EXPECT_EQ(node.Label(), c.label);
    }
}

TEST(NodeTerm, ReadsAsTheTermItWasMadeFrom) {
    const rdf::StringObj terms[] = {
        rdf::StringObj::Resource(kEx + "a"),
        rdf::StringObj::Literal("chat", kXsd + "string", "fr"),
        rdf::StringObj::Literal("3", kXsd + "integer"),
    };
    for (const rdf::StringObj& term : terms) {
        const NodeTerm node(term);
        EXPECT_EQ(node.ToStringObj(), term);
        EXPECT_TRUE(node == term);
        EXPECT_EQ(node.IsLiteral(), term.IsLiteral());
    }
    EXPECT_FALSE(NodeTerm(terms[1]) == terms[2]);
    // Equal datatypes and languages are one interned text.
    EXPECT_TRUE(NodeTerm(terms[1]).Datatype().SameAs(
        NodeTerm::Literal("other", kXsd + "string").Datatype()));
}

// Details, extra room and "more" sit behind one pointer: a copied node has
// its own, and an ordinary node has none.
TEST(NodeExtras, CopiesAreIndependent) {
    CGraphNode node;
    EXPECT_TRUE(node.Details().empty());
    EXPECT_EQ(node.ExtraSize(), 0);
    EXPECT_FALSE(node.IsMore());
    node.SetDetails({"9 resources"});
    node.SetExtraSize(4);
    CGraphNode copy = node;
    copy.SetDetails({"1 resource"});
    copy.SetMore({kEx + "a", 12, 3});
    EXPECT_EQ(node.Details(), std::vector<std::string>{"9 resources"});
    EXPECT_FALSE(node.IsMore());
    EXPECT_EQ(copy.ExtraSize(), 4);
    EXPECT_EQ(*copy.More(), (WaitingStatementsNode{kEx + "a", 12, 3}));
}

// The links of one predicate in one graph share one text; a link given its
// own label gets its own, keeping predicate and graph.
TEST(LinkText, SharedPerPredicateAndGraph) {
    rdf::CDOMRDFgraph model;
    const rdf::StringObj b = rdf::StringObj::Resource(kEx + "b");
    const rdf::StringObj c = rdf::StringObj::Resource(kEx + "c");
    model.AddTriple(kEx + "a", kEx + "p", b);
    model.AddTriple(kEx + "a", kEx + "p", c);
    model.AddTriple(kEx + "b", kEx + "p", c);
    model.SetStatementGraph(kEx + "b", kEx + "p", c, kEx + "g");
    VisualGraph graph;
    rdf::PrefixTable prefixes = rdf::StandardPrefixes();
    prefixes[kEx] = "ex";
    BuildVisualGraph(graph, model, prefixes, FixedTextMeasurer(), 3.0f);
    ASSERT_EQ(graph[0].links.size(), 2u);
    const CGraphLink& ab = graph[0].links[0];
    const CGraphLink& ac = graph[0].links[1];
    const CGraphLink& bc = graph[1].links.at(0);
    EXPECT_EQ(ab.Text(), ac.Text());
    EXPECT_NE(ab.Text(), bc.Text());
    EXPECT_EQ(ab.Label(), "ex:p");
    EXPECT_EQ(*ab.Predicate(), kEx + "p");
    EXPECT_EQ(ab.GraphName(), "");
    EXPECT_EQ(bc.GraphName(), kEx + "g");

    CGraphLink counted = ab;
    counted.SetLabel("ex:p (3)");
    EXPECT_EQ(counted.Label(), "ex:p (3)");
    EXPECT_EQ(*counted.Predicate(), kEx + "p");
    EXPECT_EQ(ab.Label(), "ex:p");

    LinkTextTable table;
    EXPECT_EQ(table.Get("a", "b"), table.Get("a", "b"));
    EXPECT_NE(table.Get("a", "b"), table.Get("a", "b", "g"));
    EXPECT_EQ(CGraphLink().Predicate(), nullptr);
    EXPECT_EQ(CGraphLink(nullptr, MakeLinkText("ex:q")).PredicateOrLabel(), "ex:q");
}

}  // namespace
}  // namespace layout
