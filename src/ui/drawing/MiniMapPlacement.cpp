#include "ui/drawing/MiniMapPlacement.h"

#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace ui {

MiniMapPlacement::MiniMapPlacement(QMainWindow& window, QDockWidget& miniMap,
                                   QDockWidget& catalogPane, QWidget& graphArea)
    : QObject(&window),
      m_window(window),
      m_miniMap(miniMap),
      m_catalogPane(catalogPane),
      m_graphArea(graphArea) {
    m_miniMap.resize(kSize);
    m_miniMap.installEventFilter(this);
    m_catalogPane.installEventFilter(this);
    m_window.installEventFilter(this);
    for (auto signal : {&QDockWidget::visibilityChanged, &QDockWidget::topLevelChanged})
        connect(&m_catalogPane, signal, this, &MiniMapPlacement::PlaceLater);
    connect(&m_catalogPane, &QDockWidget::dockLocationChanged, this, &MiniMapPlacement::PlaceLater);
}

QRect MiniMapPlacement::Home() const {
    // Over the lower end of the catalog pane when it is docked on the left, as
    // wide as the pane and at most a third of its height, so the tree above
    // stays the pane's main part and the drawing stays free. Otherwise in the
    // graph area's lower right corner, inside its scroll bars.
    const QWidget* catalog = m_catalogPane.widget();
    if (m_catalogPane.isVisible() && !m_catalogPane.isFloating() && catalog &&
        m_window.dockWidgetArea(&m_catalogPane) == Qt::LeftDockWidgetArea &&
        catalog->width() >= kMinWidth) {
        const QRect pane(catalog->mapToGlobal(QPoint(0, 0)), catalog->size());
        const int width = std::min(pane.width(), kSize.width());
        const int height = std::min(pane.height() / 3, width * 4 / 5);
        QRect home(0, 0, width, height);
        home.moveBottomLeft(pane.bottomLeft());
        return home;
    }
    const int scrollBar = m_window.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QRect area(m_graphArea.mapToGlobal(QPoint(0, 0)), m_graphArea.size());
    QRect home(QPoint(0, 0), kSize);
    home.moveBottomRight(area.bottomRight() - QPoint(scrollBar + kMargin, scrollBar + kMargin));
    // A small window: the map never leaves the graph area's top left corner.
    home.moveLeft(std::max(home.left(), area.left()));
    home.moveTop(std::max(home.top(), area.top()));
    return home;
}

void MiniMapPlacement::Place() {
    if (m_moved || !m_miniMap.isFloating() || !m_window.isVisible())
        return;
    m_placing = true;
    const QRect home = Home();
    // The home is the frame's rectangle; the dock's own geometry is inside the title.
    const QRect frame = m_miniMap.frameGeometry();
    const QRect inner = m_miniMap.geometry();
    const QMargins decoration(inner.left() - frame.left(), inner.top() - frame.top(),
                              frame.right() - inner.right(), frame.bottom() - inner.bottom());
    m_miniMap.setGeometry(home.marginsRemoved(decoration));
    m_placing = false;
}

void MiniMapPlacement::PlaceLater() {
    QTimer::singleShot(0, this, [this] { Place(); });
}

void MiniMapPlacement::KeepAboveWindow() {
    // The floating map is a tool window owned by the main window: window
    // managers keep it above its owner. The owner is set again whenever either
    // gets a new native window (a window made before its owner has none).
    if (!m_miniMap.isFloating() || !m_miniMap.windowHandle() || !m_window.windowHandle())
        return;
    if (m_miniMap.windowHandle()->transientParent() != m_window.windowHandle())
        m_miniMap.windowHandle()->setTransientParent(m_window.windowHandle());
}

bool MiniMapPlacement::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::WinIdChange) &&
        (watched == &m_miniMap || watched == &m_window))
        KeepAboveWindow();
    if (watched == &m_miniMap) {
        if ((type == QEvent::Move || type == QEvent::Resize) && !m_placing &&
            m_miniMap.isVisible() && m_window.isVisible() && m_shown) {
            // Moved by the user (or the window manager on the user's behalf): it stays there.
            if (m_miniMap.frameGeometry() != Home())
                m_moved = true;
        }
    } else if (watched == &m_catalogPane) {
        if (type == QEvent::Resize)
            PlaceLater();
    } else if (watched == &m_window) {
        if (type == QEvent::WinIdChange && m_miniMap.isFloating() && m_miniMap.isVisible()) {
            // The first OpenGL view makes the window anew, above the floating map.
            QTimer::singleShot(0, &m_miniMap, [this] { m_miniMap.raise(); });
        }
        if (type == QEvent::Show) {
            QTimer::singleShot(0, this, [this] {
                // The map was shown before the main window it belongs to, and
                // a window manager only keeps a tool window above an owner that
                // was there when the tool window came: it comes again now.
                if (!m_shown && m_miniMap.isFloating() && m_miniMap.isVisible()) {
                    m_miniMap.hide();
                    KeepAboveWindow();
                    m_miniMap.show();
                }
                Place();
                m_shown = true;
            });
        } else if (type == QEvent::Resize) {
            PlaceLater();
        } else if (type == QEvent::Move) {
            Place();
        }
    }
    return false;
}

}  // namespace ui
