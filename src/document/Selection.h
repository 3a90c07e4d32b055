#pragma once
// The selection of a drawn graph and its history. The selection itself is the
// `selected` flag of each node: all true means no selection (everything in
// full colour), none true is what a pattern without matches leaves (all faded).
//
// The history records selections as node sets; the last entry of `back` is
// the current selection, a null entry stands for no selection. Sets point into
// one visual graph and are only valid for it.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "layout/VisualGraph.h"
#include "rdf/PrefixTable.h"

namespace document {

// An ordered set of nodes of one visual graph, by address (nodes never move).
class NodeSet {
public:
    NodeSet() = default;
    // Any order, duplicates allowed.
    explicit NodeSet(std::vector<const layout::CGraphNode*> nodes);

    bool Contains(const layout::CGraphNode* node) const;
    // Adds the node when absent, removes it when present.
    void Toggle(const layout::CGraphNode* node);
    size_t size() const { return m_nodes.size(); }
    bool empty() const { return m_nodes.empty(); }
    auto begin() const { return m_nodes.begin(); }
    auto end() const { return m_nodes.end(); }
    friend bool operator==(const NodeSet&, const NodeSet&) = default;

private:
    std::vector<const layout::CGraphNode*> m_nodes;  // sorted by address, unique
};

// A recorded selection: a set that is never empty, or null for no selection.
using SelectionEntry = std::shared_ptr<const NodeSet>;

struct SelectionHistory {
    // Selections kept for Selection Back; the oldest goes first.
    static constexpr size_t kMaxEntries = 12;
    std::deque<SelectionEntry> back;  // last entry = current selection
    std::deque<SelectionEntry> forward;

    bool CanGoBack() const { return !back.empty(); }
    bool CanGoForward() const { return !forward.empty(); }
};

// Recording a selection: appends to `back` (the oldest entry beyond 12 goes)
// and empties `forward`, except where a rule says nothing is recorded.
// {node}, unless the current entry is already exactly {node}.
void RecordSingle(SelectionHistory& history, const layout::CGraphNode* node);
// The current set with the node flipped ({node} after no selection; null
// when the set becomes empty).
void RecordToggle(SelectionHistory& history, const layout::CGraphNode* node);
// A copy of `set`, unless the current entry is an equal set.
void RecordSet(SelectionHistory& history, const NodeSet& set);

// Sets the flags from an entry: members of the set selected, or all for null.
void ApplyEntry(layout::VisualGraph& graph, const SelectionEntry& entry);

// Selection Back / Forward; false (and nothing changed) when there is nowhere to go.
bool SelectionBack(layout::VisualGraph& graph, SelectionHistory& history);
bool SelectionForward(layout::VisualGraph& graph, SelectionHistory& history);

// The plain click at a point in drawing units: the first node (list order)
// whose box holds the point becomes the only selected one; a click on empty
// space clears the selection. Returns whether anything changed.
bool SelectAt(layout::VisualGraph& graph, SelectionHistory& history, float x, float y);
// The Ctrl+click: flips the node under the point. Returns whether anything changed.
bool ToggleAt(layout::VisualGraph& graph, SelectionHistory& history, float x, float y);

enum class PatternKind { Resources, Literals };

// Select (add = false) or Add to Select (add = true) by pattern. Resources:
// `pattern` is prefix-expanded with `prefixes` and compared with each
// resource URI. Literals: `pattern` is compared, as typed, with each literal's
// value, and a matching literal must also pass `datatype` (prefix-expanded;
// empty accepts every datatype). A text holding "*" or "?" is a wildcard
// pattern (see Wildcard.h), any other must be equal. An empty pattern clears
// the selection without recording; matches are recorded as one set.
void SelectByPattern(layout::VisualGraph& graph, SelectionHistory& history,
                     const rdf::PrefixTable& prefixes, PatternKind kind, bool add,
                     std::string_view pattern, std::string_view datatype = {});

// Which links count for a node's neighbours and for highlighting.
enum HighlightMode : int { kOutEdges = 0, kInEdges = 1, kInOutEdges = 2 };

// Adds the nodes one link away from the selection: targets of links leaving
// it (out edges), sources of links entering it (in edges), or both. Recorded
// like any selection. Returns whether the selection grew; with no selection
// (or an empty one) there is nothing to grow.
bool SelectNeighbours(layout::VisualGraph& graph, SelectionHistory& history, int highlightMode);

size_t SelectedCount(const layout::VisualGraph& graph);
// The status-bar text, of the nodes the view shows: "M nodes" without a
// selection (every node selected), "N of M selected" otherwise.
std::string SelectionCountText(const layout::VisualGraph& graph);

// What Copy puts on the clipboard for one node: a resource's IRI (or blank
// node label as _:x), a literal's text.
std::string NodeClipboardText(const layout::CGraphNode& node);
// The statements of a selection as N-Triples, one line each in drawing order:
// every shown link leaving a selected node. Empty without a selection (every
// node selected) or with an empty one.
std::string SelectionNTriples(const layout::VisualGraph& graph);

}  // namespace document
