#pragma once
// The main window: the ribbon, the tabbed graph windows, the catalog pane
// (left), the request pane (right), the floating mini-map, and the status bar
// with the web link, the catalog element and the progress bar. It runs the
// commands of the frame itself and routes view and document commands to the
// active graph window.
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <functional>
#include <string>

#include "layout/ViewFilter.h"

class QComboBox;
class QDockWidget;
class QFontComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QProgressBar;
class QSpinBox;
class QToolButton;

namespace ui {

class CMiniMap;
class COrbApp;
class CGraphFrame;
class ColourButton;
class CommandRegistry;
class RibbonBar;
struct StyleControls;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame(COrbApp& app, int look);
    ~CMainFrame() override;

    CommandRegistry& Commands() { return *m_commands; }
    RibbonBar& Ribbon() { return *m_ribbon; }
    QMdiArea* MdiArea() const { return m_mdi; }
    QDockWidget* CatalogPane() const { return m_catalogDock; }
    QDockWidget* RequestPane() const { return m_requestDock; }
    QDockWidget* MiniMapPane() const { return m_miniMapDock; }
    ui::CMiniMap* MiniMap() const { return m_miniMap; }
    QProgressBar* ProgressBar() const { return m_progressBar; }
    QLabel* CatalogElement() const { return m_catalogElement; }
    QLabel* ZoomElement() const { return m_zoomElement; }
    QLabel* LegendElement() const { return m_legendElement; }

    // The graph window shown in front, or null.
    CGraphFrame* ActiveGraphFrame() const;
    QList<CGraphFrame*> GraphFrames() const;
    // Adds a loaded document's window as a new tab and makes it current.
    void AddGraphFrame(CGraphFrame* frame);
    void ActivateGraphFrame(CGraphFrame* frame);
    // Tab titles and tool-tips from the documents.
    void UpdateFrameTitles();

    // Runs a 2D layout on a window's document, showing that it works, with Cancel.
    bool RunLayout(CGraphFrame* frame, int kind);
    // Turns one view toggle of the window over and lays out what is shown.
    void ToggleViewFilter(CGraphFrame* frame, bool layout::ViewFilter::*flag);
    // Command 296: shows a window's graph in 3D, computing the 3D layout (with
    // Cancel) at the window's first visit. Returns false when cancelled or failed.
    bool Show3D(CGraphFrame* frame);

    // Applies one of the looks 210 to 218 and remembers it.
    void OnApplicationLook(int id);
    int Look() const { return m_look; }

    // The Connect command.
    void OnConnect();

    // Refreshes every command's enabled and checked state (done when idle too).
    void UpdateCommandStates();
    // Shows the edited node style of the active window in the Style controls;
    // with reset, the node-kind combo is filled again and resources are edited.
    void RefreshStyleControls(bool reset);
    StyleControls ReadStyleControls() const;
    // Applies the catalog's style of that name to the active graph window's
    // document (positions stay; boxes are measured again). False without a
    // graph window.
    bool ApplyStyle(const std::string& name);

    // Ribbon controls other parts read and write.
    QComboBox* m_nodeTypeCombo = nullptr;
    QFontComboBox* m_fontCombo = nullptr;
    QSpinBox* m_boxWidthEdit = nullptr;
    QSpinBox* m_fontSizeEdit = nullptr;
    ColourButton* m_fillColorButton = nullptr;
    ColourButton* m_boxColorButton = nullptr;
    ColourButton* m_fontColorButton = nullptr;
    ColourButton* m_linkColorButton = nullptr;
    QSpinBox* m_linkWidthEdit = nullptr;
    QToolButton* m_linkStyleGallery = nullptr;
    QComboBox* m_resourcePatternCombo = nullptr;
    QComboBox* m_literalPatternCombo = nullptr;
    QComboBox* m_datatypeCombo = nullptr;

    // Hooks for the panes' owners: refresh the store lists (after Connect and
    // at start), and whether the request pane holds a request to execute.
    // The argument is true for a store URL just entered with Connect.
    std::function<void(bool newStore)> m_refreshStoreLists;
    std::function<bool()> m_requestPaneHasCode;
    std::function<void()> m_executeRequest;
    // After a style was saved under a name: the catalog pane lists the styles again.
    std::function<void()> m_refillStyleFolder;

    // Replaces a pane's placeholder content.
    void SetCatalogPaneWidget(QWidget* widget);
    void SetRequestPaneWidget(QWidget* widget);

    // Where the floating mini-map sits until the user moves or resizes it
    // (frame geometry, screen coordinates): over the lower end of the catalog
    // pane, or the graph area's lower right corner when that pane is away.
    QRect MiniMapHome() const;
    // Whether the user moved the mini-map away from its place.
    bool MiniMapMoved() const { return m_miniMapMoved; }

    // The status-bar link's target.
    static constexpr const char* kWebSite = "https://www.tarndb.org/";
    static constexpr const char* kWebSiteText = "www.tarndb.org";

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void CreatePanes();
    void CreateStatusBar();
    void WireFrameCommands();
    void WireViewCommands();
    void WireStyleCommands();
    void OnSubWindowActivated(QMdiSubWindow* window);
    void RunStyleCommand(int id);
    void SaveStyleAs();
    void ShowWindowsManager();
    void FocusNextPane(int step);
    void PlaceMiniMap();
    void ShowActiveTabClose();

    static constexpr QSize kMiniMapSize{270, 214};
    static constexpr int kMiniMapMargin = 8;
    static constexpr int kMiniMapMinWidth = 150;

    COrbApp& m_app;
    CommandRegistry* m_commands = nullptr;
    RibbonBar* m_ribbon = nullptr;
    QMdiArea* m_mdi = nullptr;
    QDockWidget* m_catalogDock = nullptr;
    QDockWidget* m_requestDock = nullptr;
    QDockWidget* m_miniMapDock = nullptr;
    ui::CMiniMap* m_miniMap = nullptr;
    QLabel* m_linkElement = nullptr;
    QLabel* m_catalogElement = nullptr;
    QLabel* m_zoomElement = nullptr;    // the active view's zoom percentage
    QLabel* m_legendElement = nullptr;  // type colours while zoomed out
    QProgressBar* m_progressBar = nullptr;
    int m_look;
    bool m_refreshingControls = false;
    bool m_tabbed = false;
    bool m_placingMiniMap = false;
    bool m_miniMapMoved = false;
    bool m_miniMapShown = false;
};

}  // namespace ui
