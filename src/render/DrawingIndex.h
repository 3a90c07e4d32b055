#pragma once
// A spatial index of a drawing: a uniform grid whose cells list the shown
// nodes whose boxes touch them and the shown links whose bounds touch them.
// Drawing a part of a big graph, or finding the node under the mouse, then
// looks at what lies there instead of at every node. Built in O(n) after a
// layout; it holds pointers into the graph, so it is made again whenever the
// graph's nodes move or change.
#include <QPointF>
#include <QRectF>
#include <atomic>
#include <cstdint>
#include <vector>

#include "layout/VisualGraph.h"

namespace render {

struct IndexedLink {
    const layout::CGraphNode* source;
    const layout::CGraphLink* link;
};

class DrawingIndex {
public:
    // `stop`, when set meanwhile, ends the work early with an empty index (a
    // worker making one that is no longer wanted).
    static DrawingIndex Of(const layout::VisualGraph& graph,
                           const std::atomic<bool>* stop = nullptr);

    // Shown nodes whose boxes may meet `rect`, each once, in list order (so a
    // later box still covers an earlier one).
    std::vector<const layout::CGraphNode*> NodesIn(const QRectF& rect) const;
    // Shown links with two points or more whose bounds may meet `rect`, each
    // once, in list order of their sources.
    std::vector<IndexedLink> LinksIn(const QRectF& rect) const;
    // The first shown node in list order whose box holds `p` (as
    // layout::NodeAt answers, without looking at every node); null when none does.
    const layout::CGraphNode* NodeAt(QPointF p) const;

    size_t NodeCount() const { return m_nodes.size(); }
    // Whether a view toggle hid type links (render::HasHiddenTypeLinks), found
    // once here rather than on every frame.
    bool HasHiddenTypeLinks() const { return m_hiddenTypeLinks; }
    // Bytes held, for the benchmarks.
    size_t Bytes() const;

private:
    // Items listed per cell in compressed rows; an item covering very many
    // cells is kept apart and always returned.
    struct Grid {
        std::vector<uint32_t> start;  // cells + 1
        std::vector<uint32_t> items;
        std::vector<uint32_t> everywhere;
    };
    template <class BoundsOf>
    void Fill(Grid& grid, size_t count, BoundsOf&& boundsOf) const;
    // The items listed in the cells `rect` meets, each once, in list order
    // (`itemCount`: how many items the grid lists).
    std::vector<uint32_t> Query(const Grid& grid, const QRectF& rect, size_t itemCount) const;
    bool CellRange(const QRectF& rect, int& x0, int& y0, int& x1, int& y1) const;

    std::vector<const layout::CGraphNode*> m_nodes;
    std::vector<IndexedLink> m_links;
    Grid m_nodeGrid, m_linkGrid;
    double m_left = 0, m_top = 0, m_cell = 1;
    int m_columns = 1, m_rows = 1;
    bool m_hiddenTypeLinks = false;
};

}  // namespace render
