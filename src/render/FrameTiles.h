#pragma once
// Frames of a big drawing zoomed out to dots, put together from square tiles
// of the drawing at the current scale that are kept between frames: panning
// draws only the tiles that come into view and copies the others, so a frame
// costs about the same at a million nodes as at a thousand.
//
// A tile holds what the whole frame would show at its place (dots and
// hairlines depend on no neighbour), so a frame of tiles is the frame drawn
// in one go. The owner drops the tiles whenever the picture changes
// (selection, highlight, style, layout, edits); a new scale drops them here.
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QSize>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "layout/VisualGraph.h"
#include "render/DrawGraph.h"
#include "render/DrawingObjects.h"

namespace render {

class FrameTiles {
public:
    static constexpr int kTileSize = 256;
    // Draws one tile: its painter is translated and scaled already.
    using TileDrawer = std::function<void(QPainter& tilePainter)>;

    // Draws the frame of `size` device pixels whose top-left corner lies at
    // `origin` on the drawing scaled by `scale` into `painter`, whose
    // transform is the identity on device pixels.
    void Draw(QPainter& painter, QPoint origin, QSize size, double scale,
              const TileDrawer& drawTile);
    void Clear() {
        m_tiles.clear();
        m_drawn = 0;
    }
    size_t TileCount() const { return m_tiles.size(); }
    // Tiles drawn since the scale last changed or the tiles were cleared
    // (the rest of the frames were copies).
    size_t TilesDrawn() const { return m_drawn; }

private:
    struct Tile {
        QImage image;
        uint64_t lastFrame = 0;
    };
    static int64_t Key(int column, int row) {
        return (static_cast<int64_t>(column) << 32) ^ static_cast<uint32_t>(row);
    }
    void DropOldest(size_t keep);

    std::unordered_map<int64_t, Tile> m_tiles;
    double m_scale = 0;
    uint64_t m_frame = 0;
    size_t m_drawn = 0;
};

// A window's frame: the part of the drawing at `scale` whose top-left device
// pixel is `origin`, filling `painter`'s device of `size`. Frames of dots of an
// indexed drawing come from `tiles`; the others are drawn whole (and `tiles`
// is dropped). `options.visible` may name the visible part for a whole frame.
void DrawFrame(QPainter& painter, const layout::VisualGraph& graph, const DrawingObjects& objects,
               const DrawOptions& options, QPoint origin, QSize size, double scale,
               FrameTiles& tiles);

}  // namespace render
