#pragma once
// The 3D layout: a random start cloud, the energy of Energy3D.h minimised by
// conjugate gradients, and a normalisation into the cube from -5 to 5.
// Headless; the view runs it on a worker thread and can cancel it.
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "layout/ConjugateGradient.h"
#include "layout/Energy3D.h"
#include "layout/Graph3D.h"

namespace layout {

// Start positions from the runtime's pseudo-random generator (std::rand), one
// call per coordinate in the order x, y, z per node: (r / 32766 - 0.5) * 10 * spread.
std::vector<Point3> StartCloud3D(std::size_t nodeCount, double spread = 1.0);

// Per axis: the minimum m and extent w map u to (u - m) * 10 / w - 5, so each
// axis spans -5 to 5; an axis with an extent below 0.005 is only shifted by -m - 5.
void Normalise3D(std::vector<Point3>& positions);

struct Layout3DOptions {
    EnergyParameters energy;
    MinimiserSettings minimiser;
    bool exactEnergy = false;  // the O(n^2) reference instead of the cut-off form
    const std::atomic<bool>* cancel = nullptr;
    std::function<void(int iteration)> onIteration;
};

struct Layout3DResult {
    bool ok = false;
    bool cancelled = false;
    std::string error;  // empty when ok or cancelled
    int iterations = 0;
    int evaluations = 0;
    double energy = 0;
};

// The largest graph whose search starts from the shrunk start cloud (the cloud
// times 0.01, all pairs close together): above it the start cloud is spread to
// about one rest length per node, so that no evaluation meets all pairs.
inline constexpr std::size_t kShrunkStartMaxNodes = 2000;
// The factor applied to the start cloud before the search.
double StartScale3D(std::size_t nodeCount, double restLength);

// Lays out `graph` from `positions` (one per node, e.g. StartCloud3D) and leaves
// the normalised result there. On failure or cancel the positions are unchanged.
Layout3DResult RunLayout3D(const Graph3D& graph, std::vector<Point3>& positions,
                           const Layout3DOptions& options = {});

}  // namespace layout
