#pragma once
// Where the floating mini-map sits: over the lower end of the catalog pane
// when that pane is docked on the left, else in the graph area's lower right
// corner. The map follows the window, the pane and the area until the user
// moves or resizes it; then it stays where the user put it.
#include <QObject>
#include <QRect>
#include <QSize>

class QDockWidget;
class QMainWindow;
class QWidget;

namespace ui {

class MiniMapPlacement : public QObject {
    Q_OBJECT
public:
    static constexpr QSize kSize{270, 214};

    MiniMapPlacement(QMainWindow& window, QDockWidget& miniMap, QDockWidget& catalogPane,
                     QWidget& graphArea);

    // The map's home (frame geometry, screen coordinates).
    QRect Home() const;
    // Whether the user moved the map away from its home.
    bool Moved() const { return m_moved; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    void KeepAboveWindow();
    // Places the map once the frame's layout has settled.
    void PlaceLater();

    static constexpr int kMargin = 8;
    static constexpr int kMinWidth = 150;

    QMainWindow& m_window;
    QDockWidget& m_miniMap;
    QDockWidget& m_catalogPane;
    QWidget& m_graphArea;
    bool m_placing = false;
    bool m_moved = false;
    bool m_shown = false;  // the window was shown and the map placed once
};

}  // namespace ui
