#pragma once
// The tool-tip text of a node: a resource shows its URI, a literal its datatype,
// a line end, then its value. At most 127 bytes, cut at a character boundary.
// While a view toggle hides some of a node's links, what they led to follows,
// one line per link ("predicate value", a literal's value or the target's label).
#include <string>

#include "layout/VisualGraph.h"

namespace render {

inline constexpr size_t kTooltipBytes = 127;
// The lines of hidden links: at most this many, each cut at kTooltipBytes.
inline constexpr size_t kTooltipHiddenLines = 12;

// Empty when there is no node.
std::string TooltipText(const layout::CGraphNode* node);

}  // namespace render
