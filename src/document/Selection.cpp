/*
 * Keeps each node's `selected` flag and the selection history in step. Clicks, Ctrl+clicks,
 * pattern matches and neighbour growth first set the flags, then record the result through
 * RecordSingle, RecordToggle or RecordSet. All of these end in Append, which trims `back` and
 * empties `forward`. Back and Forward move entries between the two deques, and ApplyEntry rewrites
 * every flag from the new current entry. A null entry, or an empty `back`, means all nodes
 * selected. The text helpers at the end read the flags only.
 */
#include "document/Selection.h"

#include <algorithm>
#include <optional>

#include "document/Wildcard.h"
#include "layout/VisualGraphBuilder.h"
#include "store/NTriples.h"

namespace document {

namespace {

using layout::CGraphNode;
using layout::VisualGraph;

// All flags true is the state of no selection, so this clears the selection rather than choosing
// every node.
void SelectAll(VisualGraph& graph) {
    for (CGraphNode& node : graph)
        node.selected = true;
}

// Every recording ends here: append, trim to the limit, forget the way forward.
void Append(SelectionHistory& history, SelectionEntry entry) {
    // With 12 entries already kept, the 13th push makes the size 13, and the loop drops the
    // oldest, leaving 12.
    history.back.push_back(std::move(entry));
    while (history.back.size() > SelectionHistory::kMaxEntries)
        history.back.pop_front();
    // A new selection made after going back discards the entries Forward could have restored.
    history.forward.clear();
}

// An empty `back` already means no selection, as a non-empty `back` ending in null does. A second
// null is appended only after a real set, so repeated clears add nothing.
void AppendNullUnlessCurrent(SelectionHistory& history) {
    if (!history.back.empty() && history.back.back())
        Append(history, nullptr);
}

// A text test: equality, or a wildcard match when the text as typed holds a wildcard.
class TextTest {
public:
    // Whether to match by wildcard is decided on the text as typed, while the pattern and the
    // equality test both use the expanded text.
    TextTest(std::string_view typed, std::string expanded) : m_text(std::move(expanded)) {
        if (IsWildcardPattern(typed))
            m_pattern.emplace(m_text);
    }
    bool operator()(std::string_view text) const {
        return m_pattern ? m_pattern->Matches(text) : text == m_text;
    }
    // Tests the expanded text; the literal search uses it to skip the datatype test.
    bool Empty() const { return m_text.empty(); }

private:
    std::string m_text;
    std::optional<WildcardPattern> m_pattern;
};

}  // namespace

// Sorting by address and dropping duplicates makes equal sets compare equal whatever the input
// order: {b, a, b} becomes {a, b}.
NodeSet::NodeSet(std::vector<const CGraphNode*> nodes) : m_nodes(std::move(nodes)) {
    std::sort(m_nodes.begin(), m_nodes.end());
    m_nodes.erase(std::unique(m_nodes.begin(), m_nodes.end()), m_nodes.end());
}

// The binary search relies on the sorted, unique invariant the constructor sets up.
bool NodeSet::Contains(const CGraphNode* node) const {
    return std::binary_search(m_nodes.begin(), m_nodes.end(), node);
}

// Inserting at the lower bound keeps the vector sorted, so Contains and == stay correct after a
// toggle.
void NodeSet::Toggle(const CGraphNode* node) {
    auto at = std::lower_bound(m_nodes.begin(), m_nodes.end(), node);
    if (at != m_nodes.end() && *at == node)
        m_nodes.erase(at);
    else
        m_nodes.insert(at, node);
}

// Clicking the same single node again leaves the history as it is, so Back is not filled with
// copies of one selection.
void RecordSingle(SelectionHistory& history, const CGraphNode* node) {
    if (!history.back.empty()) {
        const SelectionEntry& current = history.back.back();
        if (current && current->size() == 1 && current->Contains(node))
            return;
    }
    Append(history, std::make_shared<const NodeSet>(std::vector<const CGraphNode*>{node}));
}

// After no selection, either an empty `back` or a null current entry, a toggle starts from {node}
// instead of from every node.
void RecordToggle(SelectionHistory& history, const CGraphNode* node) {
    if (history.back.empty() || !history.back.back()) {
        Append(history, std::make_shared<const NodeSet>(std::vector<const CGraphNode*>{node}));
        return;
    }
    NodeSet copy = *history.back.back();
    copy.Toggle(node);
    // A set that becomes empty is recorded as null, because recorded sets are never empty.
    if (copy.empty())
        Append(history, nullptr);
    else
        Append(history, std::make_shared<const NodeSet>(std::move(copy)));
}

void RecordSet(SelectionHistory& history, const NodeSet& set) {
    if (!history.back.empty()) {
        const SelectionEntry& current = history.back.back();
        // An equal current set makes this a no-op; the check compares contents, not pointers.
        if (current && *current == set)
            return;
    }
    Append(history, std::make_shared<const NodeSet>(set));
}

// Every flag is written: a null entry selects all, and a set first clears all flags and then marks
// its members.
void ApplyEntry(VisualGraph& graph, const SelectionEntry& entry) {
    if (!entry) {
        SelectAll(graph);
        return;
    }
    for (CGraphNode& node : graph)
        node.selected = false;
    // The set holds addresses of this graph's nodes, which never move.
    for (const CGraphNode* node : *entry)
        const_cast<CGraphNode*>(node)->selected = true;
}

// Example: back [A, B] and forward [] become back [A] and forward [B], with A applied. One more
// Back leaves `back` empty and applies null, which selects every node.
bool SelectionBack(VisualGraph& graph, SelectionHistory& history) {
    if (history.back.empty())
        return false;
    history.forward.push_front(std::move(history.back.back()));
    history.back.pop_back();
    ApplyEntry(graph, history.back.empty() ? nullptr : history.back.back());
    return true;
}

// Forward is the mirror of Back: the front of `forward` becomes the current entry again and is
// applied.
bool SelectionForward(VisualGraph& graph, SelectionHistory& history) {
    if (history.forward.empty())
        return false;
    history.back.push_back(std::move(history.forward.front()));
    history.forward.pop_front();
    ApplyEntry(graph, history.back.back());
    return true;
}

bool SelectAt(VisualGraph& graph, SelectionHistory& history, float x, float y) {
    // The count taken before the change tells afterwards whether a miss changed anything.
    const size_t before = SelectedCount(graph);
    const CGraphNode* hit = layout::NodeAt(graph, x, y);
    for (CGraphNode& node : graph)
        node.selected = &node == hit;
    // A hit is recorded and reported as a change even when that node was already the only one
    // selected.
    if (hit) {
        RecordSingle(history, hit);
        return true;
    }
    SelectAll(graph);
    // A miss when every node was already selected changes nothing and records nothing.
    if (before == graph.size())
        return false;  // nothing was selected, and still nothing is
    AppendNullUnlessCurrent(history);
    return true;
}

bool ToggleAt(VisualGraph& graph, SelectionHistory& history, float x, float y) {
    // The flag is flipped before recording; RecordToggle builds the new set from the history, not
    // from the flags.
    CGraphNode* hit = layout::NodeAt(graph, x, y);
    if (hit) {
        hit->selected = !hit->selected;
        RecordToggle(history, hit);
    }
    // While some node remains selected, the result only says whether a node was hit.
    if (SelectedCount(graph) > 0)
        return hit != nullptr;
    // No selected node left, after the last one was toggled off or a miss in the all-faded state,
    // falls back to no selection.
    SelectAll(graph);
    AppendNullUnlessCurrent(history);
    return true;
}

void SelectByPattern(VisualGraph& graph, SelectionHistory& history,
                     const rdf::PrefixTable& prefixes, PatternKind kind, bool add,
                     std::string_view pattern, std::string_view datatype) {
    // An empty pattern selects every node but records nothing, so the history's current entry is
    // left as it was.
    if (pattern.empty()) {
        SelectAll(graph);
        return;
    }
    std::vector<const CGraphNode*> chosen;
    // With `add`, the nodes already selected seed the result; otherwise every flag is cleared
    // first.
    for (CGraphNode& node : graph) {
        if (node.selected && add)
            chosen.push_back(&node);
        else
            node.selected = false;
    }
    if (kind == PatternKind::Resources) {
        const TextTest uri(pattern, rdf::ExpandPrefixedName(pattern, prefixes));
        for (CGraphNode& node : graph) {
            // Skipping nodes that are already selected keeps each node once in `chosen` when
            // adding.
            if (!node.IsLiteral() && uri(node.Term().Uri()) && !node.selected) {
                node.selected = true;
                chosen.push_back(&node);
            }
        }
    } else {
        const TextTest value(pattern, std::string(pattern));
        const TextTest type(datatype, rdf::ExpandPrefixedName(datatype, prefixes));
        for (CGraphNode& node : graph) {
            if (node.IsLiteral() && value(node.Term().Value()) &&
                (type.Empty() || type(node.Term().Datatype())) && !node.selected) {
                node.selected = true;
                chosen.push_back(&node);
            }
        }
    }
    // Without a match and without `add`, every flag stays false, the faded state, and nothing is
    // recorded.
    if (!chosen.empty())
        RecordSet(history, NodeSet(std::move(chosen)));
}

bool SelectNeighbours(VisualGraph& graph, SelectionHistory& history, int highlightMode) {
    const size_t before = SelectedCount(graph);
    if (before == 0 || before == graph.size())
        return false;
    // Mode kOutEdges (0) gives out only, kInEdges (1) gives in only, and kInOutEdges (2) or any
    // other value gives both.
    const bool out = highlightMode != kInEdges;
    const bool in = highlightMode != kOutEdges;
    // Decide from the selection as it was, so the selection grows by one link only.
    std::vector<CGraphNode*> grown;
    for (CGraphNode& node : graph) {
        for (layout::CGraphLink& link : node.links) {
            // Links without a target node are skipped.
            if (!link.target)
                continue;
            if (out && node.selected && !link.target->selected)
                grown.push_back(link.target);
            if (in && link.target->selected && !node.selected)
                grown.push_back(&node);
        }
    }
    if (grown.empty())
        return false;
    // A node may appear in `grown` more than once; setting its flag again does no harm.
    for (CGraphNode* node : grown)
        node->selected = true;
    std::vector<const CGraphNode*> members;
    members.reserve(before + grown.size());
    // Members are gathered in graph order; NodeSet sorts them by address.
    for (const CGraphNode& node : graph)
        if (node.selected)
            members.push_back(&node);
    RecordSet(history, NodeSet(std::move(members)));
    return true;
}

size_t SelectedCount(const VisualGraph& graph) {
    return static_cast<size_t>(
        std::count_if(graph.begin(), graph.end(), [](const CGraphNode& n) { return n.selected; }));
}

std::string SelectionCountText(const VisualGraph& graph) {
    // Nodes a view toggle hides are not drawn, so they are not counted either.
    size_t shown = 0, selected = 0;
    for (const CGraphNode& node : graph) {
        if (node.hidden)
            continue;
        ++shown;
        selected += node.selected;
    }
    // Every node selected is the state without a selection: the user chose nothing.
    if (selected == shown)
        return std::to_string(shown) + (shown == 1 ? " node" : " nodes");
    return std::to_string(selected) + " of " + std::to_string(shown) + " selected";
}

std::string NodeClipboardText(const CGraphNode& node) {
    // A literal copies its value; a blank node is written in N-Triples form; any other resource
    // copies its URI unchanged.
    if (node.IsLiteral())
        return node.Term().Value();
    if (rdf::IsBlankNodeLabel(node.Term().Uri()))
        return store::NTriplesResource(node.Term().Uri());
    return node.Term().Uri();
}

std::string SelectionNTriples(const VisualGraph& graph) {
    // None or all selected gives empty text: the all-faded state and no selection both export
    // nothing.
    const size_t selected = SelectedCount(graph);
    if (selected == 0 || selected == graph.size())
        return {};
    std::string text;
    for (const CGraphNode& node : graph) {
        // Only shown, selected resource nodes are subjects; "more" nodes are skipped both as
        // subjects and as objects.
        if (!node.selected || node.hidden || node.IsLiteral() || node.IsMore())
            continue;
        const std::string subject = store::NTriplesResource(node.Term().Uri());
        for (const layout::CGraphLink& link : node.links) {
            if (link.hidden || !link.target || link.target->IsMore())
                continue;
            // A link made without a predicate URI has its label stand for it.
            const std::string& predicate = link.PredicateOrLabel();
            // Each line is subject, predicate and object separated by spaces and ended by " .",
            // with the object written by NTriplesTerm so that literal targets keep their form.
            text += subject + ' ' + store::NTriplesResource(predicate) + ' ' +
                    store::NTriplesTerm(link.target->Term()) + " .\n";
        }
    }
    return text;
}

}  // namespace document
