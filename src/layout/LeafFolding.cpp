#include "layout/LeafFolding.h"

#include <algorithm>
#include <cmath>

namespace layout {

namespace {

// Blank between a node and its rows of leaves, between rows and between the
// leaves of a row.
constexpr float kGap = 6.0f;
// Up to this width over height a block keeps its leaves in the two rows next
// to the node (one above, one below); wider, it stacks more rows.
constexpr float kMaxBlockAspect = 6.0f;

// A block: the node's box in the middle, its leaves in rows above and below
// it, the nearest rows first. Labels are wide and of one height, so rows
// waste far less room than rings or columns; with one row on each side no
// link from the node to a leaf runs over another leaf.
struct Block {
    PointF size;  // the whole block
    PointF own;   // the node's centre, from the block's top left
    // Per leaf (in the order given): its centre from the block's top left.
    std::vector<PointF> leaves;
};

Block LayBlock(PointF own, const std::vector<int>& leaves, const EngineGraph& graph) {
    Block block;
    if (leaves.empty()) {
        block.size = own;
        block.own = {own.x / 2, own.y / 2};
        return block;
    }
    double area = 0, widths = 0;
    float widest = own.x, tallest = 0;
    for (int leaf : leaves) {
        const PointF s = graph.sizes[leaf];
        area += double(s.x + kGap) * (s.y + kGap);
        widths += s.x + kGap;
        widest = std::max(widest, s.x);
        tallest = std::max(tallest, s.y);
    }
    // Two rows when that keeps the block within the aspect, else rows about
    // as wide as a square block of the same area would be.
    const float rowHeight = tallest + kGap;
    float width = static_cast<float>(widths / 2 * 1.1);
    if (width > kMaxBlockAspect * (own.y + 2 * rowHeight))
        width = static_cast<float>(std::sqrt(area + double(own.x) * own.y) * 1.2);
    width = std::max(width, widest);

    // Widest leaves first, each into the first row with room: above, below,
    // above again further out, and so on.
    std::vector<size_t> order(leaves.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return graph.sizes[leaves[a]].x > graph.sizes[leaves[b]].x;
    });
    struct Row {
        std::vector<size_t> members;
        float used = 0, height = 0;
    };
    std::vector<Row> rows;
    for (size_t i : order) {
        const PointF s = graph.sizes[leaves[i]];
        Row* room = nullptr;
        for (Row& row : rows) {
            if (row.used + kGap + s.x <= width) {
                room = &row;
                break;
            }
        }
        if (!room)
            room = &rows.emplace_back();
        room->used += (room->members.empty() ? 0 : kGap) + s.x;
        room->height = std::max(room->height, s.y);
        room->members.push_back(i);
    }
    // Row r goes above the node when r is even, below when odd.
    float above = 0, below = 0, used = own.x;
    for (size_t r = 0; r < rows.size(); ++r) {
        (r % 2 == 0 ? above : below) += rows[r].height + kGap;
        used = std::max(used, rows[r].used);
    }
    block.size = {used, above + own.y + below};
    block.own = {used / 2, above + own.y / 2};
    block.leaves.resize(leaves.size());
    float aboveAt = above, belowAt = above + own.y;  // the next row's inner edge
    for (size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        float y;
        if (r % 2 == 0) {
            y = aboveAt - kGap - row.height / 2;
            aboveAt -= kGap + row.height;
        } else {
            y = belowAt + kGap + row.height / 2;
            belowAt += kGap + row.height;
        }
        float x = used / 2 - row.used / 2;
        for (size_t i : row.members) {
            const PointF s = graph.sizes[leaves[i]];
            block.leaves[i] = {x + s.x / 2, y};
            x += s.x + kGap;
        }
    }
    return block;
}

}  // namespace

FoldedGraph FoldLeaves(const EngineGraph& graph) {
    const size_t n = graph.sizes.size();
    std::vector<int> degree(n, 0), neighbour(n, -1);
    for (const EngineEdge& e : graph.edges) {
        if (e.source == e.target)
            continue;
        ++degree[e.source], ++degree[e.target];
        neighbour[e.source] = e.target;
        neighbour[e.target] = e.source;
    }
    FoldedGraph folded;
    folded.coreOf.assign(n, -1);
    for (size_t v = 0; v < n; ++v) {
        // Of a pair on its own (a graph's name and its label, say), the
        // second folds into the first.
        const bool leaf =
            degree[v] == 1 && (degree[neighbour[v]] > 1 || static_cast<size_t>(neighbour[v]) < v);
        if (leaf)
            continue;
        folded.coreOf[v] = static_cast<int>(folded.coreNodes.size());
        folded.coreNodes.push_back(static_cast<int>(v));
    }
    folded.leavesOf.assign(folded.coreNodes.size(), {});
    for (size_t v = 0; v < n; ++v)
        if (folded.coreOf[v] < 0)
            folded.leavesOf[folded.coreOf[neighbour[v]]].push_back(static_cast<int>(v));
    folded.core.sizes.resize(folded.coreNodes.size());
    for (size_t c = 0; c < folded.coreNodes.size(); ++c)
        folded.core.sizes[c] =
            LayBlock(graph.sizes[folded.coreNodes[c]], folded.leavesOf[c], graph).size;
    for (const EngineEdge& e : graph.edges)
        if (folded.coreOf[e.source] >= 0 && folded.coreOf[e.target] >= 0)
            folded.core.edges.push_back({folded.coreOf[e.source], folded.coreOf[e.target]});
    return folded;
}

std::vector<PointF> UnfoldLeaves(const EngineGraph& graph, const FoldedGraph& folded,
                                 const std::vector<PointF>& coreCentres) {
    std::vector<PointF> centres(graph.sizes.size());
    for (size_t c = 0; c < folded.coreNodes.size(); ++c) {
        const Block block = LayBlock(graph.sizes[folded.coreNodes[c]], folded.leavesOf[c], graph);
        const PointF topLeft = {coreCentres[c].x - block.size.x / 2,
                                coreCentres[c].y - block.size.y / 2};
        centres[folded.coreNodes[c]] = {topLeft.x + block.own.x, topLeft.y + block.own.y};
        for (size_t i = 0; i < block.leaves.size(); ++i)
            centres[folded.leavesOf[c][i]] = {topLeft.x + block.leaves[i].x,
                                              topLeft.y + block.leaves[i].y};
    }
    return centres;
}

}  // namespace layout
