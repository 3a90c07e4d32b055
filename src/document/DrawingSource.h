#pragma once
// Where a drawing's resources can be asked for more: the connected store, in
// the graph the drawing was opened from (a graph of the list), or in every
// graph (a request's or a neighbourhood's drawing). A drawing of a file or of
// another server has no store behind it: Expand says so rather than asking a
// store that never held the drawing.
#include <optional>
#include <string>
#include <string_view>

#include "store/StoreExploration.h"

namespace document {

struct DrawingSource {
    store::StoreAddress address;
    std::string graph;  // empty: every graph
};

// The source of the drawing opened from `drawingUrl`, given the store in use.
// Nothing, with the reason in `why`, when the drawing did not come from it.
std::optional<DrawingSource> SourceOfDrawing(std::string_view drawingUrl,
                                             const store::StoreAddress& store, std::string& why);

}  // namespace document
