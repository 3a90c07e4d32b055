#include "render/SceneGL.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace render {

void DrawSolidSphere(double radius, int slices, int stacks) {
    for (int stack = 0; stack < stacks; ++stack) {
        const double a0 = M_PI * stack / stacks, a1 = M_PI * (stack + 1) / stacks;
        glBegin(GL_QUAD_STRIP);
        for (int slice = 0; slice <= slices; ++slice) {
            const double b = 2 * M_PI * slice / slices;
            for (double a : {a0, a1}) {
                const double x = std::sin(a) * std::cos(b), y = std::sin(a) * std::sin(b),
                             z = std::cos(a);
                glNormal3d(x, y, z);
                glVertex3d(radius * x, radius * y, radius * z);
            }
        }
        glEnd();
    }
}

SceneRendererGL::SceneRendererGL(std::function<void()> sphere) : m_sphere(std::move(sphere)) {
    if (!m_sphere)
        m_sphere = [] { DrawSolidSphere(0.1, 20, 20); };
}

void SceneRendererGL::SetViewport(const Camera3D& camera, QSize size) const {
    if (size.isEmpty())
        return;
    glViewport(0, 0, size.width(), size.height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(camera.fieldOfView, double(size.width()) / size.height(), 0.1, 100);
    glMatrixMode(GL_MODELVIEW);
}

void SceneRendererGL::Render(const Scene3D& scene, const Camera3D& camera) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    const GLfloat diffuse[] = {0.7f, 0.7f, 0.7f, 1.0f};
    const GLfloat specular[] = {1.0f, 1.0f, 1.0f, 1.0f};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 100.0f);

    glClearColor(1, 1, 1, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(10, 10, 10, 0, 0, 0, 0, 1, 0);
    glTranslated(camera.translation[0], camera.translation[1], camera.translation[2]);
    glRotated(camera.rotation[0], 1, 0, 0);
    glRotated(camera.rotation[1], 0, 1, 0);
    glRotated(camera.rotation[2], 0, 0, 1);

    // Nodes: lit spheres, one display list replayed for all.
    glEnable(GL_LIGHTING);
    const GLfloat nodeColour[] = {0.2f, 0.3f, 0.4f, 1.0f};
    for (std::size_t i = 0; i < scene.positions.size(); ++i) {
        const layout::Point3& p = scene.positions[i];
        glPushMatrix();
        glTranslated(p.x, p.y, p.z);
        glMaterialfv(GL_FRONT, GL_DIFFUSE, nodeColour);
        const double scale = layout::SphereScale(scene.degree[i]);
        glScaled(scale, scale, scale);
        if (m_sphereList == 0) {
            m_sphereList = glGenLists(1);
            glNewList(m_sphereList, GL_COMPILE_AND_EXECUTE);
            m_sphere();
            glEndList();
        } else {
            glCallList(m_sphereList);
        }
        glPopMatrix();
    }
    glDisable(GL_LIGHTING);
    glDepthMask(GL_TRUE);

    // Links.
    glLineWidth(1.0f);
    glColor4f(0.0f, 0.0f, 1.0f, 0.8f);
    glBegin(GL_LINES);
    for (const auto& [source, target] : scene.links) {
        const layout::Point3& a = scene.positions[static_cast<std::size_t>(source)];
        const layout::Point3& b = scene.positions[static_cast<std::size_t>(target)];
        glVertex3d(a.x, a.y, a.z);
        glVertex3d(b.x, b.y, b.z);
    }
    glEnd();
    glFlush();
}

void SceneRendererGL::Release() {
    if (m_sphereList != 0)
        glDeleteLists(m_sphereList, 1);
    m_sphereList = 0;
}

}  // namespace render
