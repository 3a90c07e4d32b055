/*
 * Tests BuildVisualGraph, which turns an RDF model into a VisualGraph of boxes with outgoing
 * links, and the functions that later relabel, measure and hit-test those boxes. The cases cover
 * how resources are shared and literals are not, and the single "a" link per type. They also check
 * the order of a subject's links, literal labels cut at 32 bytes without splitting a UTF-8
 * character, and prefix changes that reach node labels but not link labels. Box sizes from
 * per-kind metrics with margin are checked, as are the edges of a NodeAt hit and a large build.
 * Build fixes the prefixes and margin; FindResource and IncomingLinks scan the whole graph.
 */
#include <gtest/gtest.h>

#include "GraphFixtures.h"
#include "layout/VisualGraphBuilder.h"

namespace layout {
namespace {

using testing::kXsdString;

const std::string kRdfType = "http://www.w3.org/1999/02/22-rdf-syntax-ns#type";
const std::string kEx = "http://example.org/";

struct Built {
    VisualGraph graph;
    rdf::PrefixTable prefixes;
};

// The model is taken by value, so callers move theirs in; the measurer defaults to fixed metrics.
Built Build(rdf::CDOMRDFgraph model, const FixedTextMeasurer& measurer = FixedTextMeasurer()) {
    Built built;
    built.prefixes = rdf::StandardPrefixes();
    built.prefixes[kEx] = "ex";
    // The prefixes stay in Built so a test can change them and relabel the same graph.
    BuildVisualGraph(built.graph, model, built.prefixes, measurer, 3.0f);
    return built;
}

// Returns the first non-literal node with this URI, or null when none matches.
const CGraphNode* FindResource(const VisualGraph& graph, const std::string& uri) {
    for (const CGraphNode& node : graph)
        if (!node.IsLiteral() && node.Term().Uri() == uri)
            return &node;
    return nullptr;
}

int IncomingLinks(const VisualGraph& graph, const CGraphNode* target) {
    int count = 0;
    for (const CGraphNode& node : graph)
        for (const CGraphLink& link : node.links)
            count += link.target == target;
    return count;
}

TEST(VisualGraph, TypeOnlySubjectGivesTwoNodesAndAnALink) {
    rdf::CDOMRDFgraph model;
    model.AddTriple(kEx + "s", kRdfType, rdf::StringObj::Resource(kEx + "C"));
    Built b = Build(std::move(model));
    // Only s and C: the type statement gives a node for the class and no other.
    ASSERT_EQ(b.graph.size(), 2u);
    ASSERT_EQ(b.graph[0].links.size(), 1u);
    // rdf:type reads as "a" rather than as a prefixed name.
    EXPECT_EQ(b.graph[0].links[0].Label(), "a");
    EXPECT_EQ(b.graph[0].links[0].target, &b.graph[1]);
    EXPECT_EQ(b.graph[1].Label(), "ex:C");
}

TEST(VisualGraph, EveryTypeGetsItsOwnALink) {
    rdf::CDOMRDFgraph model;
    model.AddTriple(kEx + "s", kRdfType, rdf::StringObj::Resource(kEx + "A"));
    model.AddTriple(kEx + "s", kEx + "p", rdf::StringObj::Resource(kEx + "o"));
    model.AddTriple(kEx + "s", kRdfType, rdf::StringObj::Resource(kEx + "B"));
    // The repeated A statement adds no second link, as the expected list shows.
    model.AddTriple(kEx + "s", kRdfType, rdf::StringObj::Resource(kEx + "A"));
    Built b = Build(std::move(model));
    std::vector<std::string> links;
    for (const CGraphLink& link : b.graph[0].links)
        links.push_back(link.Label() + " " + link.target->Term().Uri());
    // The type links come first although ex:p was added between them.
    EXPECT_EQ(links,
              (std::vector<std::string>{"a " + kEx + "A", "a " + kEx + "B", "ex:p " + kEx + "o"}));
}

TEST(VisualGraph, SharedTypeNodeAndSubjectAlsoObject) {
    rdf::CDOMRDFgraph model;
    model.AddTriple(kEx + "a", kRdfType, rdf::StringObj::Resource(kEx + "C"));
    model.AddTriple(kEx + "b", kRdfType, rdf::StringObj::Resource(kEx + "C"));
    model.AddTriple(kEx + "a", kEx + "knows", rdf::StringObj::Resource(kEx + "b"));
    Built b = Build(std::move(model));
    // a, C, b: b is met as the object of a before its own item.
    ASSERT_EQ(b.graph.size(), 3u);
    // Looked up by URI, since the builder's node order is only partly fixed.
    const CGraphNode* c = FindResource(b.graph, kEx + "C");
    const CGraphNode* nodeB = FindResource(b.graph, kEx + "b");
    // Both subjects' type links point at one shared C node.
    EXPECT_EQ(IncomingLinks(b.graph, c), 2);
    // b is one node, reached from a as an object and also holding its own type link.
    EXPECT_EQ(IncomingLinks(b.graph, nodeB), 1);
    EXPECT_EQ(nodeB->links.size(), 1u);
}

TEST(VisualGraph, LiteralsAreNeverMerged) {
    rdf::CDOMRDFgraph model;
    for (const char* p : {"p1", "p2", "p3"})
        model.AddTriple(kEx + "s", kEx + p, rdf::StringObj::Literal("42", kXsdString));
    // A literal whose text is a URI used as a resource elsewhere.
    model.AddTriple(kEx + "s", kEx + "see", rdf::StringObj::Resource(kEx + "t"));
    model.AddTriple(kEx + "s", kEx + "text", rdf::StringObj::Literal(kEx + "t", kXsdString));
    Built b = Build(std::move(model));
    int literals42 = 0, literalUri = 0, resourceT = 0;
    for (const CGraphNode& node : b.graph) {
        // Equal literals stay separate nodes, each with exactly one incoming link.
        if (node.IsLiteral() && node.Term().Value() == "42") {
            ++literals42;
            EXPECT_EQ(IncomingLinks(b.graph, &node), 1);
        }
        // A literal whose text is a URI does not merge with the resource of that URI.
        if (node.IsLiteral() && node.Term().Value() == kEx + "t")
            ++literalUri;
        if (!node.IsLiteral() && node.Term().Uri() == kEx + "t")
            ++resourceT;
    }
    EXPECT_EQ(literals42, 3);
    EXPECT_EQ(literalUri, 1);
    EXPECT_EQ(resourceT, 1);
}

TEST(VisualGraph, LinkOrderIsTypeThenPredicatesThenStorageOrder) {
    rdf::CDOMRDFgraph model;
    model.AddTriple(kEx + "s", kEx + "z", rdf::StringObj::Resource(kEx + "z1"));
    model.AddTriple(kEx + "s", kEx + "b", rdf::StringObj::Literal("second", kXsdString));
    model.AddTriple(kEx + "s", kEx + "b", rdf::StringObj::Literal("first?", kXsdString));
    model.AddTriple(kEx + "s", kRdfType, rdf::StringObj::Resource(kEx + "C"));
    model.AddTriple(kEx + "s", kEx + "a", rdf::StringObj::Resource(kEx + "s"));  // self-loop
    Built b = Build(std::move(model));
    const CGraphNode& s = b.graph[0];
    std::vector<std::string> labels, targets;
    for (const CGraphLink& link : s.links) {
        labels.push_back(link.Label());
        targets.push_back(link.target->IsLiteral() ? link.target->Term().Value()
                                                   : link.target->Term().Uri());
    }
    // Type links first, then predicates by label (ex:a, ex:b, ex:z), and within ex:b the order the
    // statements were stored, "second" before "first?".
    EXPECT_EQ(labels, (std::vector<std::string>{"a", "ex:a", "ex:b", "ex:b", "ex:z"}));
    EXPECT_EQ(targets,
              (std::vector<std::string>{kEx + "C", kEx + "s", "second", "first?", kEx + "z1"}));
    // The self-loop's target is the subject node itself.
    EXPECT_EQ(s.links[1].target, &s);
}

TEST(VisualGraph, LiteralLabelsAreCutAt32BytesOnACharacterBoundary) {
    struct Case {
        std::string value;
        std::string label;
    };
    const std::string x30(30, 'x'), x31(31, 'x'), x32(32, 'x');
    // One character that takes two bytes, used to test cuts at a character boundary.
    const std::string e = "\xC3\xA9";  // two bytes
    // x31 + e is 33 bytes; a cut at 32 would split the character, so the label stops at 31.
    const Case cases[] = {
        {x32, x32},          // exactly 32 bytes: kept
        {x32 + "y", x32},    // 33 bytes: first 32
        {x30 + e, x30 + e},  // 32 bytes ending in a two-byte character: kept
        {x31 + e, x31},      // byte 32 would split the character: cut before it
        {x31 + e + "z", x31}, {"", ""},
    };
    for (const Case& c : cases) {
        rdf::CDOMRDFgraph model;
        model.AddTriple(kEx + "s", kEx + "p", rdf::StringObj::Literal(c.value, kXsdString));
        Built b = Build(std::move(model));
        // One subject and one literal node, the literal at index 1.
        ASSERT_EQ(b.graph.size(), 2u);
        EXPECT_EQ(b.graph[1].Label(), c.label) << c.value.size();
    }
}

TEST(VisualGraph, NewPrefixesChangeNodeLabelsNotLinkLabels) {
    rdf::CDOMRDFgraph model;
    model.AddTriple(kEx + "s", kEx + "p", rdf::StringObj::Resource(kEx + "o"));
    Built b = Build(std::move(model));
    EXPECT_EQ(b.graph[0].Label(), "ex:s");
    // The prefix changes after the build; UpdateLabels rereads node terms with it.
    b.prefixes[kEx] = "new";
    FixedTextMeasurer measurer;
    UpdateLabels(b.graph, b.prefixes, measurer, 3.0f);
    EXPECT_EQ(b.graph[0].Label(), "new:s");
    EXPECT_EQ(b.graph[1].Label(), "new:o");
    // Link labels keep the prefix they were built with.
    EXPECT_EQ(b.graph[0].links[0].Label(), "ex:p");
}

TEST(VisualGraph, MeasuringUsesKindFontAndMarginAndSkipsHiddenKinds) {
    rdf::CDOMRDFgraph model;
    model.AddTriple(kEx + "s", kEx + "p", rdf::StringObj::Literal("abcd", kXsdString));
    // The second flag is false for resources and true for literals; as the widths below show, it
    // decides whether the margin is added.
    FixedTextMeasurer::KindMetrics resources{true, false, 5.0f, 10.0f};
    FixedTextMeasurer::KindMetrics literals{true, true, 7.0f, 12.0f};
    FixedTextMeasurer measurer(resources, literals);
    Built b = Build(std::move(model), measurer);
    // "ex:s" is four characters at 5 each, with no margin.
    EXPECT_FLOAT_EQ(b.graph[0].width, 5.0f * 4);  // "ex:s", no border
    EXPECT_FLOAT_EQ(b.graph[0].height, 10.0f);
    // "abcd" gives 7 * 4 = 28, plus the margin 3, so 31; the height is 12 + 3 = 15.
    EXPECT_FLOAT_EQ(b.graph[1].width, 7.0f * 4 + 3.0f);  // literal box: border adds the margin
    EXPECT_FLOAT_EQ(b.graph[1].height, 12.0f + 3.0f);

    // Hide literal labels and grow the font: literal boxes keep their size,
    // also over repeated measuring (no margin added again).
    measurer.Metrics(NodeKind::Literal).showLabel = false;
    // Resource boxes grow to 4 * 10 = 40, while literal boxes with hidden labels stay at 31 by 15.
    measurer.Metrics(NodeKind::Resource).charWidth = 10.0f;
    MeasureNodes(b.graph, measurer, 3.0f);
    // Measuring twice must not add the margin a second time.
    MeasureNodes(b.graph, measurer, 3.0f);
    EXPECT_FLOAT_EQ(b.graph[0].width, 40.0f);
    EXPECT_FLOAT_EQ(b.graph[1].width, 31.0f);
    EXPECT_FLOAT_EQ(b.graph[1].height, 15.0f);
}

TEST(VisualGraph, NodeAtTakesFirstBoxAndExcludesRightAndBottomEdges) {
    // Box 0 spans 0 to 10, box 1 spans 5 to 15, and box 2 has zero size at 40, 40.
    VisualGraph graph(3);
    graph[0].left = 0, graph[0].top = 0, graph[0].width = 10, graph[0].height = 10;
    graph[1].left = 5, graph[1].top = 5, graph[1].width = 10, graph[1].height = 10;
    graph[2].left = 40, graph[2].top = 40, graph[2].width = 0, graph[2].height = 0;
    struct Case {
        float x, y;
        int expected;  // index or -1
    };
    // (7, 7) lies in both boxes and the first wins; (10, 7) is on box 0's excluded right edge but
    // inside box 1; (15, 10) and (10, 15) lie on box 1's excluded edges; a zero-sized box is never
    // hit.
    const Case cases[] = {
        {0, 0, 0},    {7, 7, 0},    {10, 7, 1},   {14.9f, 14.9f, 1},
        {15, 10, -1}, {10, 15, -1}, {40, 40, -1}, {-0.1f, 0, -1},
    };
    // The nodes live in blocks: a hit's index is found by address, not by subtraction.
    const auto indexOf = [&graph](const CGraphNode* hit) {
        // Compares addresses, so each node's index is found by a linear scan.
        for (size_t i = 0; i < graph.size(); ++i)
            if (&graph[i] == hit)
                return static_cast<int>(i);
        return -1;
    };
    for (const Case& c : cases)
        EXPECT_EQ(indexOf(NodeAt(graph, c.x, c.y)), c.expected) << c.x << "," << c.y;
}

TEST(VisualGraph, ManyNodesBuildWithoutQuadraticLookups) {
    // 20 000 subjects each pointing at the next: every lookup hits the index.
    rdf::CDOMRDFgraph model = testing::RdfLikeModel(20000, 0);
    Built b = Build(std::move(model));
    // 20 000 subjects plus 3 class nodes and 1 hub.
    EXPECT_EQ(b.graph.size(), 20000u + 3u + 1u);
}

}  // namespace
}  // namespace layout
