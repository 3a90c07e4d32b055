#pragma once
// One record per plane layout: how it runs, which of the document's fixed
// parameters it reads, and what the engine does around it. The engine looks a
// layout up here instead of asking which kind it is at each step, so a new
// layout is one more record and its own file.
#include <span>

#include "layout/LayoutEngine.h"

namespace layout {

// One parameter of LayoutParameters that a layout reads, by name.
struct LayoutOption {
    const char* name;
    enum class Type { Float, Int, Bool } type;
    float LayoutParameters::*floatValue = nullptr;
    int LayoutParameters::*intValue = nullptr;
    bool LayoutParameters::*boolValue = nullptr;
};

struct LayoutModule {
    LayoutKind kind;
    // Lays out a checked graph of at least one node. Centres may come back
    // anywhere (the engine moves them to the margin); routes may be empty.
    EngineResult (*run)(const EngineGraph& graph, const EngineSettings& settings);
    std::span<const LayoutOption> options;
    // Links are straight lines: connected components are moved as whole
    // pieces into a compact block after the layout.
    bool packsComponents = false;
    // The routes are whole polylines from border to border (not just the bends);
    // a route that touched a box the overlap removal moved is drawn straight.
    bool wholeRoutes = false;
    // The layout can keep given nodes where they are and place the others
    // around them (an incremental layout after nodes were added).
    bool keepsPinnedNodes = false;
    // Largest node count the layout runs on; 0: any (EffectiveLayoutKind
    // picks the layout that runs instead).
    int maxNodes = 0;
};

// The record of a plane layout; null for the 3D view.
const LayoutModule* ModuleOf(LayoutKind kind);
// Every plane layout, in command order.
std::span<const LayoutModule> PlaneLayoutModules();

// The run functions of the records, each in its own file.
EngineResult RunForceDirected(const EngineGraph& graph, const EngineSettings& settings);
EngineResult RunEnergyLayout(const EngineGraph& graph, const EngineSettings& settings);
EngineResult RunHierarchical(const EngineGraph& graph, const EngineSettings& settings);
EngineResult RunOrthogonal(const EngineGraph& graph, const EngineSettings& settings);
EngineResult RunCircles(const EngineGraph& graph, const EngineSettings& settings);

}  // namespace layout
