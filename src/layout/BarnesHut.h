#pragma once
// The far forces of a force layout in O(n log n): points in a quadtree whose
// cells know their mass and centre of mass; a cell seen from far enough
// (its side over the distance below `theta`) acts as one point.
#include <vector>

#include "layout/VisualGraph.h"

namespace layout {

class BarnesHutTree {
public:
    void Build(const std::vector<PointF>& positions, const std::vector<float>& masses);
    // The repulsion on point `self` at `at`: the sum over the other points of
    // strength * mass_j * (at - p_j) / |at - p_j|^2 (pointing away from them).
    PointF Repulsion(int self, PointF at, float strength, float theta) const;

private:
    struct Cell {
        float comX = 0, comY = 0, mass = 0;
        float side = 0;
        int firstChild = -1;     // four children from here; -1 for a leaf
        int begin = 0, end = 0;  // the cell's points in m_order
    };
    void Split(int cell, float x0, float y0, float side, int depth);

    std::vector<Cell> m_cells;
    std::vector<int> m_order;
    const std::vector<PointF>* m_positions = nullptr;
    const std::vector<float>* m_masses = nullptr;
};

}  // namespace layout
