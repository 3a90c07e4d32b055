#pragma once
// The points of a link as drawn: first on the source border, last on the
// target border, bends between. Most links are straight, so two points are
// held in place and only a bent link's points go to the heap; a million links
// then cost no heap block each.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <vector>

namespace layout {

struct PointF {
    float x = 0;
    float y = 0;
    friend bool operator==(const PointF&, const PointF&) = default;
};

class LinkPoints {
public:
    LinkPoints() = default;
    LinkPoints(std::initializer_list<PointF> points) { Assign(points.begin(), points.size()); }
    LinkPoints(std::span<const PointF> points) { Assign(points.data(), points.size()); }
    LinkPoints(const std::vector<PointF>& points) { Assign(points.data(), points.size()); }
    LinkPoints(const LinkPoints& other) { Assign(other.data(), other.size()); }
    LinkPoints(LinkPoints&& other) noexcept { Take(other); }
    LinkPoints& operator=(const LinkPoints& other);
    LinkPoints& operator=(LinkPoints&& other) noexcept;
    ~LinkPoints() { Free(); }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const PointF* data() const { return OnHeap() ? Heap() : m_place; }
    PointF* data() { return OnHeap() ? Heap() : m_place; }
    const PointF* begin() const { return data(); }
    const PointF* end() const { return data() + m_size; }
    PointF* begin() { return data(); }
    PointF* end() { return data() + m_size; }
    const PointF& operator[](size_t i) const { return data()[i]; }
    PointF& operator[](size_t i) { return data()[i]; }
    const PointF& front() const { return data()[0]; }
    const PointF& back() const { return data()[m_size - 1]; }
    operator std::span<const PointF>() const { return {data(), m_size}; }
    std::vector<PointF> ToVector() const { return {begin(), end()}; }

    void push_back(PointF point);
    void clear();
    void swap(LinkPoints& other) noexcept;

    friend bool operator==(const LinkPoints& a, const LinkPoints& b);
    friend bool operator==(const LinkPoints& a, const std::vector<PointF>& b) {
        return a == LinkPoints(b);
    }

private:
    static constexpr uint32_t kInPlace = 2;
    // On the heap beyond two points, in a block of the next power of two.
    bool OnHeap() const { return m_size > kInPlace; }
    void Assign(const PointF* points, size_t count);
    void Take(LinkPoints& other) noexcept;
    void Free();
    PointF* Heap() const {
        PointF* heap;
        std::memcpy(&heap, m_place, sizeof heap);
        return heap;
    }
    void SetHeap(PointF* heap) { std::memcpy(static_cast<void*>(m_place), &heap, sizeof heap); }

    // The points, or beyond two the address of their block: no pointer
    // alignment, so a link keeps to 56 bytes.
    PointF m_place[kInPlace];
    uint32_t m_size = 0;
};

}  // namespace layout
