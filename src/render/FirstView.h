#pragma once
// What a graph window shows right after a layout: the whole drawing when it
// fits at a zoom where labels can still be read (never above real size),
// else real size on the part of the drawing where the nodes and their links
// crowd most. The
// mini-map shows where that part lies.
#include <QPoint>
#include <QSize>

#include "layout/VisualGraph.h"

namespace render {

// Below this zoom the default 10-pixel labels are too small to read.
inline constexpr int kReadableZoom = 60;

struct FirstView {
    int zoom = 100;
    QPoint origin;  // the drawing point (drawing units) at the window's top left
};

// `client` is the window's size in pixels, `extent` the drawing's size.
FirstView ChooseFirstView(const layout::VisualGraph& graph, QSize extent, QSize client);

// The top left corner (drawing units) of a `view`-sized part of a drawing of
// size `extent` centred on the place where boxes and links crowd most: each
// box centre counts one and one more for each link that starts or ends at
// it. Ties go to the place nearest the top, then the left. The part stays
// inside the drawing.
// (0, 0) when the view covers the drawing.
QPoint CrowdedViewOrigin(const layout::VisualGraph& graph, QSize extent, QSize view);

}  // namespace render
