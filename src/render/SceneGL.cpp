#include "render/SceneGL.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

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

namespace {

constexpr double kSphereRadius = 0.1;  // of a node without links
constexpr double kNear = 0.1;
// Below this radius in pixels a node is a disc: a sphere's shading would
// not show, and its hundreds of triangles would cost the driver memory.
constexpr double kSpherePixels = 12;
// At most this many spheres a frame (tens of kilobytes each to the driver):
// memory stays bounded however many nodes come near.
constexpr std::size_t kMostSpheres = 128;

// Discs of one size in pixels (the size of a point), by layer: the dark rim,
// the body, the highlight.
struct DiscBatch {
    std::vector<float> rim, body, light;  // x, y, z each
};

void Put(std::vector<float>& to, const layout::Point3& p) {
    to.push_back(static_cast<float>(p.x));
    to.push_back(static_cast<float>(p.y));
    to.push_back(static_cast<float>(p.z));
}

void AddDisc(std::vector<DiscBatch>& discs, const layout::Point3& p, double radius) {
    const int size = std::max(1, static_cast<int>(std::lround(2 * radius)));
    if (discs.size() <= static_cast<std::size_t>(size))
        discs.resize(size + 1);
    DiscBatch& batch = discs[size];
    Put(batch.rim, p);
    if (size >= 3)
        Put(batch.body, p);
    if (size >= 6)
        Put(batch.light, p);
}

void DrawPoints(const std::vector<float>& points, float size) {
    if (points.empty())
        return;
    glPointSize(size);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, points.data());
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(points.size() / 3));
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Each layer over the one before at the same depth (hence less-or-equal);
// a nearer node's disc still hides the layers of one behind it.
void DrawDiscs(const std::vector<DiscBatch>& discs) {
    // Multisampling would draw the points as squares.
    glDisable(GL_MULTISAMPLE);
    glDepthFunc(GL_LEQUAL);
    glColor4f(0.1f, 0.15f, 0.2f, 1.0f);
    for (std::size_t size = 1; size < discs.size(); ++size)
        DrawPoints(discs[size].rim, static_cast<float>(size));
    glColor4f(0.25f, 0.36f, 0.47f, 1.0f);
    for (std::size_t size = 3; size < discs.size(); ++size)
        DrawPoints(discs[size].body, static_cast<float>(size) * 0.75f);
    glColor4f(0.45f, 0.55f, 0.65f, 1.0f);
    for (std::size_t size = 6; size < discs.size(); ++size)
        DrawPoints(discs[size].light, static_cast<float>(size) * 0.25f);
    glDepthFunc(GL_LESS);
    glPointSize(1);
    glEnable(GL_MULTISAMPLE);
}

}  // namespace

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

    // Nodes: lit spheres where they are big enough on the screen for the
    // shading to show, one display list replayed for all; the others (most,
    // in a big graph) as shaded discs, a few points each. The driver keeps
    // every triangle of a frame until it draws it: a sphere for every node
    // cost tens of kilobytes per node.
    GLdouble modelView[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const double pixelsPerUnit = projection[5] * viewport[3] / 2;  // at depth 1
    std::vector<DiscBatch> discs;
    std::vector<std::pair<double, std::size_t>> spheres;  // radius in pixels, node
    for (std::size_t i = 0; i < scene.positions.size(); ++i) {
        const layout::Point3& p = scene.positions[i];
        const double depth =
            -(modelView[2] * p.x + modelView[6] * p.y + modelView[10] * p.z + modelView[14]);
        if (depth <= kNear)
            continue;  // behind the eye
        const double radius =
            kSphereRadius * layout::SphereScale(scene.degree[i]) * pixelsPerUnit / depth;
        if (radius < kSpherePixels)
            AddDisc(discs, p, radius);
        else
            spheres.emplace_back(radius, i);
    }
    // The biggest on the screen are spheres, the rest of them discs too.
    if (spheres.size() > kMostSpheres) {
        std::nth_element(spheres.begin(), spheres.begin() + kMostSpheres, spheres.end(),
                         std::greater<>());
        for (std::size_t k = kMostSpheres; k < spheres.size(); ++k)
            AddDisc(discs, scene.positions[spheres[k].second], spheres[k].first);
        spheres.resize(kMostSpheres);
    }
    glEnable(GL_LIGHTING);
    const GLfloat nodeColour[] = {0.2f, 0.3f, 0.4f, 1.0f};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, nodeColour);
    for (const auto& [radius, i] : spheres) {
        const layout::Point3& p = scene.positions[i];
        const double scale = layout::SphereScale(scene.degree[i]);
        glPushMatrix();
        glTranslated(p.x, p.y, p.z);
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
    DrawDiscs(discs);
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
