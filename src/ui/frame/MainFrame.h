#pragma once
// The main window: the ribbon, the tabbed graph windows, the catalog pane
// (left), the request pane (right), the floating mini-map, and the status bar
// with the web link, the catalog element and the progress bar. It runs the
// commands of the frame itself and routes view and document commands to the
// active graph window.
#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "layout/LayoutKind.h"
#include "layout/ViewFilter.h"
#include "store/Settings.h"
#include "ui/frame/RecentStores.h"

class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QProgressBar;

namespace ui {

class CMiniMap;
class COrbApp;
class CGraphFrame;
class CommandRegistry;
class MiniMapPlacement;
class RibbonBar;
class StartPage;
class StyleRibbonBinding;
class TaskRunner;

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
    QLabel* LegendElement() const { return m_legendElement; }
    // The Style category of the ribbon, bound to the active graph window.
    StyleRibbonBinding& Styles() { return *m_styles; }
    // Where the floating mini-map sits until the user moves it.
    const MiniMapPlacement& MiniMapPlace() const { return *m_miniMapPlacement; }

    // The graph window shown in front, or null.
    CGraphFrame* ActiveGraphFrame() const;
    QList<CGraphFrame*> GraphFrames() const;
    // Adds a loaded document's window as a new tab and makes it current.
    void AddGraphFrame(CGraphFrame* frame);
    // A results table (or another view) as a tab beside the drawings.
    void AddResultsWindow(QWidget* view);
    void ActivateGraphFrame(CGraphFrame* frame);
    // Tab titles and tool-tips from the documents.
    void UpdateFrameTitles();

    // The long tasks of the window (loads, layouts, the store's lists).
    TaskRunner& Tasks() { return *m_tasks; }

    // Applies one of the looks 210 to 218 and remembers it.
    void OnApplicationLook(int id);
    int Look() const { return m_look; }

    // The Connect command, and connecting to a store known already (the start
    // page's recent stores): kept in the settings, its lists read.
    void OnConnect();
    void ConnectTo(const std::string& url, store::StoreKind kind);
    // Asks for an RDF file and opens it as a graph.
    // The page the drawing area shows while no graph is open.
    StartPage* StartPageWidget() const { return m_startPage; }
    // The Preferences command, and what its OK does: the settings put to work
    // and saved (a new store's lists are read).
    void OnPreferences();
    void ApplyPreferences(const store::AppSettings& values);

    // Refreshes every command's enabled and checked state (done when idle too).
    void UpdateCommandStates();

    // Replaces a pane's placeholder content.
    void SetCatalogPaneWidget(QWidget* widget);
    void SetRequestPaneWidget(QWidget* widget);

    // The status-bar link's target.
    static constexpr const char* kWebSite = "https://www.tarndb.org/";
    static constexpr const char* kWebSiteText = "www.tarndb.org";

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Turns the area to tabs when its first window comes.
    void UseTabs();
    void CreatePanes();
    void CreateStatusBar();
    void CreateStartPage();
    // The window's first size and place: as the user left it, else most of the screen.
    void PlaceOnScreen();
    void WireFrameCommands();
    void WireViewCommands();
    void OnSubWindowActivated(QMdiSubWindow* window);
    // A window's drawing changed: the mini-map and the commands follow.
    void OnDrawingChanged(CGraphFrame* frame);
    void ShowWindowsManager();
    void FocusNextPane(int step);
    void ShowActiveTabClose();

    COrbApp& m_app;
    std::unique_ptr<TaskRunner> m_tasks;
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
    StyleRibbonBinding* m_styles = nullptr;
    MiniMapPlacement* m_miniMapPlacement = nullptr;
    StartPage* m_startPage = nullptr;
    RecentStores m_recentStores;
    int m_look;
    bool m_tabbed = false;
};

}  // namespace ui
