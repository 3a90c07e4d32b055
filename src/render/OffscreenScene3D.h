#pragma once
// Renders a Scene3D without any display: an OpenGL context of Mesa's surfaceless
// EGL platform draws into a pixel buffer, and the labels are painted over the
// picture with QPainter. For `orb render --layout 3d` and tests.
#include <QImage>
#include <QSize>
#include <string>

#include "render/Scene3D.h"

namespace render {

// The picture of `scene` at `size`; a null image with `error` set when no
// OpenGL context could be made.
QImage RenderScene3DImage(const Scene3D& scene, const Camera3D& camera, QSize size,
                          std::string& error);

}  // namespace render
