// The orthogonal layout: Graphviz's neato with orthogonal edges, each edge's
// polyline then made to run from the border of its source box to the border
// of its target box.
#include <algorithm>

#include "layout/CLayout.h"
#include "layout/InProcessLayoutEngine.h"
#include "layout/LayoutModule.h"

namespace layout {

namespace {

bool StrictlyInside(const RectF& box, PointF p) {
    return p.x > box.left && p.x < box.right() && p.y > box.top && p.y < box.bottom();
}

// Makes a polyline start on the source box border and end on the target box
// border: points inside a box are dropped and the crossing put in their place,
// an end short of its box is joined to the box's border.
std::vector<PointF> FitPolylineToBoxes(std::vector<PointF> route, const RectF& source,
                                       const RectF& target) {
    auto centre = [](const RectF& r) { return PointF{r.left + r.width / 2, r.top + r.height / 2}; };
    auto fitStart = [&](std::vector<PointF>& line, const RectF& box) {
        size_t i = 0;
        while (i < line.size() && StrictlyInside(box, line[i]))
            ++i;
        if (i == line.size())
            return false;
        const PointF start =
            i > 0 ? ClipToBox(box, line[i - 1], line[i]) : ClipToBox(box, centre(box), line[0]);
        line.erase(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(i));
        if (!(line.front() == start))
            line.insert(line.begin(), start);
        return true;
    };
    if (route.empty() || !fitStart(route, source))
        return {};
    std::reverse(route.begin(), route.end());
    if (!fitStart(route, target))
        return {};
    std::reverse(route.begin(), route.end());
    return route;
}

}  // namespace

EngineResult RunOrthogonal(const EngineGraph& graph, const EngineSettings& settings) {
    EngineResult result = RunGraphviz(graph, kOrthogonal, settings);
    if (!result.ok)
        return result;
    result.routes.resize(graph.edges.size());
    // An edge the orthogonal router left without a polyline (a self-loop, for
    // one) is drawn straight.
    for (size_t i = 0; i < graph.edges.size(); ++i) {
        const EngineEdge& e = graph.edges[i];
        if (e.source != e.target)
            result.routes[i] = FitPolylineToBoxes(std::move(result.routes[i]),
                                                  BoxAt(graph, result.centres, e.source),
                                                  BoxAt(graph, result.centres, e.target));
        if (result.routes[i].size() < 2)
            result.routes[i] = StraightRoute(graph, result.centres, e);
    }
    return result;
}

}  // namespace layout
