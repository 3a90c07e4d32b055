#pragma once
// The "N more" nodes of a drawing: one per resource whose statements did not
// all come, linked from it, standing for the statements still in the store.
// Opening one fetches the next page; its count follows each page and it goes
// once nothing waits.
#include <cstddef>
#include <optional>
#include <string_view>

#include "layout/VisualGraph.h"

namespace document {

// The "N more" node of the resource `of`, if the drawing has one.
std::optional<size_t> MoreNodeOf(const layout::VisualGraph& graph, std::string_view of);

// What changed the waiting node of a resource.
enum class WaitingChange { None, Made, Updated, Removed };

// Shows that `waiting` (nothing: none) statements of the resource node
// `centre` wait: makes its "N more" node (marked with `grownBy`, linked from
// the resource, unplaced: the caller measures and places it), updates its
// count and next page, or takes it away. Returns what it did.
WaitingChange SetWaitingNode(layout::VisualGraph& graph, size_t centre,
                             const std::optional<layout::WaitingStatementsNode>& waiting,
                             unsigned grownBy);

}  // namespace document
