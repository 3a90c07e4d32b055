#pragma once
// Where predicate labels go: along their link, each at the first of a few
// places on the link that covers neither a box nor a label placed before it.
// A label with no free place is left out, as map renderers leave out names
// that would collide, so a hub with twenty links stays readable.
#include <QFont>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "layout/VisualGraph.h"
#include "render/DrawingIndex.h"

namespace render {

// Rectangles taken so far, found through a uniform grid.
class LabelSpace {
public:
    explicit LabelSpace(double cell = 64.0) : m_cell(cell) {}
    bool IsFree(const QRectF& rect) const;
    void Take(const QRectF& rect);

private:
    template <typename Visit>
    void ForCells(const QRectF& rect, Visit visit) const;
    double m_cell;
    std::vector<QRectF> m_rects;
    std::unordered_map<std::int64_t, std::vector<int>> m_grid;
};

// The places tried for a label of `size` on a link through `points`: centred
// on the points at one half, one third, two thirds, a quarter and three
// quarters of its length.
std::vector<QRectF> LabelCandidates(std::span<const layout::PointF> points, QSizeF size);
// The places tried for the label of a loop (a statement whose subject is its
// object): to the right of the loop, level with its middle, then above and
// below that.
std::vector<QRectF> LoopLabelCandidates(std::span<const layout::PointF> points, QSizeF size);

struct PlacedLabel {
    const layout::CGraphNode* source = nullptr;
    const layout::CGraphLink* link = nullptr;
    QRectF rect;  // drawing units; the text's top left is rect.topLeft()
};

// The labels of the links of `graph` that touch `visible`, in link order,
// each in the first free place; boxes of nodes that touch `visible` are taken
// from the start.
std::vector<PlacedLabel> PlaceLinkLabels(const layout::VisualGraph& graph, const QFont& font,
                                         const QRectF& visible);
// The same for the shown nodes and links of a frame (the index's finds).
std::vector<PlacedLabel> PlaceLinkLabels(const std::vector<const layout::CGraphNode*>& nodes,
                                         const std::vector<IndexedLink>& links, const QFont& font,
                                         const QRectF& visible);

}  // namespace render
