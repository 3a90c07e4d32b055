#pragma once
// Small hand-placed graphs for drawing tests.
#include <QImage>
#include <string>

#include "layout/VisualGraph.h"

namespace render::test {

inline layout::CGraphNode& AddResource(layout::VisualGraph& graph, std::string uri, float left,
                                       float top, float width = 40, float height = 20) {
    layout::CGraphNode& node = graph.emplace_back();
    node.term = rdf::StringObj::Resource(uri);
    node.label = std::move(uri);
    node.left = left;
    node.top = top;
    node.width = width;
    node.height = height;
    return node;
}

inline layout::CGraphNode& AddLiteral(layout::VisualGraph& graph, std::string value,
                                      std::string datatype, float left, float top, float width = 40,
                                      float height = 20) {
    layout::CGraphNode& node = graph.emplace_back();
    node.term = rdf::StringObj::Literal(value, std::move(datatype));
    node.label = std::move(value);
    node.left = left;
    node.top = top;
    node.width = width;
    node.height = height;
    return node;
}

// A straight link between the facing sides of two boxes.
inline layout::CGraphLink& Link(layout::CGraphNode& from, layout::CGraphNode& to,
                                std::string label = "ex:p") {
    layout::CGraphLink& link = from.links.emplace_back();
    link.label = std::move(label);
    link.target = &to;
    link.points = {{from.left + from.width, from.top + from.height / 2},
                   {to.left, to.top + to.height / 2}};
    return link;
}

inline void SelectOnly(layout::VisualGraph& graph, const layout::CGraphNode* selected) {
    for (layout::CGraphNode& node : graph)
        node.selected = &node == selected;
}

inline int Grey(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y));
}

}  // namespace render::test
