#pragma once
// The boxes and arrows the view draws: one node per resource (by URI) and per
// literal occurrence, one link per statement plus an "a" link per rdf:type.
// Nodes live in a deque so their addresses stay valid while links point at them.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "rdf/StringObj.h"

namespace layout {

struct PointF {
    float x = 0;
    float y = 0;
    friend bool operator==(const PointF&, const PointF&) = default;
};

struct RectF {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    float right() const { return left + width; }
    float bottom() const { return top + height; }
};

struct CGraphNode;

// What a "N more" node stands for: statements of the resource `of` that the
// store holds beyond the pages drawn, the next page starting at `nextOffset`.
struct WaitingStatementsNode {
    std::string of;
    long long count = 0;
    int nextOffset = 0;
    friend bool operator==(const WaitingStatementsNode&, const WaitingStatementsNode&) = default;
};

struct CGraphLink {
    int ogdfEdge = -1;  // edge index in the layout engine's graph; -1 until built
    std::string label;  // the predicate as shown
    CGraphNode* target = nullptr;
    std::vector<PointF> points;  // first on the source border, last on the target border
    // The predicate's full URI (rdf:type for an "a" link), shared by the links
    // of one predicate; the exports write it, whatever the prefixes say now.
    // Null for links made without one: the label then stands for it.
    std::shared_ptr<const std::string> predicate;
    // The named graph the statement came in (N-Quads, TriG); null for the default graph.
    std::shared_ptr<const std::string> graphName;
    bool hidden = false;   // left out of the drawing and the layout by a view toggle (ViewFilter.h)
    unsigned grownBy = 0;  // the expansion of the drawing that added it; 0: the load
};

struct CGraphNode {
    int ogdfNode = -1;  // node index in the layout engine's graph; -1 until built
    int index3d = -1;
    std::string label;
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    std::vector<CGraphLink> links;  // outgoing, in creation order
    rdf::StringObj term;            // resource: uri only; literal: the whole literal
    bool selected = true;           // all nodes selected means no selection
    bool hidden = false;            // left out of the drawing and the layout (ViewFilter.h)
    unsigned grownBy = 0;           // the expansion of the drawing that added it; 0: the load
    // Lines drawn under the label inside the box (a class overview's counts),
    // and room added to the box on each side beyond its text (a bigger class
    // draws bigger). Most nodes have neither.
    std::vector<std::string> details;
    float extraSize = 0;
    // Set on a "N more" node (its term is empty): no statement of the graph,
    // the place to fetch the next page from. Shared and never changed in
    // place, so copies stay cheap and the node stays small.
    std::shared_ptr<const WaitingStatementsNode> more;

    bool IsLiteral() const { return term.IsLiteral(); }
    bool IsMore() const { return more != nullptr; }
    RectF Box() const { return {left, top, width, height}; }
};

using VisualGraph = std::deque<CGraphNode>;

}  // namespace layout
