#include "render/FirstView.h"

#include <QPointF>
#include <QRectF>
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "layout/ViewFilter.h"
#include "render/ZoomRules.h"

namespace render {

namespace {

// The view is split into this many cells each way; the search moves the view
// one cell at a time.
constexpr int kCellsPerView = 4;

}  // namespace

QPoint CrowdedViewOrigin(const layout::VisualGraph& graph, QSize extent, QSize view) {
    if (view.width() <= 0 || view.height() <= 0 || graph.empty() ||
        (view.width() >= extent.width() && view.height() >= extent.height()))
        return {};
    const int cellW = std::max(1, view.width() / kCellsPerView);
    const int cellH = std::max(1, view.height() / kCellsPerView);
    const int cols = std::max(1, (extent.width() + cellW - 1) / cellW);
    const int rows = std::max(1, (extent.height() + cellH - 1) / cellH);
    // Box centres per cell, summed into a table where sum(r, c) counts the
    // centres of all cells above and left of (r, c).
    std::vector<long long> sum(static_cast<size_t>(rows + 1) * (cols + 1), 0);
    auto at = [&](int r, int c) -> long long& {
        return sum[static_cast<size_t>(r) * (cols + 1) + c];
    };
    // A node weighs one and one more for each of its links, so the part where
    // the links meet wins over a loose cloud of leaves.
    std::unordered_map<const layout::CGraphNode*, long long> weight;
    for (const layout::CGraphNode& node : graph) {
        if (node.hidden)
            continue;
        weight[&node] += 1;
        for (const layout::CGraphLink& link : node.links) {
            if (!layout::IsShown(link))
                continue;
            ++weight[&node];
            ++weight[link.target];
        }
    }
    for (const layout::CGraphNode& node : graph) {
        const int c =
            std::clamp(static_cast<int>((node.left + node.width / 2) / cellW), 0, cols - 1);
        const int r =
            std::clamp(static_cast<int>((node.top + node.height / 2) / cellH), 0, rows - 1);
        at(r + 1, c + 1) += weight[&node];
    }
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            at(r, c) += at(r - 1, c) + at(r, c - 1) - at(r - 1, c - 1);
    const int spanC = std::min(cols, kCellsPerView);
    const int spanR = std::min(rows, kCellsPerView);
    long long best = -1;
    int bestR = 0, bestC = 0;
    for (int r = 0; r + spanR <= rows; ++r) {
        for (int c = 0; c + spanC <= cols; ++c) {
            const long long n =
                at(r + spanR, c + spanC) - at(r, c + spanC) - at(r + spanR, c) + at(r, c);
            if (n > best) {
                best = n;
                bestR = r;
                bestC = c;
            }
        }
    }
    // The view goes to the middle of the crowd it found.
    const QRectF found(bestC * cellW, bestR * cellH, spanC * cellW, spanR * cellH);
    double sumX = 0, sumY = 0;
    long long count = 0;
    for (const layout::CGraphNode& node : graph) {
        const QPointF centre(node.left + node.width / 2, node.top + node.height / 2);
        if (centre.x() >= found.left() && centre.x() < found.right() && centre.y() >= found.top() &&
            centre.y() < found.bottom()) {
            const long long w = weight[&node];
            sumX += centre.x() * static_cast<double>(w);
            sumY += centre.y() * static_cast<double>(w);
            count += w;
        }
    }
    QPointF middle = found.center();
    if (count > 0)
        middle = QPointF(sumX / count, sumY / count);
    const int x = static_cast<int>(middle.x()) - view.width() / 2;
    const int y = static_cast<int>(middle.y()) - view.height() / 2;
    return QPoint(std::clamp(x, 0, std::max(0, extent.width() - view.width())),
                  std::clamp(y, 0, std::max(0, extent.height() - view.height())));
}

FirstView ChooseFirstView(const layout::VisualGraph& graph, QSize extent, QSize client) {
    FirstView first;
    const int fit = FitZoom(client, extent);
    if (fit >= kReadableZoom) {
        first.zoom = std::min(fit, 100);
        return first;
    }
    first.zoom = 100;
    first.origin = CrowdedViewOrigin(graph, extent, client);
    return first;
}

}  // namespace render
