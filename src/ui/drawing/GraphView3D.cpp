/*
 * Draws a graph window's 3D scene in a QOpenGLWindow. The constructor asks for a
 * compatibility-profile format with depth and multisampling; initializeGL makes the renderer, with
 * a glut sphere when freeglut could start; paintGL resets state QPainter left bound, renders the
 * scene, then paints labels and the rubber band over it. Redraw is the only place frames are
 * requested, and it asks for none while the window is not exposed. FitScene only marks a fit as
 * pending; FitNow performs it once there is a scene and a size, either at once or in the next
 * paintGL.
 */
#include "ui/drawing/GraphView3D.h"

#include <GL/freeglut.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QSurfaceFormat>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>
#include <cstdlib>

#include "render/SceneGL.h"

namespace ui {

namespace {

// freeglut ends the process when it finds no display, so it is started only
// on X11 with a display, once.
bool GlutReady() {
    // The lambda runs on the first call only; later calls return the cached result.
    static const bool ready = [] {
        // Elsewhere, or with no DISPLAY, glutInit is never called and spheres are drawn without
        // glut.
        if (QGuiApplication::platformName() != QLatin1String("xcb") || !std::getenv("DISPLAY"))
            return false;
        // glutInit takes argc and argv by pointer, so a writable name array is passed.
        int argc = 1;
        char name[] = "orb";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        return true;
    }();
    return ready;
}

// A middle-button drag smaller than this in either direction counts as a click and zooms nothing.
constexpr int kMinimumBand = 15;  // pixels, each way

}  // namespace

bool PlatformHasOpenGLWidgets() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

CGraphView3D::CGraphView3D() {
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    // A 24-bit depth buffer lets nearer nodes hide farther ones; 4 samples smooth the edges.
    format.setDepthBufferSize(24);
    format.setSamples(4);
    setFormat(format);
}

QWidget* CGraphView3D::Container(QWidget* parent) {
    if (!m_container) {
        // The container owns the window from now on.
        m_container = QWidget::createWindowContainer(this, parent);
        m_container->setFocusPolicy(Qt::StrongFocus);
    }
    return m_container;
}

void CGraphView3D::Redraw() {
    if (isExposed())
        update();
}

CGraphView3D::~CGraphView3D() {
    ReleaseGL();
}

void CGraphView3D::ReleaseGL() {
    if (!m_renderer)
        return;
    // Releasing GL objects needs the context current; without a context only the renderer object
    // is freed.
    if (context()) {
        makeCurrent();
        m_renderer->Release();
        doneCurrent();
    }
    m_renderer.reset();
}

void CGraphView3D::SetScene(const render::Scene3D* scene) {
    m_scene = scene;
    Redraw();
}

void CGraphView3D::FitScene() {
    // The flag stays set when FitNow cannot fit yet (no scene or an empty size), so the next
    // paintGL retries.
    m_fitPending = true;
    if (isExposed())
        FitNow();
    Redraw();
}

void CGraphView3D::FitNow() {
    if (!m_scene || size().isEmpty())
        return;
    render::FitCamera(m_camera, *m_scene, size());
    m_fitPending = false;
}

void CGraphView3D::initializeGL() {
    std::function<void()> sphere;
    if (GlutReady())
        sphere = [] { glutSolidSphere(0.1, 20, 20); };
    m_renderer = std::make_unique<render::SceneRendererGL>(std::move(sphere));
    // A new context (the widget moved to another window) needs a new display list.
    connect(
        context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { ReleaseGL(); },
        Qt::UniqueConnection);
}

void CGraphView3D::resizeGL(int, int) {
    Redraw();
}

void CGraphView3D::paintGL() {
    if (!m_renderer)
        return;
    ++m_framesDrawn;
    if (m_fitPending)
        FitNow();
    // The labels' QPainter leaves its shader program and buffers bound.
    QOpenGLFunctions* gl = context()->functions();
    gl->glUseProgram(0);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    gl->glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    // The GL viewport is in device pixels, the labels in logical ones: 800x600 at ratio 2 gives a
    // 1600x1200 viewport while labels use 800x600.
    const QSize pixels = size() * devicePixelRatioF();
    // A null scene draws the empty member scene.
    const render::Scene3D& scene = m_scene ? *m_scene : m_empty;
    m_renderer->SetViewport(m_camera, pixels);
    m_renderer->Render(scene, m_camera);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    render::DrawLabels3D(painter, scene, m_camera, size());
    DrawBand(painter);
}

void CGraphView3D::DrawBand(QPainter& painter) const {
    if (!m_banding)
        return;
    painter.setPen(QPen(QColor(0, 0, 255), 1, Qt::DashLine));
    painter.setBrush(QColor(0, 0, 255, 40));
    painter.drawRect(m_band);
}

void CGraphView3D::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    switch (event->button()) {
        case Qt::LeftButton:
            // Ctrl passes true, which makes the drag move the scene instead of turning it.
            m_camera.Press(at, event->modifiers() & Qt::ControlModifier);
            Redraw();
            break;
        case Qt::MiddleButton:
            m_banding = true;
            m_bandStart = at;
            m_band = QRect(at, QSize());
            Redraw();
            break;
        case Qt::RightButton:
            emit contextMenuRequested(event->globalPosition().toPoint());
            break;
        default:
            break;
    }
}

void CGraphView3D::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // The camera reports whether the move changed the view, so an idle mouse draws no frames.
    bool changed = m_camera.MoveTo(at);
    if (m_banding) {
        // Normalised so a drag up and to the left still gives a positive width and height.
        m_band = QRect(m_bandStart, at).normalized();
        changed = true;
    }
    if (changed)
        Redraw();
}

void CGraphView3D::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_camera.Release();
    } else if (event->button() == Qt::MiddleButton && m_banding) {
        m_banding = false;
        Redraw();
        // Uses the release point rather than the last move; a 20x10 band is dropped because its
        // height is under 15.
        const QRect rect = QRect(m_bandStart, event->position().toPoint()).normalized();
        if (rect.width() >= kMinimumBand && rect.height() >= kMinimumBand)
            emit rubberBandDragged(rect);
    }
}

void CGraphView3D::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // A forward wheel (positive delta) widens the field of view.
    if (delta != 0)
        m_camera.Wheel(delta > 0);
    // The 2D view's Ctrl+wheel zooms the other way round: say what the wheel does here.
    QToolTip::showText(event->globalPosition().toPoint(),
                       QStringLiteral("Field of view %1\u00B0: wheel forward widens it (shows "
                                      "more), wheel back narrows it (enlarges)")
                           .arg(m_camera.fieldOfView));
    Redraw();
    // Accepted so the wheel does not reach the container or the window behind.
    event->accept();
}

}  // namespace ui
