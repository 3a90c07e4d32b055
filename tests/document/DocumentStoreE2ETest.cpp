// From the bundled store to laid-out boxes: the real HTTP loader and parser,
// the document pipeline and every 2D layout (in-process and through the
// worker protocol's engine).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "TarnStoreProcess.h"
#include "document/COrbDoc.h"
#include "document/StoreGraphLoader.h"
#include "layout/OverlapRemoval.h"
#include "layout/WorkerLayoutEngine.h"
#include "rdf/Namespaces.h"
#include "store/StoreUrls.h"

namespace document {
namespace {

// A point counts as on the border when it lies within 0.05 of one of the box's four edge lines and
// within the box's span along that edge, widened by the same 0.05. For a box with left 10 and
// width 20, a point at x 30.04 with y inside the box passes, but x 30.1 fails.
bool OnBorder(const layout::CGraphNode& node, layout::PointF p) {
    const float tolerance = 0.05f;
    const float x0 = node.left, y0 = node.top, x1 = node.left + node.width,
                y1 = node.top + node.height;
    const bool insideX = p.x >= x0 - tolerance && p.x <= x1 + tolerance;
    const bool insideY = p.y >= y0 - tolerance && p.y <= y1 + tolerance;
    // onVertical tests the left and right edges and needs y inside the widened vertical range.
    // onHorizontal does the same for the top and bottom edges with x.
    const bool onVertical =
        (std::abs(p.x - x0) <= tolerance || std::abs(p.x - x1) <= tolerance) && insideY;
    const bool onHorizontal =
        (std::abs(p.y - y0) <= tolerance || std::abs(p.y - y1) <= tolerance) && insideX;
    return onVertical || onHorizontal;
}

// This is a closed-interval test with no tolerance, so a point exactly on an edge also counts as
// inside. Only the self-loop exception below uses it.
bool Inside(const layout::CGraphNode& node, layout::PointF p) {
    return p.x >= node.left && p.x <= node.left + node.width && p.y >= node.top &&
           p.y <= node.top + node.height;
}

// The drawing is sound: finite numbers, arrows from border to border (or, for
// self-loops and boxes that hold the other's centre, inside the box), the
// extent covers every box, no two boxes overlap.
void ExpectSoundDrawing(const COrbDoc& doc, const std::string& what) {
    // Problems are counted rather than failing at the first bad box, so one run reports every kind
    // of problem, each tagged with `what`.
    size_t badNumbers = 0, badEnds = 0, badExtent = 0, shortLinks = 0;
    for (const layout::CGraphNode& node : doc.m_graph) {
        if (!std::isfinite(node.left) || !std::isfinite(node.top))
            ++badNumbers;
        // A box counts as outside when it reaches past the extent's width or height, or starts at
        // a negative coordinate. The extent is measured from the origin 0,0.
        if (node.left + node.width > doc.m_extent.width ||
            node.top + node.height > doc.m_extent.height || node.left < 0 || node.top < 0)
            ++badExtent;
        for (const layout::CGraphLink& link : node.links) {
            // Links with fewer than two points are counted and skipped before any point or end
            // check reads their route.
            if (link.points.size() < 2) {
                ++shortLinks;
                continue;
            }
            for (layout::PointF p : link.points)
                if (!std::isfinite(p.x) || !std::isfinite(p.y))
                    ++badNumbers;
            // A self-loop is recognised by the target pointer being this very node. Link targets
            // must therefore point into doc.m_graph itself.
            const bool selfLoop = link.target == &node;
            if (!OnBorder(node, link.points.front()) &&
                !(selfLoop && Inside(node, link.points.front())))
                ++badEnds;
            // The last point is checked against the target box rather than the source box. Only a
            // self-loop may end inside its box.
            if (!OnBorder(*link.target, link.points.back()) &&
                !(selfLoop && Inside(node, link.points.back())))
                ++badEnds;
        }
    }
    EXPECT_EQ(badNumbers, 0u) << what;
    EXPECT_EQ(badEnds, 0u) << what;
    EXPECT_EQ(badExtent, 0u) << what;
    EXPECT_EQ(shortLinks, 0u) << what;
    // Overlaps are counted by layout::CountOverlaps over the whole graph, not by the helpers
    // above.
    EXPECT_EQ(layout::CountOverlaps(doc.m_graph), 0u) << what;
}

// One store process is shared by every test in the suite: it is created in SetUpTestSuite and
// deleted in TearDownTestSuite. Each test gets its own message sink, connection, loader and prefix
// table.
class DocumentStoreE2E : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_store = new testsupport::TarnStoreProcess(); }
    static void TearDownTestSuite() {
        delete s_store;
        s_store = nullptr;
    }
    static testsupport::TarnStoreProcess* s_store;

    rdf::RecordingMessageSink messages;
    // The connection takes the sink and the loader takes the connection. Members are constructed
    // in declaration order, so this order must be kept.
    store::StoreConnection connection{store::InternetSettings{}, messages};
    StoreGraphLoader loader{connection};
    rdf::PrefixTable globalPrefixes = rdf::StandardPrefixes();
};

// The pointer is non-null only between SetUpTestSuite and TearDownTestSuite.
testsupport::TarnStoreProcess* DocumentStoreE2E::s_store = nullptr;

