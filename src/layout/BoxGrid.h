#pragma once
// A uniform grid over the plane for boxes of mixed sizes: each box is listed
// in every cell it touches. Cells are found through an open-addressing hash
// table and keep their boxes in one shared list of entries, so building costs
// one step per cell touched and no allocation per cell; finding the boxes that
// meet a box costs the cells it touches and the boxes listed there.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "layout/VisualGraph.h"

namespace layout {

struct Box {
    float x0, y0, x1, y1;
};

// The box of a node at `centre`, grown by half of `gap` on every side.
inline Box BoxOf(PointF centre, PointF size, float gap) {
    const float hw = size.x / 2 + gap / 2, hh = size.y / 2 + gap / 2;
    return {centre.x - hw, centre.y - hh, centre.x + hw, centre.y + hh};
}

// Whether the interiors meet by more than `tolerance` on both axes.
inline bool Overlap(const Box& a, const Box& b, float tolerance) {
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > tolerance &&
           std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > tolerance;
}

class BoxGrid {
public:
    explicit BoxGrid(float cell) : m_cell(cell) {}

    // Empties the grid, keeping room for about `boxes` boxes.
    void Clear(std::size_t boxes = 0);
    void Insert(int index, const Box& box);

    // Calls f(j) once for every listed box j whose box (`boxes[j]`) overlaps
    // `box` by more than `tolerance`, until f returns false. A pair is seen
    // in one cell only: the one holding the top-left corner of the overlap.
    // Boxes numbered `after` or lower are passed over.
    template <class F>
    void ForOverlapping(const Box& box, const std::vector<Box>& boxes, float tolerance, F&& f,
                        int after = -1) const {
        const std::int64_t cx0 = Cell(box.x0), cx1 = Cell(box.x1), cy0 = Cell(box.y0),
                           cy1 = Cell(box.y1);
        for (std::int64_t cy = cy0; cy <= cy1; ++cy) {
            for (std::int64_t cx = cx0; cx <= cx1; ++cx) {
                for (int e = Head(Key(cx, cy)); e >= 0; e = m_next[e]) {
                    const int j = m_member[e];
                    if (j <= after)
                        continue;
                    const Box& other = boxes[j];
                    if (!Overlap(box, other, tolerance))
                        continue;
                    if (Cell(std::max(box.x0, other.x0)) != cx ||
                        Cell(std::max(box.y0, other.y0)) != cy)
                        continue;
                    if (!f(j))
                        return;
                }
            }
        }
    }

    std::int64_t Cell(float v) const { return static_cast<std::int64_t>(std::floor(v / m_cell)); }

private:
    static std::uint64_t Key(std::int64_t cx, std::int64_t cy) {
        return static_cast<std::uint32_t>(cx) |
               (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cy)) << 32);
    }
    std::size_t Slot(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    // The first entry of the cell, -1 when it is empty.
    int Head(std::uint64_t key) const;
    void Grow();

    float m_cell;
    int m_shift = 64;
    std::vector<std::uint64_t> m_keys;  // per slot
    std::vector<int> m_heads;           // per slot: first entry, -1 for a free slot
    std::size_t m_usedSlots = 0;
    std::vector<int> m_next;    // per entry: the next entry of the same cell
    std::vector<int> m_member;  // per entry: the box
};

// A cell size for boxes of these sizes: half as much again as the median box.
float GridCellFor(const std::vector<PointF>& sizes, float gap);

}  // namespace layout
