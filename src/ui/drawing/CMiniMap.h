#pragma once
// The mini-map pane's content: the reduced image of the active graph view's
// drawing with the view's visible part framed in blue. Dragging the frame
// scrolls the view when the drag ends. Shows "No Graph..." without an active
// 2D graph view. The main frame puts it in the floating "MiniMap" dock.
#include <QPointer>
#include <QWidget>

#include "ui/drawing/CGraphCtrl.h"

namespace ui {

class CMiniMap : public QWidget {
    Q_OBJECT
public:
    explicit CMiniMap(QWidget* parent = nullptr);

    // The active graph view's drawing window; null when no graph view is active.
    void SetView(CGraphCtrl* view);
    CGraphCtrl* View() const { return m_view; }

    // What the last paint showed: the scale from drawing units to pane pixels
    // and the visible rectangle in pane pixels (empty when nothing was drawn).
    double MapScale() const { return m_mapScale; }
    QRect VisibleRect() const { return m_visible; }

    QSize sizeHint() const override { return QSize(260, 200); }

    // The frame drawn (and taken by the mouse) for a visible rectangle: at
    // least kMinFrame pixels each way, about the same centre.
    static constexpr int kMinFrame = 8;
    // The least difference of lightness between "No Graph..." and its background.
    static constexpr int kMinTextContrast = 100;
    static QRect Grabbable(const QRect& visible);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void PaintNoGraph(QPainter& painter);

    QPointer<CGraphCtrl> m_view;
    QMetaObject::Connection m_connection;
    double m_mapScale = 0;
    QRect m_visible;
    bool m_dragging = false;
    QPoint m_dragStart;
    QRect m_dragRect;
};

}  // namespace ui
