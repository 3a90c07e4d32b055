#pragma once
// The energy of a 3D drawing and its gradient. For each ordered pair (i, j) of
// distinct nodes, with d = p_i - p_j, r = |d| and rest length
// d0 = (deg_i + deg_j + 2) * L:
//   a spring ((r - d0) / d0)^2 when i links to j (so a link both ways counts twice),
//   a repulsion R * exp(-(r / d0)^2 / 2) (so every pair repels twice).
// Positions and gradients are flat vectors x0, y0, z0, x1, ... of length 3n.
#include <cstdint>
#include <vector>

#include "layout/Graph3D.h"

namespace layout {

struct EnergyParameters {
    double restLength = 10.0;  // L
    double repulsion = 4.0;    // R
};

inline double RestLength(int degreeI, int degreeJ, double unit) {
    return (degreeI + degreeJ + 2) * unit;
}

// The plain form: every ordered pair, links in an n x n bit matrix. O(n^2) time
// and memory; kept as the reference the fast form is measured against.
class ExactEnergy3D {
public:
    ExactEnergy3D(const Graph3D& graph, EnergyParameters parameters);
    // Returns E(v) and writes its gradient to `gradient` (resized to v's size).
    double Evaluate(const std::vector<double>& v, std::vector<double>& gradient) const;

private:
    const Graph3D& m_graph;
    EnergyParameters m_parameters;
    std::vector<bool> m_links;  // bit (j, i) at j * n + i: i links to j
};

// The same energy in near-linear time: springs from the adjacency lists, and
// the repulsion of a pair dropped where it is below 1e-9 of its peak, i.e.
// beyond r = d0 * sqrt(2 ln 1e9). Near pairs are found with a uniform grid whose
// cell is that cut-off radius for the ordinary nodes; the few nodes of highest
// degree (whose cut-off is far larger) meet every node directly.
class CutoffEnergy3D {
public:
    CutoffEnergy3D(const Graph3D& graph, EnergyParameters parameters);
    double Evaluate(const std::vector<double>& v, std::vector<double>& gradient);

    // Pairs whose repulsion was computed in the last evaluation (for benchmarks).
    std::uint64_t PairsComputed() const { return m_pairs; }

private:
    struct Cell {
        std::uint64_t key;
        int begin;  // into m_order
        int end;
    };
    void RepelAt(const double* pa, const double* pb, double d0, double* ga, double* gb,
                 double& energy);
    void RepelPair(const std::vector<double>& v, std::vector<double>& gradient, int i, int j,
                   double& energy);

    const Graph3D& m_graph;
    EnergyParameters m_parameters;
    std::vector<int> m_heavy;  // nodes that meet every other node directly
    std::vector<char> m_isHeavy;
    int m_lightMaxDegree = 0;
    // Repulsion of the grid's nodes a and b (positions in cell order).
    void RepelSorted(int a, int b, double& energy);

    // Work space reused between evaluations.
    std::vector<std::pair<std::uint64_t, int>> m_keyed;
    std::vector<std::pair<std::uint64_t, int>> m_scratch;
    std::vector<int> m_counts;
    std::vector<int> m_order;
    std::vector<Cell> m_cells;
    // The grid's nodes in cell order, so that near pairs are near in memory:
    // positions, gradients (x, y, z each) and each node's deg + 1 (d0 of a
    // pair is the sum of the two times L).
    std::vector<double> m_sortedPositions;
    std::vector<double> m_sortedGradient;
    std::vector<double> m_sortedHalfRest;
    std::uint64_t m_pairs = 0;
};

// The cut-off factor: exp(-f^2 / 2) = 1e-9.
double RepulsionCutoffFactor();

}  // namespace layout
