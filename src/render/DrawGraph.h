#pragma once
// Drawing a visual graph with a set of drawing objects. One routine feeds the
// screen, the mini-map image and every export: the painter's transform already
// maps drawing units (pixels at zoom 100 %) to device pixels.
//
// Links are drawn under all boxes; boxes in list order, so a later box covers an
// earlier one. Selected nodes use the full objects, the others the faded ones;
// a link is full when the highlight mode says it touches the selection. Items
// outside the painter's device are skipped, and so are labels too small to read.
// Zoomed far out, nodes become dots coloured by type (see DrawOptions).
#include <QPainter>
#include <QRectF>
#include <QString>
#include <atomic>
#include <optional>
#include <string_view>

#include "layout/LayoutKind.h"
#include "layout/VisualGraph.h"
#include "render/DrawingIndex.h"
#include "render/DrawingObjects.h"
#include "render/Overview.h"
#include "render/TypeColours.h"

namespace render {

// Above this many nodes the drawing switches to fast rendering (no anti-aliasing).
inline constexpr size_t kFastRenderingNodes = 500;

// Zoomed out below a quarter, boxes are about 5 pixels high: a graph of more
// than a few hundred nodes is drawn as dots from there (a small one keeps its
// boxes, which still show its shape).
inline constexpr double kDotsBelowScale = 0.25;
inline constexpr size_t kDotsAboveNodes = 300;

// Which links are drawn in full colour: those leaving the selection, entering
// it, or either.
enum HighlightMode : int { kOutEdges = 0, kInEdges = 1, kInOutEdges = 2 };

struct DrawOptions {
    int highlightMode = kOutEdges;
    // Links of three or more points are drawn as smooth curves through their points.
    bool curvedLinks = false;
    enum class Quality { Automatic, Fast, Fine };
    Quality quality = Quality::Automatic;  // Automatic: fast above kFastRenderingNodes
    // Labels whose font would be smaller than this on the device are left out.
    double minLabelPixels = 4.0;
    // The part of the drawing (in drawing units) to draw; by default what the
    // painter's device shows.
    std::optional<QRectF> visible;
    bool clear = true;  // clear the device to opaque white first
    // Lines thinner than a device pixel are drawn one pixel wide; with this
    // below 1 they are also made lighter, down to this share of their
    // colour's alpha, so that a crowd of lines shades instead of blackening
    // (the mini-map uses it).
    double thinLineAlpha = 1.0;
    // Below this scale (device pixels per drawing unit), for graphs of more
    // than dotsAboveNodes nodes, the drawing is a picture of its structure: nodes are dots coloured
    // by their type, links thin translucent lines. 0: never.
    double dotsBelowScale = kDotsBelowScale;
    size_t dotsAboveNodes = kDotsAboveNodes;
    // The dots' colours; null: worked out from the graph on each drawing.
    const TypeColours* typeColours = nullptr;
    // Big drawings: where the nodes and links are (null: every item is
    // visited on each drawing), and a picture of the whole that is shown
    // when zoomed out beyond its resolution (null: none). Both must have
    // been made from the graph as it is now.
    const DrawingIndex* index = nullptr;
    const Overview* overview = nullptr;
    // Set: the drawing ends early, unfinished (a worker drawing a picture
    // that is no longer wanted checks it between batches).
    const std::atomic<bool>* stop = nullptr;
};

// A label as it is drawn and measured on one line: each line break (CR LF,
// CR or LF) and each tab, vertical tab or form feed becomes one blank.
QString LabelText(std::string_view label);

// The blank kept on each side of a node's label inside its box (a sixth of
// the font size), so the text never touches the border or an arrow head.
// Measured boxes include it; labels are drawn that far right of the box's left.
double LabelPadding(const QFont& font);

// Whether a view toggle hides the graph's type links (its boxes then show
// their type as a tint, and the legend names the colours).
bool HasHiddenTypeLinks(const layout::VisualGraph& graph);

// True for the layout whose multi-point links are drawn as curves (hierarchical).
bool CurvedLinksFor(layout::LayoutKind layoutKind);

// Whether `link`, leaving `source`, is drawn in full colour under `highlightMode`.
bool IsHighlighted(const layout::CGraphNode& source, const layout::CGraphLink& link,
                   int highlightMode);

// Whether a frame at `scale` (device pixels per drawing unit) shows the nodes
// as dots (below the overview's resolution it shows the overview instead).
bool DrawsDots(const layout::VisualGraph& graph, const DrawOptions& options, double scale);

void DrawGraph(QPainter& painter, const layout::VisualGraph& graph, const DrawingObjects& objects,
               const DrawOptions& options = {});

}  // namespace render
