#pragma once
// The drawing for other graph tools: GraphML and Graphviz DOT, each with the
// boxes where the drawing has them, their labels and colours. Hidden boxes
// and links are left out, as in the pictures.
//
// GraphML carries every node twice over, for the two kinds of readers: a yEd
// "nodegraphics" element (y:ShapeNode: geometry from the box's top-left corner,
// fill, border, label; edges as y:PolyLineEdge with their bends) and plain data
// keys that Gephi, NetworkX and Cytoscape read (x and y of the box's centre,
// width, height, label, color as #RRGGBB and r, g, b). The plain keys come
// after the yEd element in each node, so a reader that maps both to the same
// names keeps the plain values. Coordinates are drawing units with y downwards.
//
// DOT gives each node pos="x,y!" in points (y upwards, as Graphviz has it),
// width and height in inches, its label, font, fill and border colours, so
// `neato -n` draws the same picture; labels are escaped.
#include <string>

#include "layout/CLayout.h"
#include "layout/VisualGraph.h"
#include "style/DrawStyle.h"

namespace document {

// Appends the GraphML document to `out`.
void ExportGraphMl(const layout::VisualGraph& graph, const style::CDrawStyle& style,
                   std::string& out);

// Appends the DOT document to `out`; `extent` turns y downwards into y upwards.
void ExportDot(const layout::VisualGraph& graph, const style::CDrawStyle& style,
               const layout::Extent& extent, std::string& out);

}  // namespace document
