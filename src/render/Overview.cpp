#include "render/Overview.h"

#include <algorithm>

#include "render/DrawGraph.h"

namespace render {

Overview Overview::Of(const layout::VisualGraph& graph, const DrawingObjects& objects, QSize extent,
                      const DrawOptions& options, int longestSide) {
    Overview overview;
    if (extent.isEmpty() || longestSide <= 0)
        return overview;
    overview.m_scale =
        std::min(1.0, static_cast<double>(longestSide) / std::max(extent.width(), extent.height()));
    const QSize size(std::max(1, static_cast<int>(extent.width() * overview.m_scale)),
                     std::max(1, static_cast<int>(extent.height() * overview.m_scale)));
    // Sixteen bits a pixel: half the memory of a million-node picture, and
    // hairlines and dots look the same at this scale.
    overview.m_image = QImage(size, QImage::Format_RGB16);
    overview.m_image.fill(Qt::white);
    QPainter painter(&overview.m_image);
    painter.scale(overview.m_scale, overview.m_scale);
    DrawOptions own = options;
    own.overview = nullptr;
    // The whole drawing: walked node by node, no list of every item from the index.
    own.index = nullptr;
    own.clear = false;
    own.visible = QRectF(0, 0, extent.width(), extent.height());
    DrawGraph(painter, graph, objects, own);
    return overview;
}

void Overview::Draw(QPainter& painter) const {
    if (m_image.isNull() || m_scale <= 0)
        return;
    const QRectF target(0, 0, m_image.width() / m_scale, m_image.height() / m_scale);
    painter.drawImage(target, m_image);
}

}  // namespace render
