#pragma once
// The tool-tip text of a node: a resource shows its URI, a literal its datatype,
// a line end, then its value. At most 127 bytes, cut at a character boundary.
#include <string>

#include "layout/VisualGraph.h"

namespace render {

inline constexpr size_t kTooltipBytes = 127;

// Empty when there is no node.
std::string TooltipText(const layout::CGraphNode* node);

}  // namespace render
