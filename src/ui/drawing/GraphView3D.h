#pragma once
// The 3D view of a graph window: an OpenGL window (compatibility profile) that
// draws the scene with fixed-function OpenGL and the labels with QPainter over
// it. A new scene, and the Fit command, show the whole scene in the window's
// middle. The mouse turns (drag), moves (Ctrl+drag) and zooms (wheel: field of
// view) the scene; the middle button drags a rectangle that zooms the hidden
// 2D window; the right button asks for the Edit popup. The scene and the
// camera are kept while the window shows a 2D layout, so coming back shows
// the same picture.
//
// It is a native child window in a container widget, not an OpenGL widget: an
// OpenGL widget turns the whole main window into an OpenGL surface, which makes
// the main window anew on the first 3D view and composes every later repaint
// of the 2D windows with OpenGL (with software OpenGL, a busy processor even
// when nothing moves). The window draws only when asked, and not while hidden.
#include <QOpenGLWindow>
#include <memory>

#include "render/Scene3D.h"

namespace render {
class SceneRendererGL;
}

namespace ui {

// Whether the platform can show OpenGL widgets (not the offscreen or minimal one).
bool PlatformHasOpenGLWidgets();

class CGraphView3D : public QOpenGLWindow {
    Q_OBJECT
public:
    CGraphView3D();
    ~CGraphView3D() override;

    // The scene to show (owned by the graph window); null shows an empty scene.
    void SetScene(const render::Scene3D* scene);
    const render::Camera3D& Camera() const { return m_camera; }
    // Shifts and widens or narrows the view so that the whole scene shows in
    // the window's middle (now when the window shows, else when it next does).
    void FitScene();
    // The widget that holds the window in a widget layout (made on first use,
    // owned by `parent`).
    QWidget* Container(QWidget* parent);
    // How many frames were drawn: a hidden or untouched view draws none.
    int FramesDrawn() const { return m_framesDrawn; }

signals:
    void contextMenuRequested(QPoint globalPos);
    // A middle-button drag ended on this rectangle (window coordinates).
    void rubberBandDragged(QRect rect);

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void ReleaseGL();
    // Asks for a frame, unless the window is hidden (showing it again draws one).
    void Redraw();
    void DrawBand(QPainter& painter) const;
    void FitNow();

    const render::Scene3D* m_scene = nullptr;
    render::Scene3D m_empty;
    render::Camera3D m_camera;
    std::unique_ptr<render::SceneRendererGL> m_renderer;
    QWidget* m_container = nullptr;
    bool m_banding = false;
    QRect m_band;
    QPoint m_bandStart;
    int m_framesDrawn = 0;
    bool m_fitPending = false;
};

}  // namespace ui
