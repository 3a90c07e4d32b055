#pragma once
// Draws a Scene3D with fixed-function OpenGL (a compatibility-profile context
// must be current): white background, the camera at (10, 10, 10) looking at
// the origin, lit grey-blue spheres of radius 0.1 * sqrt(degree + 1), and
// translucent blue links. Labels are not drawn here (see DrawLabels3D), so
// that every character of a UTF-8 label shows.
#include <QSize>
#include <functional>

#include "render/Scene3D.h"

namespace render {

// A solid sphere of `radius` around the origin, with normals: the same
// geometry as freeglut's solid sphere, for contexts where freeglut cannot run.
void DrawSolidSphere(double radius, int slices, int stacks);

class SceneRendererGL {
public:
    // `sphere` draws the unit node sphere (radius 0.1, 20 slices, 20 stacks);
    // by default DrawSolidSphere.
    explicit SceneRendererGL(std::function<void()> sphere = {});

    // Sets the viewport and the perspective projection for a window of `size`.
    void SetViewport(const Camera3D& camera, QSize size) const;
    // Draws the scene into the current context's framebuffer.
    void Render(const Scene3D& scene, const Camera3D& camera);
    // Frees the display list; the context it was made in must be current.
    void Release();

private:
    std::function<void()> m_sphere;
    unsigned m_sphereList = 0;
};

}  // namespace render
