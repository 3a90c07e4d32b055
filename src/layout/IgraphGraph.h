#pragma once
// An engine graph as an undirected igraph graph, for the layouts and the
// benchmarks that call igraph. Only where igraph is built in (ORB_HAVE_IGRAPH).
#include <igraph/igraph.h>

#include "layout/LayoutEngine.h"

namespace layout {

// Fills `g` (to be freed with igraph_destroy) with the nodes and edges of `graph`.
inline void MakeIgraph(const EngineGraph& graph, igraph_t* g) {
    igraph_vector_int_t edges;
    igraph_vector_int_init(&edges, 2 * static_cast<igraph_integer_t>(graph.edges.size()));
    for (size_t i = 0; i < graph.edges.size(); ++i) {
        VECTOR(edges)[2 * i] = graph.edges[i].source;
        VECTOR(edges)[2 * i + 1] = graph.edges[i].target;
    }
    igraph_create(g, &edges, static_cast<igraph_integer_t>(graph.sizes.size()), IGRAPH_UNDIRECTED);
    igraph_vector_int_destroy(&edges);
}

}  // namespace layout
