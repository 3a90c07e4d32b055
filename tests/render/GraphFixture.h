/*
 * Builds small hand-placed graphs for drawing tests by appending nodes to a VisualGraph and wiring
 * links between them. AddResource and AddLiteral make the node's term and reuse the same text as
 * its label, then hand position and size to AddNode. Link appends a straight two-point link to the
 * source node that points at its target. SelectOnly and Grey help tests set selection and read
 * pixels back.
 */
#pragma once
// Small hand-placed graphs for drawing tests.
#include <QImage>
#include <string>

#include "layout/VisualGraph.h"

namespace render::test {

// A box for `term`, labelled `label`, at (left, top).
inline layout::CGraphNode& AddNode(layout::VisualGraph& graph, rdf::StringObj term,
                                   std::string label, float left, float top, float width,
                                   float height) {
    layout::CGraphNode& node = graph.emplace_back();
    node.SetTerm(std::move(term));
    node.SetLabel(std::move(label));
    node.left = left;
    node.top = top;
    node.width = width;
    node.height = height;
    return node;
}

inline layout::CGraphNode& AddResource(layout::VisualGraph& graph, std::string uri, float left,
                                       float top, float width = 40, float height = 20) {
    rdf::StringObj term = rdf::StringObj::Resource(uri);
    // The term is built from uri before uri is moved into the label, so this order must stay.
    return AddNode(graph, std::move(term), std::move(uri), left, top, width, height);
}

inline layout::CGraphNode& AddLiteral(layout::VisualGraph& graph, std::string value,
                                      std::string datatype, float left, float top, float width = 40,
                                      float height = 20) {
    rdf::StringObj term = rdf::StringObj::Literal(value, std::move(datatype));
    // value was copied into the term above, so moving it into the label here leaves the term
    // intact.
    return AddNode(graph, std::move(term), std::move(value), left, top, width, height);
}

// A straight link between the facing sides of two boxes.
inline layout::CGraphLink& Link(layout::CGraphNode& from, layout::CGraphNode& to,
                                std::string label = "ex:p") {
    layout::CGraphLink& link = from.links.emplace_back();
    link.SetLabel(std::move(label));
    link.target = &to;
    // Runs from the middle of the source's right side to the middle of the target's left side. For
    // example, a source at left 0, width 60, top 0, height 14 gives (60, 7), and a target at left
    // 100, top 20, height 14 gives (100, 27).
    link.points = {{from.left + from.width, from.top + from.height / 2},
                   {to.left, to.top + to.height / 2}};
    return link;
}

inline void SelectOnly(layout::VisualGraph& graph, const layout::CGraphNode* selected) {
    // Every node is rewritten, so a nullptr selected clears all selection.
    for (layout::CGraphNode& node : graph)
        node.selected = &node == selected;
}

inline int Grey(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y));
}

}  // namespace render::test
