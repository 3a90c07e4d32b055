/*
 * Builds the graphs that the layout tests share. RdfLikeModel makes a triple model of typed
 * subjects, each tied to one hub, chained to the next and carrying literal leaves. BoxesGraph
 * makes equal boxes with the given edges. RdfLikeEngineGraph makes a seeded random engine graph of
 * class hubs, subjects and leaves. Because the random widths and links come from an mt19937 seeded
 * by the caller, the same arguments always give the same graph. AllFinite checks that a layout
 * result has no NaN or infinite coordinate.
 */
#include "GraphFixtures.h"

#include <cmath>
#include <random>

namespace layout::testing {

rdf::CDOMRDFgraph RdfLikeModel(int subjects, int leaves) {
    rdf::CDOMRDFgraph model;
    model.Reset();
    const std::string ex = "http://example.org/";
    for (int i = 0; i < subjects; ++i) {
        const std::string s = ex + "s" + std::to_string(i);
        // Classes cycle through i % 3, so there are never more than three class resources.
        model.AddTriple(s, "http://www.w3.org/1999/02/22-rdf-syntax-ns#type",
                        rdf::StringObj::Resource(ex + "Class" + std::to_string(i % 3)));
        model.AddTriple(s, ex + "hub", rdf::StringObj::Resource(ex + "hub"));
        // Only the following subject is linked, so the last subject has no "next" triple.
        if (i + 1 < subjects)
            model.AddTriple(s, ex + "next",
                            rdf::StringObj::Resource(ex + "s" + std::to_string(i + 1)));
        for (int k = 0; k < leaves; ++k)
            model.AddTriple(
                s, ex + "value" + std::to_string(k),
                rdf::StringObj::Literal("value " + std::to_string(i * 100 + k), kXsdString));
    }
    return model;
}

EngineGraph BoxesGraph(int n, std::vector<EngineEdge> edges) {
    EngineGraph graph;
    graph.sizes.assign(static_cast<size_t>(n), PointF{60, 14});
    graph.edges = std::move(edges);
    return graph;
}

EngineGraph RdfLikeEngineGraph(int nodes, unsigned seed) {
    constexpr int kClasses = 8, kLeaves = 3;
    // With 8 classes and 3 leaves per subject, nodes = 100 gives (100 − 8) / 4 = 23 subjects and 8
    // + 23 + 69 = 100 boxes. Small inputs still get one subject.
    const int subjects = std::max(1, (nodes - kClasses) / (1 + kLeaves));
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> subjectWidth(50, 140), leafWidth(20, 220);
    EngineGraph graph;
    for (int c = 0; c < kClasses; ++c)
        graph.sizes.push_back({80, 14});
    for (int s = 0; s < subjects; ++s)
        graph.sizes.push_back({subjectWidth(random), 14});
    // Subject links may point back at the same subject or repeat a link.
    std::uniform_int_distribution<int> anySubject(0, subjects - 1);
    for (int s = 0; s < subjects; ++s) {
        const int node = kClasses + s;
        // Classes occupy indices 0 to 7 and subjects follow them; every leaf is appended after
        // these.
        graph.edges.push_back({node, s % kClasses});
        for (int k = 0; k < 2; ++k)
            graph.edges.push_back({node, kClasses + anySubject(random)});
        for (int k = 0; k < kLeaves; ++k) {
            // The leaf's index is the box count before its push, so the edge points at the box
            // added on the next line.
            graph.edges.push_back({node, static_cast<int>(graph.sizes.size())});
            graph.sizes.push_back({leafWidth(random), 14});
        }
    }
    return graph;
}

bool AllFinite(const EngineResult& result) {
    for (PointF c : result.centres)
        if (!std::isfinite(c.x) || !std::isfinite(c.y))
            return false;
    for (const auto& route : result.routes)
        for (PointF p : route)
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return false;
    return true;
}

}  // namespace layout::testing
