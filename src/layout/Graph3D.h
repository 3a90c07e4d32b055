#pragma once
// What the 3D energy knows of a visual graph: each node's degree (its number of
// outgoing links, repeats and self-links included, as the sphere sizes use it)
// and, per node, the distinct other nodes it links to (the springs). Adjacency
// lists keep memory linear in the size of the graph.
#include <cmath>
#include <cstddef>
#include <vector>

#include "layout/VisualGraph.h"

namespace layout {

struct Point3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

struct Graph3D {
    std::vector<int> degree;
    std::vector<int>
        firstTarget;  // node i's targets are targets[firstTarget[i] .. firstTarget[i+1])
    std::vector<int> targets;

    std::size_t size() const { return degree.size(); }
};

// Node i of the result is the i-th node of `graph` (its 3D index).
Graph3D MakeGraph3D(const VisualGraph& graph);
// The same from plain edges (source, target) over `nodeCount` nodes.
Graph3D MakeGraph3D(int nodeCount, const std::vector<std::pair<int, int>>& edges);

// The sphere of a node with `degree` outgoing links is scaled by sqrt(degree + 1).
inline double SphereScale(int degree) {
    return std::sqrt(degree + 1.0);
}

}  // namespace layout
