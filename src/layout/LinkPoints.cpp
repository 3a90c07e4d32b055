/*
 * Keeps up to two points in m_place. Beyond two, it stores there the address of a heap block sized
 * to the next power of two, and m_size alone says which case holds.
 */
#include "layout/LinkPoints.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace layout {

namespace {

size_t HeapCapacity(size_t count) {
    // Example: 3 points get a block of 4, and 5 points get a block of 8.
    return std::bit_ceil(count);
}

}  // namespace

LinkPoints& LinkPoints::operator=(const LinkPoints& other) {
    if (this != &other) {
        Free();
        Assign(other.data(), other.size());
    }
    return *this;
}

LinkPoints& LinkPoints::operator=(LinkPoints&& other) noexcept {
    if (this != &other) {
        Free();
        Take(other);
    }
    return *this;
}

void LinkPoints::Assign(const PointF* points, size_t count) {
    if (count > kInPlace)
        SetHeap(new PointF[HeapCapacity(count)]);
    m_size = static_cast<uint32_t>(count);
    // m_size is set before data() is called, so that data() already points at the new heap block.
    std::copy(points, points + count, data());
}

void LinkPoints::Take(LinkPoints& other) noexcept {
    // Copies raw bytes, so a heap address moves along with them; zeroing the other's size keeps
    // its destructor from freeing that block.
    std::copy(other.m_place, other.m_place + kInPlace, m_place);
    m_size = other.m_size;
    other.m_size = 0;
}

void LinkPoints::Free() {
    if (OnHeap())
        delete[] Heap();
    m_size = 0;
}

void LinkPoints::push_back(PointF point) {
    if (m_size < kInPlace) {
        m_place[m_size++] = point;
        return;
    }
    // The block is full at two points (in place) and at every power of two.
    if (m_size == kInPlace || std::has_single_bit(m_size)) {
        // The points are copied before SetHeap, which overwrites the in-place points with the
        // block's address.
        PointF* grown = new PointF[HeapCapacity(m_size + 1)];
        std::copy(begin(), end(), grown);
        if (OnHeap())
            delete[] Heap();
        SetHeap(grown);
    }
    Heap()[m_size++] = point;
}

void LinkPoints::clear() {
    Free();
}

void LinkPoints::swap(LinkPoints& other) noexcept {
    LinkPoints kept(std::move(other));
    other = std::move(*this);
    *this = std::move(kept);
}

bool operator==(const LinkPoints& a, const LinkPoints& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace layout
