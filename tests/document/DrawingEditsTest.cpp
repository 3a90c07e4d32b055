// Expanding, collapsing and removing nodes of a laid-out drawing, and the
// state an undo restores: node for node and position for position.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "document/COrbDoc.h"
#include "document/TextRdfExport.h"
#include "document/WaitingNodes.h"
#include "rdf/Namespaces.h"

namespace document {
namespace {

const std::string kEx = "http://example.org/";
const std::string kKnows = kEx + "knows";
const std::string kName = kEx + "name";
const std::string kXsdString = "http://www.w3.org/2001/XMLSchema#string";

rdf::StringObj Res(const std::string& local) {
    return rdf::StringObj::Resource(kEx + local);
}
rdf::StringObj Text(const std::string& value) {
    return rdf::StringObj::Literal(value, kXsdString);
}

class ModelLoader : public GraphLoader {
public:
    bool Load(const std::string&, rdf::CDOMRDFgraph& graph, std::string&) override {
        // alice knows bob, bob knows carol, alice is named "Alice".
        graph.AddTriple(kEx + "alice", kKnows, Res("bob"));
        graph.AddTriple(kEx + "bob", kKnows, Res("carol"));
        graph.AddTriple(kEx + "alice", kName, Text("Alice"));
        return true;
    }
};

// What a user sees of one node: where it is, how large, what it says, where its links go.
struct NodePicture {
    std::string label;
    float left, top, width, height;
    std::vector<std::string> links;  // "predicate label -> target label", in order
    friend bool operator==(const NodePicture&, const NodePicture&) = default;
};

std::vector<NodePicture> Picture(const COrbDoc& doc) {
    std::vector<NodePicture> picture;
    for (const layout::CGraphNode& node : doc.m_graph) {
        NodePicture p{std::string(node.Label()), node.left, node.top, node.width, node.height, {}};
        for (const layout::CGraphLink& link : node.links)
            p.links.push_back(link.Label() + " -> " + std::string(link.target->Label()));
        picture.push_back(std::move(p));
    }
    return picture;
}

const NodePicture* Find(const std::vector<NodePicture>& picture, const std::string& label) {
    auto found = std::find_if(picture.begin(), picture.end(),
                              [&](const NodePicture& p) { return p.label == label; });
    return found == picture.end() ? nullptr : &*found;
}

bool Overlap(const NodePicture& a, const NodePicture& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

class DrawingEditsTest : public ::testing::Test {
protected:
    void SetUp() override {
        globalPrefixes[kEx] = "ex";
        ASSERT_TRUE(doc.OnOpenDocument("people"));
        ASSERT_TRUE(doc.ApplyLayout(layout::kForceDirected));
    }
    size_t Node(const std::string& local) const { return *FindResource(doc.m_graph, kEx + local); }

    ModelLoader loader;
    rdf::PrefixTable globalPrefixes = rdf::StandardPrefixes();
    COrbDoc doc{loader, globalPrefixes};
};

TEST_F(DrawingEditsTest, ExpandKeepsEveryNodeAndCollapseGivesTheDrawingBack) {
    const std::vector<NodePicture> loaded = Picture(doc);
    const DrawingState before = doc.SaveDrawing();

    // bob's neighbourhood: one statement already drawn, four new ones.
    rdf::CDOMRDFgraph around;
    around.AddTriple(kEx + "bob", kKnows, Res("carol"));
    around.AddTriple(kEx + "bob", kKnows, Res("dave"));
    around.AddTriple(kEx + "bob", kName, Text("Bob"));
    around.AddTriple(kEx + "erin", kKnows, Res("bob"));
    around.AddTriple(kEx + "bob", std::string(rdf::kRdfType), Res("Person"));
    const GrownCount grown = doc.ExpandAround(Node("bob"), around);
    EXPECT_EQ(grown.nodes.size(), 4u);  // dave, "Bob", erin, Person
    EXPECT_EQ(grown.links, 4u);
    EXPECT_TRUE(doc.CanCollapse(Node("bob")));

    const std::vector<NodePicture> expanded = Picture(doc);
    ASSERT_EQ(expanded.size(), loaded.size() + 4);
    for (const NodePicture& old : loaded) {
        const NodePicture* now = Find(expanded, old.label);
        ASSERT_TRUE(now) << old.label;
        EXPECT_EQ(now->left, old.left) << old.label;
        EXPECT_EQ(now->top, old.top) << old.label;
    }
    EXPECT_EQ(Find(expanded, "ex:bob")->links,
              (std::vector<std::string>{"ex:knows -> ex:carol", "a -> ex:Person",
                                        "ex:knows -> ex:dave", "ex:name -> Bob"}));
    EXPECT_EQ(Find(expanded, "ex:erin")->links, std::vector<std::string>{"ex:knows -> ex:bob"});
    // The new boxes lie in free space, inside the drawing.
    for (size_t i = loaded.size(); i < expanded.size(); ++i) {
        const NodePicture& added = expanded[i];
        EXPECT_GE(added.left, 0) << added.label;
        EXPECT_GE(added.top, 0) << added.label;
        EXPECT_LE(added.left + added.width, doc.m_extent.width) << added.label;
        for (size_t j = 0; j < expanded.size(); ++j)
            EXPECT_TRUE(i == j || !Overlap(added, expanded[j]))
                << added.label << " over " << expanded[j].label;
    }
    // The mirror follows, so the next layout sees the new nodes.
    EXPECT_EQ(doc.m_layout.Graph().sizes.size(), expanded.size());

    const DrawingState after = doc.SaveDrawing();
    ASSERT_TRUE(doc.Collapse(Node("bob")));
    EXPECT_EQ(Picture(doc), loaded);
    EXPECT_FALSE(doc.CanCollapse(Node("bob")));

    // Undo and redo are restorations of the states around the edit.
    doc.RestoreDrawing(after);
    EXPECT_EQ(Picture(doc), expanded);
    EXPECT_TRUE(doc.CanCollapse(Node("bob")));
    doc.RestoreDrawing(before);
    EXPECT_EQ(Picture(doc), loaded);
    EXPECT_EQ(doc.m_extent, before.extent);
}

TEST_F(DrawingEditsTest, CollapseTakesOnlyWhatItsOwnExpansionBrought) {
    rdf::CDOMRDFgraph aroundBob;
    aroundBob.AddTriple(kEx + "bob", kKnows, Res("dave"));
    aroundBob.AddTriple(kEx + "alice", kKnows, Res("dave"));  // a new link between loaded nodes
    ASSERT_EQ(doc.ExpandAround(Node("bob"), aroundBob).nodes.size(), 1u);
    rdf::CDOMRDFgraph aroundDave;
    aroundDave.AddTriple(kEx + "dave", kKnows, Res("frank"));
    aroundDave.AddTriple(kEx + "dave", kKnows, Res("carol"));
    ASSERT_EQ(doc.ExpandAround(Node("dave"), aroundDave).nodes.size(), 1u);

    ASSERT_TRUE(doc.Collapse(Node("bob")));
    const std::vector<NodePicture> now = Picture(doc);
    // dave came with bob's expansion and goes, with every link to or from it;
    // frank came with another expansion and stays; the load's nodes and links stay.
    EXPECT_FALSE(Find(now, "ex:dave"));
    ASSERT_TRUE(Find(now, "ex:frank"));
    EXPECT_EQ(Find(now, "ex:alice")->links,
              (std::vector<std::string>{"ex:knows -> ex:bob", "ex:name -> Alice"}));
    EXPECT_EQ(Find(now, "ex:bob")->links, std::vector<std::string>{"ex:knows -> ex:carol"});
    // Nothing is left to collapse around bob; nor around a node never expanded.
    EXPECT_FALSE(doc.Collapse(Node("bob")));
    EXPECT_FALSE(doc.Collapse(Node("carol")));
}

TEST_F(DrawingEditsTest, NothingNewChangesNothing) {
    const std::vector<NodePicture> loaded = Picture(doc);
    const unsigned generation = doc.DrawingGeneration();
    rdf::CDOMRDFgraph known;
    known.AddTriple(kEx + "alice", kKnows, Res("bob"));
    known.AddTriple(kEx + "alice", kName, Text("Alice"));
    const GrownCount grown = doc.ExpandAround(Node("alice"), known);
    EXPECT_TRUE(grown.nodes.empty());
    EXPECT_EQ(grown.links, 0u);
    EXPECT_FALSE(doc.CanCollapse(Node("alice")));
    EXPECT_EQ(Picture(doc), loaded);
    EXPECT_EQ(doc.DrawingGeneration(), generation);
    // A literal is no centre.
    const size_t literal = *IndexOf(doc.m_graph, doc.m_graph[Node("alice")].links[1].target);
    EXPECT_EQ(doc.ExpandAround(literal, known).links, 0u);
}

TEST_F(DrawingEditsTest, RemoveTakesTheNodeItsLinksAndItsLiterals) {
    const std::vector<NodePicture> loaded = Picture(doc);
    ASSERT_TRUE(doc.RemoveFromDrawing(Node("alice")));
    const std::vector<NodePicture> now = Picture(doc);
    EXPECT_FALSE(Find(now, "ex:alice"));
    EXPECT_FALSE(Find(now, "Alice"));
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0], *Find(loaded, "ex:bob"));  // bob and carol as they were
    EXPECT_EQ(now[1], *Find(loaded, "ex:carol"));
    EXPECT_FALSE(doc.RemoveFromDrawing(5));
}

}  // namespace
}  // namespace document

