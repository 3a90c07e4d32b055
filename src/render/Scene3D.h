#pragma once
// The 3D view's scene and camera, without OpenGL: the laid-out nodes with their
// labels, sphere sizes and links; the camera's angles, shift and field of view
// with the mouse rules that change them; and the projection of a scene point to
// a window point (the same matrices the OpenGL drawing sets up), which places
// the labels.
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "layout/Graph3D.h"
#include "layout/VisualGraph.h"

class QPainter;

namespace render {

struct Scene3D {
    std::vector<layout::Point3> positions;  // normalised into the cube -5..5
    std::vector<std::string> labels;
    std::vector<int> degree;                 // outgoing links: the sphere sizes
    std::vector<std::pair<int, int>> links;  // source, target; every link of every node

    bool Empty() const { return positions.empty(); }
};

// The scene of `graph` with the 3D positions (one per node, in list order).
// Sets each node's index3d to its place in the scene.
Scene3D MakeScene3D(layout::VisualGraph& graph, std::vector<layout::Point3> positions);

struct Camera3D {
    static constexpr double kMoveSpeed = 0.02;         // scene units per pixel
    static constexpr double kRotationSpeed = 1.0 / 3;  // degrees per pixel
    static constexpr double kMinFieldOfView = 20;
    static constexpr double kMaxFieldOfView = 130;

    enum MouseMode { None = 0, Move = 1, Rotate = 2 };

    double fieldOfView = 50;  // vertical, degrees
    double rotation[3] = {0, 0, 0};
    double translation[3] = {0, 0, 0};
    MouseMode mouseMode = None;
    QPoint lastMouse;

    // Left button: Ctrl moves the scene, a plain drag rotates it.
    void Press(QPoint at, bool control);
    // Returns whether the camera changed.
    bool MoveTo(QPoint at);
    void Release() { mouseMode = None; }
    // The wheel: forward widens the field of view by 5 up to 130, backward
    // narrows it by 5 down to 20 (a step that would pass a bound stops at it).
    void Wheel(bool forward);
};

// Shifts the camera and sets its field of view so that every node of `scene`
// shows in a window of `size`, the whole in the window's middle with a little
// air round it; the rotation stays. Nothing changes for an empty scene.
void FitCamera(Camera3D& camera, const Scene3D& scene, QSize size);

// The window point (y down) where OpenGL draws scene point `p` in a window of
// `size`, or nothing when it lies outside the view.
std::optional<QPointF> ProjectToWindow(const Camera3D& camera, QSize size, layout::Point3 p);

// The labels in black from each node's point, over a picture of `size`.
void DrawLabels3D(QPainter& painter, const Scene3D& scene, const Camera3D& camera, QSize size);

}  // namespace render
