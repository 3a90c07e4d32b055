/*
 * Lays out a graph in 3D. Caller-given positions are scaled by StartScale3D into a flat x, y, z
 * vector. Either the exact or the cut-off energy is then minimised by conjugate gradients. The
 * result is turned back into points and normalised per axis into -5 to 5. The caller's positions
 * are written only at the very end, after checks for cancelling, non-finite coordinates and
 * allocation failure.
 */
#include "layout/Layout3D.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace layout {

std::vector<Point3> StartCloud3D(std::size_t nodeCount, double spread) {
    // The loop below calls this in x, y, z order per node, so one generator seed always gives the
    // same cloud.
    auto next = [spread] { return (std::rand() / 32766.0 - 0.5) * 10.0 * spread; };
    std::vector<Point3> cloud(nodeCount);
    for (Point3& p : cloud) {
        p.x = next();
        p.y = next();
        p.z = next();
    }
    return cloud;
}

void Normalise3D(std::vector<Point3>& positions) {
    if (positions.empty())
        return;
    // Each axis is scaled on its own, so proportions between axes are not kept: x from 2 to 6 has
    // extent 4 and scale 2.5, so 2 maps to -5 and 6 to 5.
    for (double Point3::*axis : {&Point3::x, &Point3::y, &Point3::z}) {
        auto [low, high] = std::minmax_element(
            positions.begin(), positions.end(),
            [axis](const Point3& a, const Point3& b) { return a.*axis < b.*axis; });
        const double minimum = (*low).*axis;
        const double extent = (*high).*axis - minimum;
        // A near-zero extent would blow up the scale, so such an axis is only shifted so that its
        // minimum sits at -5.
        const double scale = extent < 0.005 ? 1.0 : 10.0 / extent;
        for (Point3& p : positions)
            p.*axis = (p.*axis - minimum) * scale - 5.0;
    }
}

// Example: 8000 nodes give a cube root of 20, so the scale is 2 rest lengths. The side of 10
// becomes 20 rest lengths, with about 20 nodes along it, one rest length apart.
double StartScale3D(std::size_t nodeCount, double restLength) {
    if (nodeCount <= kShrunkStartMaxNodes)
        return 0.01;
    // The cloud's side is 10: about one rest length between neighbours. A wider
    // start leaves the 40 iterations too far from rest; a denser one costs
    // evaluations with too many near pairs.
    return restLength * std::cbrt(static_cast<double>(nodeCount)) / 10.0;
}

Layout3DResult RunLayout3D(const Graph3D& graph, std::vector<Point3>& positions,
                           const Layout3DOptions& options) {
    Layout3DResult result;
    const std::size_t n = graph.size();
    if (positions.size() != n) {
        result.error = "The 3D layout needs one start position per node.";
        return result;
    }
    try {
        const double scale = StartScale3D(n, options.energy.restLength);
        // Node i occupies slots 3i to 3i+2 of the flat vector the minimiser works on.
        std::vector<double> v(3 * n);
        for (std::size_t i = 0; i < n; ++i) {
            v[3 * i] = positions[i].x * scale;
            v[3 * i + 1] = positions[i].y * scale;
            v[3 * i + 2] = positions[i].z * scale;
        }
        MinimiserResult minimum;
        // The two branches differ only in the energy type; each energy lives in its branch and
        // outlives the minimiser call that uses it by reference.
        if (options.exactEnergy) {
            ExactEnergy3D energy(graph, options.energy);
            minimum = MinimiseConjugateGradient(
                [&](const std::vector<double>& x, std::vector<double>& g) {
                    return energy.Evaluate(x, g);
                },
                v, options.minimiser, options.cancel, options.onIteration);
        } else {
            CutoffEnergy3D energy(graph, options.energy);
            minimum = MinimiseConjugateGradient(
                [&](const std::vector<double>& x, std::vector<double>& g) {
                    return energy.Evaluate(x, g);
                },
                v, options.minimiser, options.cancel, options.onIteration);
        }
        // Copied before the cancel check, so a cancelled run still reports its counts.
        result.iterations = minimum.iterations;
        result.evaluations = minimum.evaluations;
        result.energy = minimum.energy;
        if (minimum.cancelled) {
            result.cancelled = true;
            return result;
        }
        // A single NaN or infinite coordinate rejects the whole result and leaves the positions
        // unchanged.
        for (double u : v) {
            if (!std::isfinite(u)) {
                result.error = "The 3D layout did not converge (a position became infinite).";
                return result;
            }
        }
        std::vector<Point3> laidOut(n);
        for (std::size_t i = 0; i < n; ++i)
            laidOut[i] = {v[3 * i], v[3 * i + 1], v[3 * i + 2]};
        // Normalising here makes the output range independent of the start scale.
        Normalise3D(laidOut);
        positions = std::move(laidOut);
        result.ok = true;
    } catch (const std::bad_alloc&) {
        result.error = "Not enough memory for the 3D layout of " + std::to_string(n) + " nodes.";
    }
    return result;
}

}  // namespace layout