namespace document {
namespace {

// A page of carol's statements; `waiting` more wait behind it.
layout::WaitingStatementsNode Waiting(long long count, int nextOffset) {
    return {kEx + "carol", count, nextOffset};
}

TEST_F(DrawingEditsTest, PagesKeepOneMoreNodeCountingWhatWaits) {
    rdf::CDOMRDFgraph first;
    first.AddTriple(kEx + "carol", kKnows, Res("dave"));
    const GrownCount grown = doc.AddPage(Node("carol"), first, Waiting(4, 1));
    EXPECT_TRUE(grown.waitingChanged);
    std::optional<size_t> more = MoreNodeOf(doc.m_graph, kEx + "carol");
    ASSERT_TRUE(more);
    EXPECT_EQ(doc.m_graph[*more].Label(), "4 more");
    const std::vector<NodePicture> afterFirst = Picture(doc);
    const NodePicture& moreBox = *Find(afterFirst, "4 more");
    for (const NodePicture& other : afterFirst) {
        if (&other != &moreBox) {
            EXPECT_FALSE(Overlap(other, moreBox)) << other.label;
        }
    }
    EXPECT_EQ(Find(afterFirst, "ex:carol")->links.back(), "more -> 4 more");

    // The next page: the same node, counting less, where it stood.
    rdf::CDOMRDFgraph second;
    second.AddTriple(kEx + "erin", kKnows, Res("carol"));
    EXPECT_TRUE(doc.AddPage(Node("carol"), second, Waiting(3, 2)).waitingChanged);
    more = MoreNodeOf(doc.m_graph, kEx + "carol");
    ASSERT_TRUE(more);
    EXPECT_EQ(doc.m_graph[*more].Label(), "3 more");
    EXPECT_EQ(doc.m_graph[*more].left, moreBox.left);
    EXPECT_EQ(doc.m_graph[*more].More()->nextOffset, 2);

    // Collapse takes erin back and the count with it.
    ASSERT_TRUE(doc.Collapse(Node("carol")));
    EXPECT_EQ(Picture(doc), afterFirst);

    // The last page: nothing waits, the node goes; collapse brings it back.
    EXPECT_TRUE(doc.AddPage(Node("carol"), second, Waiting(0, 5)).waitingChanged);
    EXPECT_FALSE(MoreNodeOf(doc.m_graph, kEx + "carol"));
    ASSERT_TRUE(doc.Collapse(Node("carol")));
    ASSERT_TRUE(MoreNodeOf(doc.m_graph, kEx + "carol"));
    EXPECT_EQ(doc.m_graph[*MoreNodeOf(doc.m_graph, kEx + "carol")].Label(), "4 more");

    // Nothing new and the same count: nothing changes.
    const std::vector<NodePicture> before = Picture(doc);
    EXPECT_FALSE(doc.AddPage(Node("carol"), first, Waiting(4, 1)).waitingChanged);
    EXPECT_EQ(Picture(doc), before);
}

TEST_F(DrawingEditsTest, MoreNodeIsNoStatementAndGoesWithItsResource) {
    doc.AddPage(Node("carol"), rdf::CDOMRDFgraph(), Waiting(12345, 50));
    ASSERT_TRUE(MoreNodeOf(doc.m_graph, kEx + "carol"));
    EXPECT_EQ(doc.m_graph[*MoreNodeOf(doc.m_graph, kEx + "carol")].Label(), "12 345 more");
    std::string turtle;
    ExportGraphText(doc.m_graph, doc.m_graphPrefixes, GraphTextSyntax::NTriples, turtle);
    EXPECT_EQ(turtle.find("more"), std::string::npos) << turtle;
    EXPECT_EQ(std::count(turtle.begin(), turtle.end(), '\n'), 3);
    ASSERT_TRUE(doc.RemoveFromDrawing(Node("carol")));
    EXPECT_FALSE(MoreNodeOf(doc.m_graph, kEx + "carol"));
}

}  // namespace
}  // namespace document
