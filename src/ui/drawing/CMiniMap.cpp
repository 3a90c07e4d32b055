/*
 * Paints the mini-map pane from the active view's mini-map image and lets the user drag the view's
 * frame to scroll that view. SetView links repaints to the view's viewChanged signal. paintEvent
 * gets the scale and the visible rectangle from render::PlaceMinimap and caches them in m_mapScale
 * and m_visible, and the mouse handlers rely on those cached values. A press inside the grabbable
 * frame starts a drag, moves only repaint the shifted frame, and the release divides its top-left
 * by the scale to scroll the view once. Painting "No Graph..." clears the scale, so no drag can
 * start.
 */
#include "ui/drawing/CMiniMap.h"

#include <QMouseEvent>
#include <QPainter>
#include <cstdlib>

#include "render/Minimap.h"

namespace ui {

CMiniMap::CMiniMap(QWidget* parent) : QWidget(parent) {
    // Both paint paths fill the whole pane first, so Qt need not erase the background before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(64, 64);
}

void CMiniMap::SetView(CGraphCtrl* view) {
    // Passing the same view again keeps its connection and any drag in progress.
    if (view == m_view)
        return;
    // The old view's changes must stop repainting this pane, and a drag begun on it is dropped
    // below.
    if (m_connection)
        disconnect(m_connection);
    m_view = view;
    m_dragging = false;
    if (view) {
        // qOverload<> picks the argument-less update() slot out of QWidget's overloads.
        m_connection = connect(view, &CGraphCtrl::viewChanged, this, qOverload<>(&QWidget::update));
    }
    update();
}

void CMiniMap::PaintNoGraph(QPainter& painter) {
    const QPalette& pal = palette();
    painter.fillRect(rect(), pal.color(QPalette::Light));
    painter.setPen(pal.color(QPalette::Dark));
    // Dark on the top and left, Midlight on the right and bottom, gives a sunken border.
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, 0, 0, height() - 1);
    painter.setPen(pal.color(QPalette::Midlight));
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    // Some looks pair a light fill with light button text: the text then
    // takes a colour that can be read on the fill.
    const QColor fill = pal.color(QPalette::Light);
    QColor text = pal.color(QPalette::ButtonText);
    // With fill lightness 240 and text 200 the gap is 40, below kMinTextContrast (100), so a fill
    // above 127 takes dark grey text.
    if (std::abs(text.lightness() - fill.lightness()) < kMinTextContrast)
        text = fill.lightness() > 127 ? QColor(64, 64, 64) : QColor(230, 230, 230);
    painter.setPen(text);
    painter.setFont(font());
    // The std::max(0, ...) guards stop the text rectangle from getting a negative size on a tiny
    // pane.
    painter.drawText(QRect(10, 10, std::max(0, width() - 10), std::max(0, height() - 10)),
                     Qt::AlignLeft | Qt::AlignTop, QStringLiteral("No Graph..."));
    // A zero scale makes mousePressEvent and mouseReleaseEvent ignore the mouse until an image is
    // painted again.
    m_mapScale = 0;
    m_visible = QRect();
}

void CMiniMap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage* image = m_view ? m_view->MinimapImage() : nullptr;
    if (!image) {
        PaintNoGraph(painter);
        return;
    }
    const render::MinimapPlacement placement =
        render::PlaceMinimap(image->size(), size(), m_view->Scene().extent, m_view->Origin(),
                             m_view->ClientSize(), m_view->Zoom());
    // These cached values drive the mouse handlers and MapScale()/VisibleRect() until the next
    // paint.
    m_mapScale = placement.mapScale;
    m_visible = placement.visible;
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRect(QPoint(0, 0), placement.drawn), *image);
    // A white rim keeps the blue frame visible over a dark crowd of links.
    // A view larger than the drawing (zoomed far out) is framed along the pane's edges.
    const QRect frame =
        Grabbable(m_dragging ? m_dragRect : m_visible).intersected(rect().adjusted(1, 1, -1, -1));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 4));
    painter.drawRect(frame);
    painter.setPen(QPen(QColor(0, 0, 255), 2));
    painter.drawRect(frame);
}

QRect CMiniMap::Grabbable(const QRect& visible) {
    // A view far smaller than the drawing still gets a frame one can see and take.
    QRect frame = visible;
    // A width of 3 grows left by 5/2 = 2 and right by 6/2 = 3, giving 8. The odd pixel goes right.
    if (frame.width() < kMinFrame)
        frame.adjust(-(kMinFrame - frame.width()) / 2, 0, (kMinFrame - frame.width() + 1) / 2, 0);
    if (frame.height() < kMinFrame)
        frame.adjust(0, -(kMinFrame - frame.height()) / 2, 0, (kMinFrame - frame.height() + 1) / 2);
    return frame;
}

void CMiniMap::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // A drag starts only with the left button, with a view, after an image was painted, and inside
    // the enlarged frame.
    if (event->button() != Qt::LeftButton || !m_view || m_mapScale <= 0 ||
        !Grabbable(m_visible).contains(at))
        return;
    m_dragging = true;
    m_dragStart = at;
    // The drag moves the unenlarged visible rectangle, so the enlargement never reaches the scroll
    // target.
    m_dragRect = m_visible;
}

void CMiniMap::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging)
        return;
    // The frame is offset by the mouse's travel from the press point. The view itself is not
    // scrolled yet.
    m_dragRect = m_visible.translated(event->position().toPoint() - m_dragStart);
    update();
}

void CMiniMap::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing another button leaves a left-button drag going.
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    m_dragRect = m_visible.translated(event->position().toPoint() - m_dragStart);
    if (m_view && m_mapScale > 0)
        m_view->ScrollToDrawing(QPointF(m_dragRect.topLeft()) / m_mapScale);
    update();
}

}  // namespace ui
