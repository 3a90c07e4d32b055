#pragma once
// Edits that grow and shrink a drawn graph: statements added around a node
// (an expansion), an expansion taken back (a collapse), a node taken out.
// Each node and link remembers the expansion that brought it (grownBy; 0 for
// the load), so a collapse takes away exactly what its expansion brought.
// These are the plain steps on the visual graph; COrbDoc runs them with the
// placement of new boxes, and keeps the state an undo needs (DrawingState).
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/CLayout.h"
#include "layout/VisualGraph.h"
#include "rdf/CDOMRDFgraph.h"
#include "rdf/PrefixTable.h"

namespace document {

// One expansion still in the drawing: its id (the grownBy of what it brought)
// and the resource it was made around.
struct Expansion {
    unsigned id = 0;
    std::string centre;
    // The centre's "N more" node before a page changed it: a collapse puts it back.
    std::optional<layout::WaitingStatementsNode> moreBefore;
    unsigned moreGrownBy = 0;
    friend bool operator==(const Expansion&, const Expansion&) = default;
};

// Everything a drawing edit changes, copied whole for undo and redo.
struct DrawingState {
    layout::VisualGraph graph;
    layout::Extent extent;
    std::vector<Expansion> expansions;  // oldest first
    unsigned lastExpansionId = 0;

    DrawingState() = default;
    DrawingState(const DrawingState& other);
    DrawingState& operator=(const DrawingState& other);
    DrawingState(DrawingState&&) = default;
    DrawingState& operator=(DrawingState&&) = default;
};

// A copy whose links point at the copy's own nodes.
layout::VisualGraph CopyVisualGraph(const layout::VisualGraph& graph);

// The position of a node of `graph` in it, or of the resource node with this URI.
std::optional<size_t> IndexOf(const layout::VisualGraph& graph, const layout::CGraphNode* node);
std::optional<size_t> FindResource(const layout::VisualGraph& graph, std::string_view uri);

struct GrownCount {
    std::vector<layout::CGraphNode*> nodes;  // the new nodes, in the order they came
    size_t links = 0;
    bool waitingChanged = false;  // the centre's "N more" node was made, updated or taken away
};

// Adds the statements of `statements` that `graph` does not show yet, marked
// with `expansionId`: a resource node per URI not drawn yet, a literal node
// per new literal statement, a link per new statement (an "a" link per new
// rdf:type). Labels are left for the caller to make; nodes already drawn are
// not touched except for their new links.
GrownCount AddStatements(layout::VisualGraph& graph, const rdf::CDOMRDFgraph& statements,
                         const rdf::PrefixTable& prefixes, unsigned expansionId);

// Takes out the nodes `dropNode` names, every link to them, and the links
// `dropLink` names; the remaining nodes keep their order and positions.
void EraseFromGraph(layout::VisualGraph& graph,
                    const std::function<bool(const layout::CGraphNode&)>& dropNode,
                    const std::function<bool(const layout::CGraphLink&)>& dropLink);

}  // namespace document
