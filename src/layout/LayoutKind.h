#pragma once
// The layout commands and the fixed layout parameters of a document.
#include <optional>
#include <ostream>
#include <string_view>

namespace layout {

// The layouts. Each value is also the id of the command that runs it, so a
// document's m_layoutKind and the ribbon's buttons speak the same numbers.
enum class LayoutKind : int {
    kForceDirected = 291,
    kHierarchical = 292,
    kOrthogonal = 293,
    kEnergy = 294,
    kCircular = 295,
    k3D = 296,
};
using enum LayoutKind;

// The layouts of the plane, in command order; the 3D view is apart.
inline constexpr LayoutKind kPlaneLayoutKinds[] = {kForceDirected, kHierarchical, kOrthogonal,
                                                   kEnergy, kCircular};

constexpr int CommandId(LayoutKind kind) {
    return static_cast<int>(kind);
}
// The layout a command id runs, or nothing when the id is not a layout's.
inline std::optional<LayoutKind> LayoutKindOfCommand(int id) {
    if (id < CommandId(kForceDirected) || id > CommandId(k3D))
        return std::nullopt;
    return static_cast<LayoutKind>(id);
}
constexpr bool IsPlaneLayout(LayoutKind kind) {
    return kind != k3D;
}

// The short names of the command line (`orb render --layout NAME`).
inline const char* LayoutName(LayoutKind kind) {
    switch (kind) {
        case kForceDirected:
            return "force";
        case kHierarchical:
            return "hierarchical";
        case kOrthogonal:
            return "orthogonal";
        case kEnergy:
            return "energy";
        case kCircular:
            return "circular";
        case k3D:
            return "3d";
    }
    return "";
}
// Tests and diagnostics print a layout by its name.
inline std::ostream& operator<<(std::ostream& out, LayoutKind kind) {
    return out << LayoutName(kind);
}
inline std::optional<LayoutKind> LayoutKindNamed(std::string_view name) {
    for (int id = CommandId(kForceDirected); id <= CommandId(k3D); ++id)
        if (name == LayoutName(static_cast<LayoutKind>(id)))
            return static_cast<LayoutKind>(id);
    return std::nullopt;
}

// Largest node counts of the layouts that are not run on bigger graphs.
inline constexpr int kHierarchicalMaxNodes = 500;
inline constexpr int kOrthogonalMaxNodes = 100;

// Fixed application defaults, set when a document is created.
struct LayoutParameters {
    float unitEdgeLength = 15.0f;    // force-directed
    float layerDistance = 30.0f;     // hierarchical
    float nodeDistance = 25.0f;      // hierarchical
    bool fixedLayerDistance = true;  // hierarchical
    int orthoDirection = 1;          // orthogonal
    int orthoSeparation = 30;        // orthogonal
    int orthoAlign = 1;              // orthogonal
    int orthoScaling = 1;            // orthogonal
    int orthoTraditional = 1;        // orthogonal
    float boxMargin = 3.0f;          // box sizes
    // Beyond the classic parameters: after every layout, labelled boxes are
    // moved apart until none covers another.
    bool removeOverlaps = true;
    // Hierarchical: which way the ranks run (HierarchyDirection).
    int hierarchyDirection = 0;
    // Width over height of the window that shows the drawing; the automatic
    // hierarchical direction picks the drawing that fills it best.
    float viewAspect = 1.5f;
};

enum HierarchyDirection : int {
    kDirectionAutomatic = 0,  // top-down or left-to-right, whichever fits the window better
    kDirectionTopDown = 1,
    kDirectionLeftToRight = 2,
};

// The layout actually run for `kind` on `nodeCount` nodes: hierarchical only up
// to 500 nodes, orthogonal only up to 100 (then hierarchical up to 500, else
// force-directed). Other kinds are returned unchanged.
inline LayoutKind EffectiveLayoutKind(LayoutKind kind, int nodeCount) {
    if (kind == kHierarchical && nodeCount > kHierarchicalMaxNodes)
        return kForceDirected;
    if (kind == kOrthogonal && nodeCount > kOrthogonalMaxNodes)
        return nodeCount <= kHierarchicalMaxNodes ? kHierarchical : kForceDirected;
    return kind;
}

// Quality of the force-directed layout: 0 best (below 50 nodes), 1 middle
// (50 to 99), 2 fastest (100 and more).
inline int ForceQualityFor(int nodeCount) {
    if (nodeCount < 50)
        return 0;
    if (nodeCount < 100)
        return 1;
    return 2;
}

}  // namespace layout
