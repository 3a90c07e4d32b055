/*
 * Sets each node's and link's hidden flag from the view toggles in two passes: the first hides
 * literals, links to them and type links, and collects the targets of hidden type links; the
 * second keeps any such target that a still-shown link starts or ends at.
 */
#include "layout/ViewFilter.h"

#include <unordered_set>

#include "rdf/Namespaces.h"

namespace layout {

bool IsTypeLink(const CGraphLink& link) {
    // A link with a stored predicate is judged by its URI; one without falls back to its label.
    return link.Predicate() ? *link.Predicate() == rdf::kRdfType : link.Label() == "a";
}

void ApplyViewFilter(VisualGraph& graph, const ViewFilter& filter) {
    std::unordered_set<const CGraphNode*> typeNodes;
    for (CGraphNode& node : graph) {
        node.hidden = filter.hideLiterals && node.IsLiteral();
        for (CGraphLink& link : node.links) {
            const bool type = IsTypeLink(link);
            link.hidden = (filter.hideLiterals && link.target && link.target->IsLiteral()) ||
                          (filter.hideTypeLinks && type);
            if (filter.hideTypeLinks && type && link.target)
                typeNodes.insert(link.target);
        }
    }
    if (typeNodes.empty())
        return;
    // A type node stays when a shown link still touches it.
    std::unordered_set<const CGraphNode*> touched;
    for (const CGraphNode& node : graph) {
        for (const CGraphLink& link : node.links) {
            if (link.hidden || !link.target)
                continue;
            touched.insert(&node);
            touched.insert(link.target);
        }
    }
    for (CGraphNode& node : graph) {
        if (typeNodes.count(&node) && !touched.count(&node))
            node.hidden = true;
    }
}

}  // namespace layout