// Each of the two graphs is opened through its store URL. The test checks that the rdf namespace
// is among the graph's prefixes and that there are more than ten nodes, then applies every plane
// layout kind in turn and checks each drawing.
TEST_F(DocumentStoreE2E, EveryLayoutOfAStoreGraphIsSound) {
    // Layouts run in worker processes, as in the application; the default
    // fixed-metrics measurer stands in for the renderer's font metrics.
    layout::WorkerLayoutEngine worker({TEST_LAYOUT_WORKER, "normal"});
    const char* graphs[] = {"http://graphs.tarndb.org/library/people",
                            "http://graphs.tarndb.org/library/catalogue"};
    for (const char* name : graphs) {
        COrbDoc doc(loader, globalPrefixes);
        doc.SetLayoutEngine(&worker);
        const std::string url = store::GraphUrl(s_store->StoreUrl(), name);
        // ASSERT ends the test on a failed open, because every later step needs a loaded graph.
        // LastError carries the reason.
        ASSERT_TRUE(doc.OnOpenDocument(url)) << doc.LastError();
        EXPECT_EQ(doc.m_graphPrefixes.count(rdf::kRdfNs), 1u);
        ASSERT_GT(doc.m_graph.size(), 10u) << name;
        // The layouts run one after another on the same document, so each starts from the
        // positions the previous one left. The label names the kind the document reports, not the
        // kind requested.
        for (const layout::LayoutKind kind : layout::kPlaneLayoutKinds) {
            ASSERT_TRUE(doc.ApplyLayout(kind)) << name << " " << kind << ": " << doc.LastError();
            ExpectSoundDrawing(
                doc, std::string(name) + " layout " + layout::LayoutName(doc.LayoutKind()));
        }
    }
}

// For six demo graphs, the hierarchical extent's width-to-height ratio must lie between 1/3 and 3.
// For example, 900 x 300 gives 3.0 and passes, while 1000 x 300 gives 3.33 and fails.
TEST_F(DocumentStoreE2E, HierarchicalDrawingsOfTheDemoGraphsAreNeitherRowsNorColumns) {
    layout::WorkerLayoutEngine worker({TEST_LAYOUT_WORKER, "normal"});
    const char* graphs[] = {"http://graphs.tarndb.org/library/people",
                            "http://graphs.tarndb.org/library/catalogue",
                            "http://graphs.tarndb.org/library/vocabulary",
                            "http://graphs.tarndb.org/org/branches",
                            "http://graphs.tarndb.org/places/gazetteer",
                            "http://graphs.tarndb.org/samples/awkward-names"};
    for (const char* name : graphs) {
        COrbDoc doc(loader, globalPrefixes);
        doc.SetLayoutEngine(&worker);
        ASSERT_TRUE(doc.OnOpenDocument(store::GraphUrl(s_store->StoreUrl(), name)))
            << doc.LastError();
        ASSERT_TRUE(doc.ApplyLayout(layout::kHierarchical)) << name << ": " << doc.LastError();
        // The kind is checked so that the aspect test below measures a hierarchical drawing.
        ASSERT_EQ(doc.LayoutKind(), layout::kHierarchical) << name;
        // The division is done in double. A zero height makes the ratio infinite or NaN, and
        // either fails the bounds.
        const double aspect = double(doc.m_extent.width) / doc.m_extent.height;
        EXPECT_GE(aspect, 1.0 / 3)
            << name << " " << doc.m_extent.width << " x " << doc.m_extent.height;
        EXPECT_LE(aspect, 3.0) << name << " " << doc.m_extent.width << " x " << doc.m_extent.height;
        ExpectSoundDrawing(doc, name);
    }
}

// This test needs no store process. A missing file must fail and leave the graph empty; then a
// small RDF/XML file written under ORB_BINARY_DIR is opened by file URL.
TEST(DocumentFileE2E, FileDocumentsLoadAndMissingFilesFailCleanly) {
    rdf::RecordingMessageSink messages;
    store::StoreConnection connection{store::InternetSettings{}, messages};
    StoreGraphLoader loader{connection};
    rdf::PrefixTable globalPrefixes = rdf::StandardPrefixes();
    COrbDoc doc(loader, globalPrefixes);
    EXPECT_FALSE(doc.OnOpenDocument("file:///nonexistent/orb/graph.rdf"));
    EXPECT_TRUE(doc.m_graph.empty());

    // A file:/// document loads like a store reply.
    const std::string path = std::string(ORB_BINARY_DIR) + "/document_e2e_small.rdf";
    // The temporary ofstream is flushed and closed at the end of this statement, before the file
    // is opened below.
    std::ofstream(path) << R"(<?xml version="1.0"?>
<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#" xmlns:ex="http://example.org/">
  <rdf:Description rdf:about="http://example.org/a">
    <ex:knows rdf:resource="http://example.org/a"/>
    <ex:name>A</ex:name>
  </rdf:Description>
</rdf:RDF>
)";
    COrbDoc fileDoc(loader, globalPrefixes);
    ASSERT_TRUE(fileDoc.OnOpenDocument("file://" + path)) << fileDoc.LastError();
    // The two nodes are the resource a and the literal "A". The knows statement points back at a,
    // so it adds a link but no node.
    EXPECT_EQ(fileDoc.m_graph.size(), 2u);
    // The first node is the subject a, and its label shortens the IRI with the ex prefix.
    EXPECT_EQ(fileDoc.m_graph[0].Label(), "ex:a");
    // The self-loop from knows exercises the inside exception for self-loop end points in
    // ExpectSoundDrawing.
    ASSERT_TRUE(fileDoc.ApplyLayout(layout::kOrthogonal));
    ExpectSoundDrawing(fileDoc, "file");
}

}  // namespace
}  // namespace document
