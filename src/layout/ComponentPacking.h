#pragma once
// Packs the connected components of a drawing close together: force layouts
// leave small components (a graph's IRI and its label, say) far out, so a
// picture of the whole is mostly empty. Each component keeps its own drawing
// and is moved as one piece into rows, tallest first, about as wide as a
// square of the components' total area.
#include <vector>

#include "layout/LayoutEngine.h"

namespace layout {

// Moves `centres` in place; `gap` is the room kept between components.
// A drawing of one component is left where it is.
void PackComponents(const EngineGraph& graph, std::vector<PointF>& centres, float gap = 20.0f);

}  // namespace layout
