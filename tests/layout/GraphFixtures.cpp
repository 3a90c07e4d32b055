#include "GraphFixtures.h"

#include <cmath>

namespace layout::testing {

rdf::CDOMRDFgraph RdfLikeModel(int subjects, int leaves) {
    rdf::CDOMRDFgraph model;
    model.Reset();
    const std::string ex = "http://example.org/";
    for (int i = 0; i < subjects; ++i) {
        const std::string s = ex + "s" + std::to_string(i);
        model.AddTriple(s, "http://www.w3.org/1999/02/22-rdf-syntax-ns#type",
                        rdf::StringObj::Resource(ex + "Class" + std::to_string(i % 3)));
        model.AddTriple(s, ex + "hub", rdf::StringObj::Resource(ex + "hub"));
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
