/*
 * Builds zoomed-out frames from 256-pixel tiles of the scaled drawing, cached by column and row.
 * DrawFrame chooses the path: without an index, or when DrawsDots is false, it clears the tiles
 * and draws the whole frame; otherwise FrameTiles::Draw runs a drawer that calls DrawGraph with no
 * visible limit. Draw drops every tile when the scale changes, advances the frame counter, renders
 * only the tiles that are missing, stamps each shown tile with the frame and copies it into place.
 * DropOldest then trims the cache to a bound but keeps every tile of the current frame.
 */
#include "render/FrameTiles.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace render {
namespace {

// Rounds toward minus infinity for positive `by`: -1 / 256 gives -1, -256 gives -1 and -257 gives
// -2, where plain `/` would give 0, 1 and 1 in magnitude.
int FloorDiv(int value, int by) {
    return value >= 0 ? value / by : -((-value + by - 1) / by);
}

}  // namespace

void FrameTiles::Draw(QPainter& painter, QPoint origin, QSize size, double scale,
                      const TileDrawer& drawTile) {
    // The comparison is exact, so any change of scale, however small, redraws every tile.
    if (scale != m_scale) {
        m_tiles.clear();
        m_scale = scale;
        m_drawn = 0;
    }
    ++m_frame;
    const int firstColumn = FloorDiv(origin.x(), kTileSize);
    const int firstRow = FloorDiv(origin.y(), kTileSize);
    // The last covered pixel is origin + size - 1. With origin (300, -10) and size 512 x 100, the
    // columns run 1 to 3 and the rows -1 to 0.
    const int lastColumn = FloorDiv(origin.x() + size.width() - 1, kTileSize);
    const int lastRow = FloorDiv(origin.y() + size.height() - 1, kTileSize);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const QPoint at(column * kTileSize, row * kTileSize);
            // operator[] inserts an empty tile when the key is absent, so a null image marks a
            // tile that is not yet drawn.
            Tile& tile = m_tiles[Key(column, row)];
            if (tile.image.isNull()) {
                // Opaque: copied onto the window without blending.
                tile.image = QImage(kTileSize, kTileSize, QImage::Format_RGB32);
                QPainter tilePainter(&tile.image);
                // Translating by -at in device pixels before scaling makes the tile's (0, 0) the
                // scaled drawing's pixel `at`.
                tilePainter.translate(-at);
                tilePainter.scale(scale, scale);
                drawTile(tilePainter);
                ++m_drawn;
            }
            tile.lastFrame = m_frame;
            painter.drawImage(at - origin, tile.image);
        }
    }
    // Enough for the window twice over, so that panning back and forth
    // finds its tiles again.
    const size_t shown = static_cast<size_t>(lastColumn - firstColumn + 1) *
                         static_cast<size_t>(lastRow - firstRow + 1);
    // For example, 3 x 2 visible tiles keep at most 28.
    DropOldest(2 * shown + 16);
}

void FrameTiles::DropOldest(size_t keep) {
    if (m_tiles.size() <= keep)
        return;
    std::vector<uint64_t> ages;
    ages.reserve(m_tiles.size());
    for (const auto& [key, tile] : m_tiles)
        ages.push_back(tile.lastFrame);
    const size_t drop = m_tiles.size() - keep;
    // nth_element puts the drop-th oldest stamp at index drop - 1, and every tile no newer than
    // that stamp goes. Equal stamps can remove more than `drop`, and tiles kept for the current
    // frame can leave more than `keep`.
    std::nth_element(ages.begin(), ages.begin() + static_cast<std::ptrdiff_t>(drop - 1),
                     ages.end());
    const uint64_t newestDropped = ages[drop - 1];
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        // Tiles of this frame stay, whatever the count.
        if (it->second.lastFrame <= newestDropped && it->second.lastFrame != m_frame)
            it = m_tiles.erase(it);
        else
            ++it;
    }
}

void DrawFrame(QPainter& painter, const layout::VisualGraph& graph, const DrawingObjects& objects,
               const DrawOptions& options, QPoint origin, QSize size, double scale,
               FrameTiles& tiles) {
    // Tiles are used only when the drawing has an index and DrawsDots holds at this scale;
    // otherwise the tiles are cleared so none outlive a switch between the two paths.
    if (!options.index || !DrawsDots(graph, options, scale)) {
        tiles.Clear();
        painter.save();
        painter.translate(-origin);
        painter.scale(scale, scale);
        DrawGraph(painter, graph, objects, options);
        painter.restore();
        return;
    }
    DrawOptions tileOptions = options;
    tileOptions.visible.reset();  // each tile draws what it shows
    tileOptions.clear = true;
    tiles.Draw(painter, origin, size, scale,
               [&](QPainter& tilePainter) { DrawGraph(tilePainter, graph, objects, tileOptions); });
}

}  // namespace render
