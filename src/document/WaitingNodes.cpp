/*
 * Finds a resource's "N more" node with a linear scan and then creates, updates or erases it to
 * match the waiting statements the caller passes in. Non-resource nodes and an out-of-range centre
 * change nothing.
 */
#include "document/WaitingNodes.h"

#include "document/DrawingEdits.h"

namespace document {

std::optional<size_t> MoreNodeOf(const layout::VisualGraph& graph, std::string_view of) {
    for (size_t i = 0; i < graph.size(); ++i) {
        if (graph[i].IsMore() && graph[i].More()->of == of)
            return i;
    }
    return std::nullopt;
}

WaitingChange SetWaitingNode(layout::VisualGraph& graph, size_t centre,
                             const std::optional<layout::WaitingStatementsNode>& waiting,
                             unsigned grownBy) {
    if (centre >= graph.size() || graph[centre].IsLiteral() || graph[centre].IsMore())
        return WaitingChange::None;
    const std::string of = graph[centre].Term().Uri();
    const std::optional<size_t> existing = MoreNodeOf(graph, of);
    if (!waiting || waiting->count <= 0) {
        if (!existing)
            return WaitingChange::None;
        // The node to erase is picked by address through EraseFromGraph's node predicate. The link
        // predicate selects no link.
        const layout::CGraphNode* gone = &graph[*existing];
        EraseFromGraph(
            graph, [gone](const layout::CGraphNode& node) { return &node == gone; },
            [](const layout::CGraphLink&) { return false; });
        return WaitingChange::Removed;
    }
    layout::WaitingStatementsNode shown = *waiting;
    // of always comes from the centre, whatever the caller set, so the equality test compares like
    // with like and MoreNodeOf finds this node next time.
    shown.of = of;
    if (existing) {
        if (*graph[*existing].More() == shown)
            return WaitingChange::None;
        graph[*existing].SetMore(shown);
        return WaitingChange::Updated;
    }
    layout::CGraphNode& node = graph.emplace_back();
    node.SetMore(shown);
    node.grownBy = grownBy;
    node.selected = graph[centre].selected;
    layout::CGraphLink& link = graph[centre].links.emplace_back();
    link.SetLabel("more");
    link.target = &node;
    link.grownBy = grownBy;
    return WaitingChange::Made;
}

}  // namespace document
