// The force-directed layout: Graphviz's sfdp on small graphs; on big ones
// (quality 2) the leaves are folded into blocks beside their neighbour and
// the rest is laid out.
#include "layout/InProcessLayoutEngine.h"
#include "layout/LayoutModule.h"

namespace layout {

namespace {

EngineResult RunSfdp(const EngineGraph& graph, const EngineSettings& settings) {
    return RunGraphviz(graph, kForceDirected, settings);
}

}  // namespace

EngineResult RunForceDirected(const EngineGraph& graph, const EngineSettings& settings) {
    return settings.quality >= 2 ? RunFolded(graph, settings, RunSfdp) : RunSfdp(graph, settings);
}

}  // namespace layout
