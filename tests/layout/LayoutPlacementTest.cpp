/*
 * Checks that the two ways of applying a layout result leave the graph the same. For each case,
 * two identical graphs are built, one request is prepared and the engine runs once. The result is
 * then applied to one graph with ReadBackLayout and to the other with PlaceLayout followed by
 * TakePlacement. The test compares every node's left and top, every link's points and the returned
 * extent.
 */
#include "layout/LayoutPlacement.h"

#include <gtest/gtest.h>

#include "GraphFixtures.h"
#include "layout/InProcessLayoutEngine.h"
#include "layout/ViewFilter.h"
#include "layout/VisualGraphBuilder.h"

namespace layout {
namespace {

// A graph of 30 subjects with their leaves, one of them linked to itself.
struct Built {
    VisualGraph graph;
    CLayout mirror;
    // The mirror is built from the whole graph before the view filter is applied, so the filter
    // hides parts only afterwards.
    explicit Built(const ViewFilter& filter) {
        rdf::PrefixTable prefixes = rdf::StandardPrefixes();
        rdf::CDOMRDFgraph model = testing::RdfLikeModel(30, 4);
        // This adds a triple from s0 to itself, which gives the graph the self-loop that the test
        // asserts before each case.
        model.AddTriple("http://example.org/s0", "http://example.org/self",
                        rdf::StringObj::Resource("http://example.org/s0"));
        BuildVisualGraph(graph, model, prefixes, FixedTextMeasurer(), 3.0f);
        mirror.BuildOgdfGraph(graph);
        ApplyViewFilter(graph, filter);
    }
};

bool HasSelfLoop(const VisualGraph& graph) {
    for (const CGraphNode& node : graph)
        for (const CGraphLink& link : node.links)
            if (link.target == &node)
                return true;
    return false;
}

// The placement made away from the graph and taken into it leaves the graph
// as the read-back on the graph's thread does: every box, every link's
// points, the extent; also when parts are hidden, and when a box changed its
// size while the layout ran.
TEST(LayoutPlacement, ATakenPlacementIsTheReadBack) {
    struct Case {
        LayoutKind kind;
        ViewFilter filter;
        bool resize;
    };
    const Case cases[] = {
        {kForceDirected, {}, false},
        {kForceDirected, {true, true}, false},
        {kHierarchical, {}, false},
        {kHierarchical, {true, false}, true},
        {kOrthogonal, {}, false},
        {kCircular, {false, true}, false},
        {kForceDirected, {false, false}, true},
    };
    InProcessLayoutEngine engine;
    for (const Case& c : cases) {
        // Both graphs come from the same model and filter, so any later difference can only come
        // from how the result was applied.
        Built read(c.filter), taken(c.filter);
        ASSERT_TRUE(HasSelfLoop(read.graph));
        const LayoutRequest request =
            PrepareLayout(read.mirror, read.graph, c.kind, LayoutParameters{});
        const EngineResult result = engine.Run(request.graph, request.kind, request.settings);
        ASSERT_TRUE(result.ok) << result.error;
        // Sizes change after the engine has run, and both graphs get the same change, so both
        // paths must use the current sizes rather than those in the request.
        if (c.resize) {
            for (Built* built : {&read, &taken}) {
                built->graph[0].width += 30;
                built->graph[3].height += 10;
            }
        }
        // When the request lists shown nodes or edges, the result covers only those, so before
        // read-back it is expanded with ExpandToMirror against the mirror's graph.
        const bool whole = request.shownNodes.empty() && request.shownEdges.empty();
        const Extent readExtent =
            ReadBackLayout(read.graph, request.kind,
                           whole ? result : ExpandToMirror(request, result, read.mirror.Graph()));
        LayoutPlacement placement = PlaceLayout(request, result);
        const Extent takenExtent = TakePlacement(taken.graph, placement);

        const std::string name = std::to_string(static_cast<int>(c.kind)) +
                                 (c.resize ? " resized" : "") + (whole ? "" : " with hidden parts");
        EXPECT_EQ(takenExtent, readExtent) << name;
        ASSERT_EQ(taken.graph.size(), read.graph.size());
        for (size_t i = 0; i < read.graph.size(); ++i) {
            const CGraphNode &a = read.graph[i], &b = taken.graph[i];
            EXPECT_EQ(b.left, a.left) << name << " node " << i;
            EXPECT_EQ(b.top, a.top) << name << " node " << i;
            for (size_t j = 0; j < a.links.size(); ++j)
                EXPECT_EQ(b.links[j].points, a.links[j].points)
                    << name << " node " << i << " link " << j;
        }
    }
}

}  // namespace
}  // namespace layout
