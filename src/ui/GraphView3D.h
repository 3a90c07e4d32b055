#pragma once
// The 3D view of a graph window: an OpenGL widget (compatibility profile) that
// draws the scene with fixed-function OpenGL and the labels with QPainter over
// it. The mouse turns (drag), moves (Ctrl+drag) and zooms (wheel: field of
// view) the scene; the middle button drags a rectangle that zooms the hidden
// 2D window; the right button asks for the Edit popup. The scene and the
// camera are kept while the window shows a 2D layout, so coming back shows
// the same picture.
#include <QOpenGLWidget>
#include <memory>

#include "render/Scene3D.h"

class QRubberBand;

namespace render {
class SceneRendererGL;
}

namespace ui {

// Whether the platform can show OpenGL widgets (not the offscreen or minimal one).
bool PlatformHasOpenGLWidgets();

class CGraphView3D : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit CGraphView3D(QWidget* parent = nullptr);
    ~CGraphView3D() override;

    // The scene to show (owned by the graph window); null shows an empty scene.
    void SetScene(const render::Scene3D* scene);
    const render::Camera3D& Camera() const { return m_camera; }

signals:
    void contextMenuRequested(QPoint globalPos);
    // A middle-button drag ended on this rectangle (widget coordinates).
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

    const render::Scene3D* m_scene = nullptr;
    render::Scene3D m_empty;
    render::Camera3D m_camera;
    std::unique_ptr<render::SceneRendererGL> m_renderer;
    QRubberBand* m_band = nullptr;
    QPoint m_bandStart;
};

}  // namespace ui
