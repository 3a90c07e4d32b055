/*
 * Buckets boxes by the grid cells they cover, in an open-addressing table from cell key to a chain
 * of entries. m_heads holds the newest entry of each slot, m_next links each entry to the previous
 * one in its cell, and m_member holds the box index. Clear must run before Insert.
 */
#include "layout/BoxGrid.h"

#include <algorithm>

namespace layout {

void BoxGrid::Clear(std::size_t boxes) {
    // The slot count is a power of two, at least 16, at least four per box and never below the
    // current size: 10 boxes give 64.
    std::size_t slots = 16;
    while (slots < 4 * boxes)
        slots *= 2;
    if (slots < m_heads.size())
        slots = m_heads.size();
    m_keys.assign(slots, 0);
    m_heads.assign(slots, -1);
    m_shift = 64 - static_cast<int>(std::log2(static_cast<double>(slots)));
    m_usedSlots = 0;
    m_next.clear();
    m_member.clear();
    m_next.reserve(2 * boxes);
    m_member.reserve(2 * boxes);
}

int BoxGrid::Head(std::uint64_t key) const {
    if (m_heads.empty())
        return -1;
    const std::size_t mask = m_heads.size() - 1;
    // There are no deleted marks, so the first empty slot proves the key is absent.
    for (std::size_t s = Slot(key);; s = (s + 1) & mask) {
        if (m_heads[s] < 0)
            return -1;
        if (m_keys[s] == key)
            return m_heads[s];
    }
}

void BoxGrid::Grow() {
    std::vector<std::uint64_t> keys = std::move(m_keys);
    std::vector<int> heads = std::move(m_heads);
    const std::size_t slots = std::max<std::size_t>(16, heads.size() * 2);
    m_keys.assign(slots, 0);
    m_heads.assign(slots, -1);
    m_shift = 64 - static_cast<int>(std::log2(static_cast<double>(slots)));
    const std::size_t mask = slots - 1;
    // Only slots move. Heads are indices into m_next and m_member, which stay as they are.
    for (std::size_t old = 0; old < heads.size(); ++old) {
        if (heads[old] < 0)
            continue;
        std::size_t s = Slot(keys[old]);
        while (m_heads[s] >= 0)
            s = (s + 1) & mask;
        m_keys[s] = keys[old];
        m_heads[s] = heads[old];
    }
}

void BoxGrid::Insert(int index, const Box& box) {
    const std::int64_t cx0 = Cell(box.x0), cx1 = Cell(box.x1), cy0 = Cell(box.y0),
                       cy1 = Cell(box.y1);
    // Both cell ranges are inclusive, so a box spanning two columns is entered twice. Each new
    // entry goes to the front of its cell's chain.
    for (std::int64_t cy = cy0; cy <= cy1; ++cy) {
        for (std::int64_t cx = cx0; cx <= cx1; ++cx) {
            // At most half the slots used keeps the probes short.
            if (2 * (m_usedSlots + 1) > m_heads.size())
                Grow();
            const std::uint64_t key = Key(cx, cy);
            const std::size_t mask = m_heads.size() - 1;
            std::size_t s = Slot(key);
            while (m_heads[s] >= 0 && m_keys[s] != key)
                s = (s + 1) & mask;
            if (m_heads[s] < 0) {
                m_keys[s] = key;
                ++m_usedSlots;
            }
            m_next.push_back(m_heads[s]);
            m_member.push_back(index);
            m_heads[s] = static_cast<int>(m_next.size()) - 1;
        }
    }
}

float GridCellFor(const std::vector<PointF>& sizes, float gap) {
    if (sizes.empty())
        return 1.0f;
    std::vector<float> dims;
    dims.reserve(sizes.size());
    for (PointF s : sizes)
        dims.push_back(std::max(s.x, s.y));
    std::nth_element(dims.begin(), dims.begin() + dims.size() / 2, dims.end());
    // Sizes (10,4), (20,30), (6,6) give median 10. With gap 2 the cell is (10+2)*1.5 = 18.
    return std::max(dims[dims.size() / 2] + gap, 1.0f) * 1.5f;
}

}  // namespace layout
