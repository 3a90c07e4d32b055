// Every plane layout on the same fixtures, checked for the same promises:
// the run succeeds, every node gets a finite place, no two boxes overlap, the
// drawing starts at the margin, and the same graph gives the same drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GraphFixtures.h"
#include "layout/InProcessLayoutEngine.h"
#include "layout/LayoutModule.h"
#include "layout/OverlapRemoval.h"

namespace layout {
namespace {

using testing::AllFinite;
using testing::BoxesGraph;
using testing::RdfLikeEngineGraph;

struct Fixture {
    std::string name;
    EngineGraph graph;
};

std::vector<Fixture> SmallFixtures() {
    std::vector<EngineEdge> star;
    for (int i = 1; i < 40; ++i)
        star.push_back({0, i});
    // 90 subjects in a chain, four literal leaves each: 450 nodes, just under
    // the hierarchical layout's limit. (Random links between subjects make dot
    // take minutes at this size.)
    std::vector<EngineEdge> chain;
    for (int s = 0; s < 90; ++s) {
        if (s + 1 < 90)
            chain.push_back({s, s + 1});
        for (int k = 0; k < 4; ++k)
            chain.push_back({s, 90 + 4 * s + k});
    }
    return {
        {"empty", BoxesGraph(0, {})},
        {"one node", BoxesGraph(1, {})},
        {"self-loop", BoxesGraph(2, {{0, 0}, {0, 1}})},
        {"multi-edge", BoxesGraph(2, {{0, 1}, {0, 1}, {1, 0}})},
        {"two components", BoxesGraph(4, {{0, 1}, {2, 3}})},
        {"star", BoxesGraph(40, star)},
        {"rdf-like 90", RdfLikeEngineGraph(90)},
        {"chain of subjects 450", BoxesGraph(450, chain)},
    };
}

// Checks the promises of one layout on one graph; returns the centres.
std::vector<PointF> ExpectSoundLayout(const LayoutModule& module, const Fixture& fixture) {
    const std::string what = fixture.name + " " + LayoutName(module.kind);
    EngineSettings settings;
    settings.quality = ForceQualityFor(static_cast<int>(fixture.graph.sizes.size()));
    InProcessLayoutEngine engine;
    const EngineResult result = engine.Run(fixture.graph, module.kind, settings);
    EXPECT_TRUE(result.ok) << what << ": " << result.error;
    if (!result.ok)
        return {};
    EXPECT_EQ(result.centres.size(), fixture.graph.sizes.size()) << what;
    EXPECT_EQ(result.routes.size(), fixture.graph.edges.size()) << what;
    EXPECT_TRUE(AllFinite(result)) << what;
    EXPECT_EQ(CountOverlaps(result.centres, fixture.graph.sizes), 0u) << what;
    if (module.wholeRoutes) {
        for (const auto& route : result.routes)
            EXPECT_GE(route.size(), 2u) << what;
    }
    if (!result.centres.empty()) {
        float minLeft = INFINITY, minTop = INFINITY;
        for (size_t i = 0; i < result.centres.size(); ++i) {
            minLeft = std::min(minLeft, result.centres[i].x - fixture.graph.sizes[i].x / 2);
            minTop = std::min(minTop, result.centres[i].y - fixture.graph.sizes[i].y / 2);
        }
        EXPECT_NEAR(minLeft, 10.0f, 0.01f) << what;
        EXPECT_NEAR(minTop, 10.0f, 0.01f) << what;
    }
    const EngineResult again = engine.Run(fixture.graph, module.kind, settings);
    EXPECT_TRUE(again.centres == result.centres) << what << ": not deterministic";
    return result.centres;
}

TEST(LayoutHarness, EveryLayoutKeepsItsPromisesOnSmallGraphs) {
    for (const LayoutModule& module : PlaneLayoutModules())
        for (const Fixture& fixture : SmallFixtures())
            if (module.maxNodes == 0 ||
                fixture.graph.sizes.size() <= static_cast<size_t>(module.maxNodes))
                ExpectSoundLayout(module, fixture);
}

TEST(LayoutHarness, UnlimitedLayoutsKeepTheirPromisesOnBigGraphs) {
    for (const int nodes : {10000, 100000}) {
        const Fixture fixture{"rdf-like " + std::to_string(nodes), RdfLikeEngineGraph(nodes)};
        for (const LayoutModule& module : PlaneLayoutModules())
            if (module.maxNodes == 0)
                ExpectSoundLayout(module, fixture);
    }
}

TEST(LayoutHarness, EveryPlaneLayoutHasOneRecord) {
    for (const LayoutKind kind : kPlaneLayoutKinds) {
        const LayoutModule* module = ModuleOf(kind);
        ASSERT_NE(module, nullptr) << kind;
        EXPECT_EQ(module->kind, kind);
    }
    EXPECT_EQ(ModuleOf(k3D), nullptr);
    EXPECT_EQ(PlaneLayoutModules().size(), std::size(kPlaneLayoutKinds));
}

}  // namespace
}  // namespace layout
