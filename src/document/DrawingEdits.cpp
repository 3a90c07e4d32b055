/*
 * Holds the graph operations behind the drawing edits: a deep copy of a VisualGraph, lookups by
 * node address or URI, adding statements as nodes and links tagged with an expansion id, and
 * erasing nodes and links. Links point at their target nodes by raw pointer, so both the copy and
 * the erase rebuild every surviving link's target through a map from old to new node addresses.
 * DrawingState copies its graph through CopyVisualGraph, so a saved state never points into the
 * live graph.
 */
#include "document/DrawingEdits.h"

#include <memory>
#include <unordered_map>

#include "layout/LinkTextTable.h"
#include "rdf/Namespaces.h"

namespace document {

namespace {

using layout::CGraphLink;
using layout::CGraphNode;
using layout::VisualGraph;

// The predicate a link stands for: its URI, or its label for a link made without one.
std::string_view PredicateOf(const CGraphLink& link) {
    return link.PredicateOrLabel();
}

// Matches on the target's address and the predicate, so one predicate linking to two different
// nodes counts as two links.
bool HasLink(const CGraphNode& source, std::string_view predicate, const CGraphNode& target) {
    for (const CGraphLink& link : source.links) {
        if (link.target == &target && PredicateOf(link) == predicate)
            return true;
    }
    return false;
}

// Matches literal targets by value, so a repeated statement does not add a second literal box
// under the same subject.
bool HasLiteral(const CGraphNode& source, std::string_view predicate, const rdf::StringObj& value) {
    for (const CGraphLink& link : source.links) {
        if (link.target->IsLiteral() && link.target->Term() == value &&
            PredicateOf(link) == predicate)
            return true;
    }
    return false;
}

}  // namespace

DrawingState::DrawingState(const DrawingState& other)
    : graph(CopyVisualGraph(other.graph)),
      extent(other.extent),
      expansions(other.expansions),
      lastExpansionId(other.lastExpansionId) {}

DrawingState& DrawingState::operator=(const DrawingState& other) {
    if (this != &other) {
        graph = CopyVisualGraph(other.graph);
        extent = other.extent;
        expansions = other.expansions;
        lastExpansionId = other.lastExpansionId;
    }
    return *this;
}

VisualGraph CopyVisualGraph(const VisualGraph& graph) {
    // The copy keeps the same node order, so the node at index i of the original maps to the node
    // at index i of the copy.
    VisualGraph copy(graph);
    std::unordered_map<const CGraphNode*, CGraphNode*> moved;
    moved.reserve(graph.size());
    for (size_t i = 0; i < graph.size(); ++i)
        moved.emplace(&graph[i], &copy[i]);
    for (CGraphNode& node : copy) {
        for (CGraphLink& link : node.links)
            link.target = moved.at(link.target);
    }
    return copy;
}

// A linear scan by address, so a node from a copy of this graph is not found.
std::optional<size_t> IndexOf(const VisualGraph& graph, const CGraphNode* node) {
    for (size_t i = 0; i < graph.size(); ++i) {
        if (&graph[i] == node)
            return i;
    }
    return std::nullopt;
}

std::optional<size_t> FindResource(const VisualGraph& graph, std::string_view uri) {
    for (size_t i = 0; i < graph.size(); ++i) {
        // Literal nodes are skipped, so a literal whose text equals a URI is never returned as the
        // resource.
        if (!graph[i].IsLiteral() && graph[i].Term().Uri() == uri)
            return i;
    }
    return std::nullopt;
}

GrownCount AddStatements(VisualGraph& graph, const rdf::CDOMRDFgraph& statements,
                         const rdf::PrefixTable& prefixes, unsigned expansionId) {
    GrownCount grown;
    std::unordered_map<std::string_view, CGraphNode*> resources;
    // Indexes the existing resource nodes by URI. When two nodes share a URI, try_emplace keeps
    // the first one.
    for (CGraphNode& node : graph) {
        if (!node.IsLiteral())
            resources.try_emplace(node.Term().Uri(), &node);
    }
    const auto newNode = [&]() -> CGraphNode& {
        // Each new node carries the expansion id and is listed in grown.nodes, so a later collapse
        // can find what this call brought.
        CGraphNode& node = graph.emplace_back();
        node.grownBy = expansionId;
        grown.nodes.push_back(&node);
        return node;
    };
    const auto resource = [&](const std::string& uri) {
        auto found = resources.find(uri);
        if (found != resources.end())
            return found->second;
        CGraphNode& node = newNode();
        node.SetTerm(layout::NodeTerm::Resource(uri));
        // The key views the node's own string, which never moves (deque storage).
        resources.emplace(node.Term().Uri(), &node);
        return &node;
    };
    layout::LinkTextTable texts;
    const auto link = [&](CGraphNode& source, CGraphNode& target, std::string_view label,
                          std::string_view predicate) {
        CGraphLink& added = source.links.emplace_back(&target, texts.Get(label, predicate));
        added.grownBy = expansionId;
        ++grown.links;
    };
    for (const auto& [subject, item] : statements.items) {
        CGraphNode* source = resource(subject);
        // Types are drawn as "a" links to type nodes, and a type missing from the drawing gets a
        // new resource node.
        for (const rdf::InternedString& typeUri : item.types) {
            CGraphNode* type = resource(typeUri);
            if (!HasLink(*source, rdf::kRdfType, *type))
                link(*source, *type, "a", rdf::kRdfType);
        }
        for (const auto& [predicate, object] : item.properties) {
            const std::string label = rdf::AbbreviateUri(predicate, prefixes);
            if (!object.IsLiteral()) {
                CGraphNode* target = resource(object.uri);
                // A link already drawn is not added again, so grown.links counts only new links
                // and an expansion repeated with the same statements adds nothing.
                if (!HasLink(*source, predicate, *target))
                    link(*source, *target, label, predicate);
            } else if (!HasLiteral(*source, predicate, object)) {
                // Literal objects are never shared: each new (predicate, value) pair under a
                // subject gets its own box.
                CGraphNode& literal = newNode();
                literal.SetTerm(object);
                link(*source, literal, label, predicate);
            }
        }
    }
    return grown;
}

void EraseFromGraph(VisualGraph& graph, const std::function<bool(const CGraphNode&)>& dropNode,
                    const std::function<bool(const CGraphLink&)>& dropLink) {
    VisualGraph kept;
    std::unordered_map<const CGraphNode*, CGraphNode*> moved;
    // Kept nodes are moved into a new graph in their old order, and each old address is recorded
    // against its new address.
    for (CGraphNode& node : graph) {
        if (dropNode(node))
            continue;
        kept.push_back(std::move(node));
        moved.emplace(&node, &kept.back());
    }
    for (CGraphNode& node : kept) {
        // Links to dropped nodes are removed before the remapping below, so its at() always finds
        // the target.
        std::erase_if(node.links, [&](const CGraphLink& link) {
            return !moved.contains(link.target) || dropLink(link);
        });
        for (CGraphLink& link : node.links)
            link.target = moved.at(link.target);
    }
    // Node addresses and indices change here, so any node pointer or index held from before must
    // be looked up again.
    graph = std::move(kept);
}

}  // namespace document
