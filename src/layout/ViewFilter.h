#pragma once
// The view toggles of a graph window: literal boxes and rdf:type links can be
// left out, so a big graph shows its resources and how they link. Hidden
// nodes and links stay in the visual graph with their `hidden` flag set: the
// layout runs on what is shown, drawing, hit tests and image exports skip the
// rest, and toggling back shows them again.
#include "layout/VisualGraph.h"

namespace layout {

struct ViewFilter {
    bool hideLiterals = false;   // literal boxes; their values go to their subject's tool-tip
    bool hideTypeLinks = false;  // "a" links; the types show as colours
    bool Any() const { return hideLiterals || hideTypeLinks; }
    friend bool operator==(const ViewFilter&, const ViewFilter&) = default;
};

// An rdf:type link (the "a" links the visual graph makes for each type).
bool IsTypeLink(const CGraphLink& link);

// Sets the `hidden` flags of every node and link from `filter`:
// - with hideLiterals, every literal node and every link to one;
// - with hideTypeLinks, every type link, and a type node once nothing that is
//   still shown links to it or from it (a class with its own links stays);
// everything else is shown.
void ApplyViewFilter(VisualGraph& graph, const ViewFilter& filter);

// Whether a link is drawn: neither it nor its target is hidden.
inline bool IsShown(const CGraphLink& link) {
    return !link.hidden && link.target && !link.target->hidden;
}

}  // namespace layout
