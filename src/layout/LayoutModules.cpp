/*
 * Holds the fixed table of layout modules, one entry per layout kind, each naming its run
 * function, the options it reads and flags such as component packing, pinned-node keeping, whole
 * routes and a node limit. ModuleOf finds a kind's entry by a linear scan, and PlaneLayoutModules
 * hands out the whole table in its listed order.
 */
#include "layout/LayoutModule.h"

namespace layout {

namespace {

using Type = LayoutOption::Type;

// Every option list below ends with this entry. The member pointer sits in the slot that matches
// its type: the third for Float, the fourth for Int and the fifth for Bool.
constexpr LayoutOption kRemoveOverlaps{"removeOverlaps", Type::Bool, nullptr, nullptr,
                                       &LayoutParameters::removeOverlaps};

constexpr LayoutOption kForceOptions[] = {
    {"unitEdgeLength", Type::Float, &LayoutParameters::unitEdgeLength},
    kRemoveOverlaps,
};
constexpr LayoutOption kHierarchicalOptions[] = {
    {"layerDistance", Type::Float, &LayoutParameters::layerDistance},
    {"nodeDistance", Type::Float, &LayoutParameters::nodeDistance},
    {"fixedLayerDistance", Type::Bool, nullptr, nullptr, &LayoutParameters::fixedLayerDistance},
    {"hierarchyDirection", Type::Int, nullptr, &LayoutParameters::hierarchyDirection},
    {"viewAspect", Type::Float, &LayoutParameters::viewAspect},
    kRemoveOverlaps,
};
constexpr LayoutOption kOrthogonalOptions[] = {
    {"orthoSeparation", Type::Int, nullptr, &LayoutParameters::orthoSeparation},
    kRemoveOverlaps,
};
constexpr LayoutOption kOverlapsOnly[] = {kRemoveOverlaps};

const LayoutModule kModules[] = {
    {.kind = kForceDirected,
     .run = RunForceDirected,
     .options = kForceOptions,
     .packsComponents = true,
     .keepsPinnedNodes = true},
    {.kind = kHierarchical,
     .run = RunHierarchical,
     .options = kHierarchicalOptions,
     .maxNodes = kHierarchicalMaxNodes},
    {.kind = kOrthogonal,
     .run = RunOrthogonal,
     .options = kOrthogonalOptions,
     .wholeRoutes = true,
     .maxNodes = kOrthogonalMaxNodes},
    {.kind = kEnergy, .run = RunEnergyLayout, .options = kOverlapsOnly, .packsComponents = true},
    {.kind = kCircular, .run = RunCircles, .options = kOverlapsOnly},
};

}  // namespace

const LayoutModule* ModuleOf(LayoutKind kind) {
    for (const LayoutModule& module : kModules)
        if (module.kind == kind)
            return &module;
    // A kind with no entry in the table gives null, so callers must check the result.
    return nullptr;
}

std::span<const LayoutModule> PlaneLayoutModules() {
    return kModules;
}

}  // namespace layout
