/*
 * Checks ApplyViewFilter, which hides literals and type links according to its two flags. The
 * filter runs on a small people model, and the tests follow how hidden parts then pass through
 * layout. PrepareLayout builds the engine request from the shown nodes only. The in-process engine
 * runs it, ExpandToMirror widens the result to the full mirror, and ReadBackLayout writes boxes
 * back and returns the extent. Hidden nodes end on a shown neighbour's centre, and NodeAt passes
 * over them. Shown turns the visible state into a set of strings, so each case compares as one set
 * equality.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "GraphFixtures.h"
#include "layout/CLayout.h"
#include "layout/InProcessLayoutEngine.h"
#include "layout/OverlapRemoval.h"
#include "layout/ViewFilter.h"
#include "layout/VisualGraphBuilder.h"

namespace layout {
namespace {

using testing::kXsdString;

const std::string kType = "http://www.w3.org/1999/02/22-rdf-syntax-ns#type";
const std::string kEx = "http://example.org/";

// The mirror is built from graph, so graph must be complete before BuildOgdfGraph runs.
struct Built {
    VisualGraph graph;
    CLayout mirror;
};

// alice and bob are people with names; Person is a class with a label and a
// super-class; doc's only statement is its type Thing.
void BuildPeople(Built& built) {
    rdf::CDOMRDFgraph model;
    model.Reset();
    // Wraps a local name into a resource under the example namespace.
    auto res = [](const std::string& name) { return rdf::StringObj::Resource(kEx + name); };
    model.AddTriple(kEx + "alice", kType, res("Person"));
    model.AddTriple(kEx + "alice", kEx + "name", rdf::StringObj::Literal("Alice", kXsdString));
    model.AddTriple(kEx + "alice", kEx + "knows", res("bob"));
    model.AddTriple(kEx + "bob", kType, res("Person"));
    model.AddTriple(kEx + "bob", kEx + "name", rdf::StringObj::Literal("Bob", kXsdString));
    model.AddTriple(kEx + "Person", kEx + "label", rdf::StringObj::Literal("Person", kXsdString));
    model.AddTriple(kEx + "Person", kEx + "subClassOf", res("Agent"));
    model.AddTriple(kEx + "doc", kType, res("Thing"));
    // Adding ex gives the short labels used in the expected sets, such as ex:alice.
    rdf::PrefixTable prefixes = rdf::StandardPrefixes();
    prefixes[kEx] = "ex";
    // 3.0f is the margin passed to measuring.
    BuildVisualGraph(built.graph, model, prefixes, FixedTextMeasurer(), 3.0f);
    built.mirror.BuildOgdfGraph(built.graph);
}

// The shown nodes by label, and the shown links as "source predicate target".
std::set<std::string> Shown(const VisualGraph& graph) {
    std::set<std::string> shown;
    // Hidden nodes contribute neither their label nor any of their links.
    for (const CGraphNode& node : graph) {
        if (node.hidden)
            continue;
        // Node labels and link strings share one set, so two nodes with equal labels collapse into
        // one entry.
        shown.emplace(node.Label());
        for (const CGraphLink& link : node.links)
            if (IsShown(link))
                shown.insert(std::string(node.Label()) + " " + link.Label() + " " +
                             std::string(link.target->Label()));
    }
    return shown;
}

TEST(ViewFilter, HidesLiteralsTypeLinksAndTypesLeftAlone) {
    const std::set<std::string> resources = {"ex:alice", "ex:bob", "ex:Person", "ex:Agent",
                                             "ex:doc"};
    const std::set<std::string> links = {"ex:alice ex:knows ex:bob",
                                         "ex:Person ex:subClassOf ex:Agent"};
    const std::set<std::string> literals = {"Alice",
                                            "Bob",
                                            "Person",
                                            "ex:alice ex:name Alice",
                                            "ex:bob ex:name Bob",
                                            "ex:Person ex:label Person"};
    // Type links carry the label "a"; ex:Thing appears only as the target of doc's type link.
    const std::set<std::string> types = {"ex:alice a ex:Person", "ex:bob a ex:Person",
                                         "ex:doc a ex:Thing", "ex:Thing"};
    // Unions the given sets into one expected set.
    auto join = [](std::initializer_list<std::set<std::string>> parts) {
        std::set<std::string> all;
        for (const auto& part : parts)
            all.insert(part.begin(), part.end());
        return all;
    };
    struct Case {
        ViewFilter filter;
        std::set<std::string> expected;
    };
    // A class that still has shown links of its own (Person) stays when the
    // type links go; one known only as a type (Thing) goes with them; a
    // resource whose only link was its type (doc) stays.
    const Case cases[] = {
        {{false, false}, join({resources, links, literals, types})},
        {{true, false}, join({resources, links, types})},
        {{false, true}, join({resources, links, literals})},
        {{true, true}, join({resources, links})},
    };
    // A fresh model per case, so no hiding is left over from an earlier filter.
    for (const Case& c : cases) {
        Built built;
        BuildPeople(built);
        ApplyViewFilter(built.graph, c.filter);
        EXPECT_EQ(Shown(built.graph), c.expected)
            << c.filter.hideLiterals << " " << c.filter.hideTypeLinks;
    }
}

TEST(ViewFilter, TogglingBackShowsEverythingAgain) {
    Built built;
    BuildPeople(built);
    // Nothing is hidden yet, so this is the full view to return to.
    const std::set<std::string> all = Shown(built.graph);
    ApplyViewFilter(built.graph, {true, true});
    // An empty filter has both flags off and must clear every hidden flag that the first call set.
    ApplyViewFilter(built.graph, {});
    EXPECT_EQ(Shown(built.graph), all);
    for (const CGraphNode& node : built.graph) {
        EXPECT_FALSE(node.hidden);
        for (const CGraphLink& link : node.links)
            EXPECT_FALSE(link.hidden);
    }
}

// What a document does: prepare on what is shown, run, expand, read back.
Extent LayOut(Built& built, LayoutKind kind, LayoutRequest* made = nullptr) {
    // Default LayoutParameters; the request holds only what the filter left shown.
    const LayoutRequest request =
        PrepareLayout(built.mirror, built.graph, kind, LayoutParameters{});
    InProcessLayoutEngine engine;
    const EngineResult result = engine.Run(request.graph, request.kind, request.settings);
    // EXPECT rather than ASSERT, so the result is still expanded and read back when the run fails.
    EXPECT_TRUE(result.ok) << result.error;
    // The request is copied out only when the caller asks for it.
    if (made)
        *made = request;
    // ExpandToMirror widens the engine's positions to the whole mirror graph, and ReadBackLayout
    // then writes them into the boxes and returns the drawing's extent.
    return ReadBackLayout(built.graph, request.kind,
                          ExpandToMirror(request, result, built.mirror.Graph()));
}

TEST(ViewFilter, TheLayoutRunsOnWhatIsShown) {
    // The same checks run for each of the four layout kinds.
    for (const LayoutKind kind : {kForceDirected, kHierarchical, kEnergy, kCircular}) {
        Built built;
        built.graph.clear();
        rdf::PrefixTable prefixes = rdf::StandardPrefixes();
        // 40 subjects with 6 literals each: 240 literals, which the filter later hides along with
        // 3 classes.
        rdf::CDOMRDFgraph model = testing::RdfLikeModel(40, 6);
        BuildVisualGraph(built.graph, model, prefixes, FixedTextMeasurer(), 3.0f);
        built.mirror.BuildOgdfGraph(built.graph);
        // Laid out unfiltered first, as the size to compare against.
        const Extent full = LayOut(built, kind);

        ApplyViewFilter(built.graph, {true, true});
        LayoutRequest request;
        const Extent smaller = LayOut(built, kind, &request);
        // The engine saw exactly the shown nodes.
        ASSERT_EQ(request.graph.sizes.size(), ShownNodeCount(built.graph)) << kind;
        EXPECT_EQ(request.graph.sizes.size(), 41u) << kind;  // 40 subjects and the hub
        // The mirror still counts every node, hidden ones included, so the expansion can cover all
        // of them.
        EXPECT_EQ(request.mirrorNodes, built.mirror.Graph().sizes.size());
        // Without 240 literals and 3 classes the drawing is much smaller, and
        // its shown boxes keep clear of each other.
        EXPECT_LT(double(smaller.width) * smaller.height, 0.5 * double(full.width) * full.height)
            << kind;
        // Only shown boxes are copied out, since hidden ones sit on top of a neighbour and are
        // allowed to overlap.
        VisualGraph shown;
        for (const CGraphNode& node : built.graph)
            if (!node.hidden)
                shown.push_back(node);
        EXPECT_EQ(CountOverlaps(shown), 0u) << kind;
        for (const CGraphNode& node : shown) {
            // Each shown box must end inside the extent that ReadBackLayout returned.
            EXPECT_LE(node.left + node.width, smaller.width) << kind;
            EXPECT_LE(node.top + node.height, smaller.height) << kind;
        }

        // Toggled back, the next layout has every node again.
        ApplyViewFilter(built.graph, {});
        LayOut(built, kind, &request);
        // With nothing hidden, every node goes to the engine.
        EXPECT_EQ(request.graph.sizes.size(), built.graph.size()) << kind;
        // An empty shownNodes means no mapping from shown nodes to mirror nodes is needed.
        EXPECT_TRUE(request.shownNodes.empty()) << kind;
    }
}

TEST(ViewFilter, HiddenNodesSitOnAShownNeighbour) {
    Built built;
    BuildPeople(built);
    // Literals hidden, type links kept, so each hidden node is a literal reached from one subject.
    ApplyViewFilter(built.graph, {true, false});
    LayOut(built, kForceDirected);
    for (const CGraphNode& node : built.graph) {
        for (const CGraphLink& link : node.links) {
            // Only links into hidden nodes are checked; shown targets keep their own places.
            if (!link.target->hidden)
                continue;
            // Centre of the source box, where its hidden target's centre must land to within 1e-3.
            const PointF c{node.left + node.width / 2, node.top + node.height / 2};
            const CGraphNode& t = *link.target;
            EXPECT_NEAR(t.left + t.width / 2, c.x, 1e-3) << t.Label();
            EXPECT_NEAR(t.top + t.height / 2, c.y, 1e-3) << t.Label();
        }
    }
}

TEST(ViewFilter, HitTestsSkipHiddenBoxes) {
    Built built;
    BuildPeople(built);
    ApplyViewFilter(built.graph, {true, false});
    LayOut(built, kForceDirected);
    // A hidden literal lies under its subject: the subject is found there.
    for (const CGraphNode& node : built.graph) {
        if (!node.hidden)
            continue;
        // The hidden literal's centre is its subject's centre, so the hit must be the shown
        // subject, never the hidden box.
        const CGraphNode* hit =
            NodeAt(built.graph, node.left + node.width / 2, node.top + node.height / 2);
        ASSERT_NE(hit, nullptr) << node.Label();
        EXPECT_FALSE(hit->hidden) << node.Label();
    }
}

}  // namespace
}  // namespace layout
