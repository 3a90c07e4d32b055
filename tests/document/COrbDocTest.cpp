/*
 * Tests COrbDoc's load and layout pipeline against a fake graph loader and a layout engine that
 * records its calls. Every document comes from the fixture's NewDoc, which hands it the shared
 * loader and prefix table and attaches the engine. A test can therefore change loader.models,
 * globalPrefixes or engine.fail before or between documents, then inspect the document's merged
 * prefixes, nodes, layout input, extent, title and selection. Opening a document builds the graph
 * without running a layout; only ApplyLayout calls the engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "document/COrbDoc.h"

namespace document {
namespace {

// kEx is the namespace of every test IRI. kXsdString is the full datatype IRI used for literals.
const std::string kEx = "http://example.org/";
const std::string kXsdString = "http://www.w3.org/2001/XMLSchema#string";

// Serves models by URL; anything else fails with a text.
class FakeLoader : public GraphLoader {
public:
    // Keyed by the exact URL passed to Load. Each function fills the graph for a successful load.
    std::map<std::string, std::function<void(rdf::CDOMRDFgraph&)>> models;
    // Counts every call, whether it fails or not, so a test can check that each open loads again.
    int loads = 0;
    bool Load(const std::string& url, rdf::CDOMRDFgraph& graph, std::string& errorText) override {
        ++loads;
        auto found = models.find(url);
        if (found == models.end()) {
            // Like a real load: some triples may already be in before the error.
            graph.AddTriple(kEx + "partial", kEx + "p", rdf::StringObj::Resource(kEx + "x"));
            errorText = "Parse error at line 3: not well-formed (invalid token)";
            return false;
        }
        found->second(graph);
        return true;
    }
};

// A chain of n resource nodes (n - 1 links).
std::function<void(rdf::CDOMRDFgraph&)> Chain(int n) {
    // Links nodes n0 to n(n-1) by next. Chain(3) gives n0→n1→n2 (two triples), and Chain(1) adds
    // nothing.
    return [n](rdf::CDOMRDFgraph& g) {
        for (int i = 0; i + 1 < n; ++i)
            g.AddTriple(kEx + "n" + std::to_string(i), kEx + "next",
                        rdf::StringObj::Resource(kEx + "n" + std::to_string(i + 1)));
    };
}

// Records the kind it was asked for and places nodes on a row.
class RecordingEngine : public layout::LayoutEngine {
public:
    std::vector<layout::LayoutKind> kinds;
    std::vector<int> qualities;
    bool fail = false;
    layout::EngineResult Run(const layout::EngineGraph& graph, layout::LayoutKind kind,
                             const layout::EngineSettings& settings) override {
        // The kind and quality are recorded before fail is checked, so a failed run is recorded
        // too.
        kinds.push_back(kind);
        qualities.push_back(settings.quality);
        layout::EngineResult r;
        if (fail) {
            r.error = "The layout engine stopped unexpectedly (signal 6).";
            return r;
        }
        r.ok = true;
        // Places the nodes left to right, 10 apart. A first node 20 wide has its centre at x 20,
        // and the next starts at 40. Each centre's y is 10 plus half the node height.
        float x = 10;
        for (layout::PointF s : graph.sizes) {
            r.centres.push_back({x + s.x / 2, 10 + s.y / 2});
            x += s.x + 10;
        }
        // One empty route per edge, so the result matches the edge count.
        r.routes.assign(graph.edges.size(), {});
        return r;
    }
};

class DocumentTest : public ::testing::Test {
protected:
    FakeLoader loader;
    // Starts from the standard prefixes. Tests add entries before calling NewDoc, since the
    // document is given the table when it is built.
    rdf::PrefixTable globalPrefixes = rdf::StandardPrefixes();
    RecordingEngine engine;

    std::unique_ptr<COrbDoc> NewDoc() {
        auto doc = std::make_unique<COrbDoc>(loader, globalPrefixes);
        doc->SetLayoutEngine(&engine);
        return doc;
    }
};

TEST_F(DocumentTest, PipelineMergesPrefixesBuildsGraphAndLayoutStructures) {
    // The document declares no prefix for this namespace, so the glob:p label of the predicate can
    // only come from the catalog.
    globalPrefixes["http://global.example/"] = "glob";
    globalPrefixes[kEx] = "globalname";
    loader.models["u"] = [](rdf::CDOMRDFgraph& g) {
        g.AddNamespace("ex", kEx);
        g.AddTriple(kEx + "s", "http://global.example/p", rdf::StringObj::Literal("v", kXsdString));
    };
    auto doc = NewDoc();
    ASSERT_TRUE(doc->OnOpenDocument("u"));
    EXPECT_FALSE(doc->IsModified());
    // The catalog's name wins over the document's own declaration, so labels
    // do not depend on which was loaded first.
    EXPECT_EQ(doc->m_graphPrefixes.at(kEx), "globalname");
    EXPECT_EQ(doc->m_graphPrefixes.at("http://global.example/"), "glob");
    // Two nodes: the subject resource and the literal object.
    ASSERT_EQ(doc->m_graph.size(), 2u);
    EXPECT_EQ(doc->m_graph[0].Label(), "globalname:s");
    EXPECT_EQ(doc->m_graph[0].links[0].Label(), "glob:p");
    EXPECT_GT(doc->m_graph[0].width, 0);
    // The first link is the first edge of the layout graph, index 0.
    EXPECT_EQ(doc->m_graph[0].links[0].ogdfEdge, 0);
    // The layout input holds one size per node.
    EXPECT_EQ(doc->m_layout.Graph().sizes.size(), 2u);
    EXPECT_EQ(doc->LayoutKind(), layout::kForceDirected);
    EXPECT_TRUE(engine.kinds.empty());  // no layout until the view asks
}

TEST_F(DocumentTest, FailedLoadLeavesNothingAndUsesNoTitleNumber) {
    loader.models[kEx + "good"] = Chain(2);
    // A failed open must not advance the counter. The next successful document is then titled
    // "graph" followed by this same number.
    const int counterBefore = TitleCounter();
    auto failed = NewDoc();
    EXPECT_FALSE(failed->OnOpenDocument(kEx + "bad"));
    // The loader's error text reaches the document unchanged.
    EXPECT_EQ(failed->LastError(), "Parse error at line 3: not well-formed (invalid token)");
    EXPECT_EQ(TitleCounter(), counterBefore);
    // A document that failed keeps no partial graph.
    EXPECT_TRUE(failed->m_graph.empty());
    EXPECT_TRUE(failed->m_layout.Graph().sizes.empty());

    // The window names a document once its load succeeded.
    auto doc = NewDoc();
    ASSERT_TRUE(doc->OnOpenDocument(kEx + "good"));
    // The title is the numbered "graph" name, while the display name is the full URL.
    doc->SetPathName(kEx + "good");
    EXPECT_EQ(doc->Title(), "graph" + std::to_string(counterBefore));
    EXPECT_EQ(doc->DisplayName(), kEx + "good");
}

TEST_F(DocumentTest, TitlesOfStoreGraphsAndRequests) {
    loader.models["http://h/store?graph=g"] = Chain(3);
    loader.models["http://h/store?query=q"] = Chain(3);
    const auto open = [this](const std::string& url) {
        auto doc = NewDoc();
        EXPECT_TRUE(doc->OnOpenDocument(url));
        doc->SetPathName(url);
        return doc;
    };
    // A store URL with graph= is titled by the graph name alone.
    EXPECT_EQ(open("http://h/store?graph=g")->Title(), "g");
    // Each run of a request is its own document with its own title.
    auto q1 = open("http://h/store?query=q"), q2 = open("http://h/store?query=q");
    EXPECT_NE(q1->Title(), q2->Title());
    // Three loads for three opens: a repeated request is fetched again each time.
    EXPECT_EQ(loader.loads, 3);
}

// The fallback limits are: orthogonal up to 100 nodes, then hierarchical; hierarchical up to 500,
// then force-directed. Orthogonal over 500 also ends at force-directed, and circular is kept at
// 501. For example, 101 nodes asked for orthogonal run hierarchical.
TEST_F(DocumentTest, LayoutFallbacksByNodeCount) {
    struct Case {
        int nodes;
        layout::LayoutKind kind, expected;
    };
    const Case cases[] = {
        {100, layout::kOrthogonal, layout::kOrthogonal},
        {101, layout::kOrthogonal, layout::kHierarchical},
        {500, layout::kHierarchical, layout::kHierarchical},
        {501, layout::kHierarchical, layout::kForceDirected},
        {501, layout::kOrthogonal, layout::kForceDirected},
        {501, layout::kCircular, layout::kCircular},
    };
    for (const Case& c : cases) {
        // Each node count gets its own URL, so the models of the cases do not collide.
        const std::string url = "chain" + std::to_string(c.nodes);
        loader.models[url] = Chain(c.nodes);
        auto doc = NewDoc();
        ASSERT_TRUE(doc->OnOpenDocument(url));
        ASSERT_EQ(doc->m_graph.size(), static_cast<size_t>(c.nodes));
        ASSERT_TRUE(doc->ApplyLayout(c.kind)) << doc->LastError();
        // The engine is shared by all cases, so kinds.back() is the kind of the latest run.
        EXPECT_EQ(engine.kinds.back(), c.expected) << c.nodes << "/" << c.kind;
        EXPECT_EQ(doc->LayoutKind(), c.expected) << c.nodes << "/" << c.kind;
    }
}

TEST_F(DocumentTest, LayoutSetsExtentAndAFailedLayoutKeepsTheDrawing) {
    loader.models["u"] = Chain(3);
    auto doc = NewDoc();
    ASSERT_TRUE(doc->OnOpenDocument("u"));
    const unsigned generation = doc->DrawingGeneration();
    ASSERT_TRUE(doc->ApplyLayout(layout::kCircular));
    // A successful layout starts a new drawing generation.
    EXPECT_NE(doc->DrawingGeneration(), generation);
    float maxRight = 0, maxBottom = 0;
    for (const layout::CGraphNode& n : doc->m_graph) {
        maxRight = std::max(maxRight, n.left + n.width);
        maxBottom = std::max(maxBottom, n.top + n.height);
    }
    // The extent is the furthest right and bottom edge of any node, truncated to int, plus a
    // margin of 50. For example, a right edge of 95.6 gives a width of 145.
    EXPECT_EQ(doc->m_extent,
              (layout::Extent{static_cast<int>(maxRight) + 50, static_cast<int>(maxBottom) + 50}));
    const float left = doc->m_graph[1].left;
    const auto points = doc->m_graph[0].links[0].points;

    // After the failed run, the kind, the node positions and the edge points must all be as
    // before.
    engine.fail = true;
    EXPECT_FALSE(doc->ApplyLayout(layout::kHierarchical));
    EXPECT_EQ(doc->LastError(), "The layout engine stopped unexpectedly (signal 6).");
    EXPECT_EQ(doc->LayoutKind(), layout::kCircular);
    EXPECT_EQ(doc->m_graph[1].left, left);
    EXPECT_EQ(doc->m_graph[0].links[0].points, points);
    EXPECT_FALSE(doc->ApplyLayout(layout::k3D));
}

// DeleteContents returns the kind to force-directed and clears the graph. The extent falls back to
// the bare 50 margin.
TEST_F(DocumentTest, DeleteContentsResetsKindAndGraph) {
    loader.models["u"] = Chain(3);
    auto doc = NewDoc();
    ASSERT_TRUE(doc->OnOpenDocument("u"));
    ASSERT_TRUE(doc->ApplyLayout(layout::kEnergy));
    EXPECT_EQ(doc->LayoutKind(), layout::kEnergy);
    doc->DeleteContents();
    EXPECT_EQ(doc->LayoutKind(), layout::kForceDirected);
    EXPECT_TRUE(doc->m_graph.empty());
    EXPECT_EQ(doc->m_extent, (layout::Extent{50, 50}));
}

TEST_F(DocumentTest, PrefixEditRelabelsNodesAndRemeasures) {
    loader.models["u"] = [](rdf::CDOMRDFgraph& g) {
        g.AddNamespace("ex", kEx);
        g.AddTriple(kEx + "s", kEx + "p", rdf::StringObj::Resource(kEx + "o"));
    };
    auto doc = NewDoc();
    layout::FixedTextMeasurer measurer;
    // The measurer is set before loading, so the widths measured at load already use it.
    doc->SetTextMeasurer(&measurer);
    ASSERT_TRUE(doc->OnOpenDocument("u"));
    // At the fixed 6 per character, "ex:s" (4 characters) is 24 wide. After the edit, "longer:s"
    // (8 characters) is 48.
    EXPECT_FLOAT_EQ(doc->m_graph[0].width, 4 * 6.0f);  // "ex:s"
    rdf::PrefixTable edited = doc->m_graphPrefixes;
    edited[kEx] = "longer";
    const unsigned generation = doc->DrawingGeneration();
    doc->SetGraphPrefixes(edited);
    EXPECT_NE(doc->DrawingGeneration(), generation);  // the mini-map picture is made again
    EXPECT_EQ(doc->m_graph[0].Label(), "longer:s");
    EXPECT_FLOAT_EQ(doc->m_graph[0].width, 8 * 6.0f);
    // The link label still reads ex:p, so this prefix edit relabels and remeasures nodes but not
    // links.
    EXPECT_EQ(doc->m_graph[0].links[0].Label(), "ex:p");
    // A point just inside the node's top-left corner still hits the first node after remeasuring.
    EXPECT_EQ(doc->NodeAt(doc->m_graph[0].left + 1, doc->m_graph[0].top + 1), &doc->m_graph[0]);
}

// Measurer returns the same object until SetStyle. After it, a new object measures with the new
// fonts, and a reference to the old one keeps the old widths.
TEST_F(DocumentTest, TheDefaultMeasurerStaysUntilTheStyleChanges) {
    auto doc = NewDoc();
    const layout::TextMeasurer& first = doc->Measurer();
    EXPECT_EQ(&doc->Measurer(), &first);  // no new one per call
    const auto width = [](const layout::TextMeasurer& measurer) {
        return measurer.MeasureLabel(layout::NodeKind::Resource, "abcd", {0, 0})->width;
    };
    const float before = width(first);
    style::CDrawStyle style = doc->CurrentStyle();
    // Doubling the resource font size doubles the width of a resource label.
    style.resources.fontSize *= 2;
    doc->SetStyle(style);
    const layout::TextMeasurer& second = doc->Measurer();
    EXPECT_NE(&second, &first);
    EXPECT_FLOAT_EQ(width(second), 2 * before);
    // What a task still holds keeps measuring as it did.
    EXPECT_FLOAT_EQ(width(first), before);
    EXPECT_EQ(&doc->Measurer(), &second);
}

TEST_F(DocumentTest, PatternsUseTheDocumentsPrefixesAndAReloadForgetsTheHistory) {
    loader.models["u"] = [](rdf::CDOMRDFgraph& g) {
        g.AddNamespace("ex", kEx);
        // Three nodes: ex:s, the object in another namespace, and the literal "v".
        g.AddTriple(kEx + "s", kEx + "p", rdf::StringObj::Resource("http://other.org/o"));
        g.AddTriple(kEx + "s", kEx + "q", rdf::StringObj::Literal("v", kXsdString));
    };
    auto doc = NewDoc();
    ASSERT_TRUE(doc->OnOpenDocument("u"));
    EXPECT_EQ(doc->HighlightMode(), kOutEdges);
    // Among the resources, "ex:*" matches only ex:s, since the other object does not use the ex
    // namespace.
    doc->SelectByPattern(PatternKind::Resources, false, "ex:*");
    EXPECT_EQ(SelectionCountText(doc->m_graph), "1 of 3 selected");
    // The neighbours of s are both objects. With all three nodes selected, the text becomes "3
    // nodes".
    EXPECT_TRUE(doc->SelectNeighbours());
    EXPECT_EQ(SelectionCountText(doc->m_graph), "3 nodes");
    // SelectionBack returns to the selection before SelectNeighbours.
    EXPECT_TRUE(doc->SelectionBack());
    EXPECT_EQ(SelectionCountText(doc->m_graph), "1 of 3 selected");
    // The datatype is given in prefixed form and must match the literal's full xsd:string IRI.
    doc->SelectByPattern(PatternKind::Literals, false, "v", "xsd:string");
    EXPECT_EQ(SelectionCountText(doc->m_graph), "1 of 3 selected");

    // Opening the same URL again leaves the selection history empty in both directions.
    ASSERT_TRUE(doc->OnOpenDocument("u"));
    EXPECT_FALSE(doc->m_selectionHistory.CanGoBack());
    EXPECT_FALSE(doc->m_selectionHistory.CanGoForward());
}

}  // namespace
}  // namespace document
