/*
 * Builds the main window: a ribbon driven by the command registry, a tabbed MDI area holding graph
 * and results windows, the request, catalog and mini-map docks, and a status bar. It wires each
 * group of commands onto the registry. Command states, zoom text and the type legend are refreshed
 * after every command, on task and style changes, and on a 250 ms timer. The destructor tears
 * things down in a set order, and closeEvent asks the catalog for confirmation and saves the
 * window geometry.
 */
#include "ui/frame/MainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDockWidget>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "document/StoreSession.h"
#include "render/TypeColours.h"
#include "render/ZoomRules.h"
#include "store/UrlParts.h"
#include "ui/common/TaskRunner.h"
#include "ui/common/UserPrompts.h"
#include "ui/common/WaitCursor.h"
#include "ui/dialogs/NamespaceCommands.h"
#include "ui/drawing/CMiniMap.h"
#include "ui/drawing/DrawingController.h"
#include "ui/drawing/DrawingFileCommands.h"
#include "ui/drawing/ExplorationCommands.h"
#include "ui/drawing/ExportCommands.h"
#include "ui/drawing/GraphFrame.h"
#include "ui/drawing/MiniMapPlacement.h"
#include "ui/frame/ApplicationLook.h"
#include "ui/frame/CommandRegistry.h"
#include "ui/frame/CommandTable.h"
#include "ui/frame/OrbApp.h"
#include "ui/frame/Ribbon.h"
#include "ui/frame/StartPage.h"
#include "ui/style/StyleRibbonBinding.h"

namespace ui {

namespace {

// The window geometry is stored under this section and key as base64 text.
constexpr std::string_view kWorkspaceSection = "Workspace";
constexpr std::string_view kGeometryKey = "WindowGeometry";

// The catalog pane until its tree is built: the five roots, empty.
QWidget* CatalogPlaceholder(QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QStringLiteral("catalogTree"));
    tree->setHeaderHidden(true);
    for (const char* root : {"GRAPHS", "SPARQL", "REQUESTS", "STYLES", "RULES"})
        tree->addTopLevelItem(new QTreeWidgetItem(QStringList(QString::fromLatin1(root))));
    return tree;
}

// The request pane until its editor is built: its controls, empty.
QWidget* RequestPlaceholder(QWidget* parent, QAction* execute) {
    auto* pane = new QWidget(parent);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(new QLabel(QStringLiteral("GRAPHS (FROM)"), pane));
    auto* from = new QListWidget(pane);
    from->setMaximumHeight(90);
    layout->addWidget(from);
    layout->addWidget(new QLabel(QStringLiteral("SPARQL prototype:"), pane));
    auto* name = new QLineEdit(pane);
    name->setReadOnly(true);
    layout->addWidget(name);
    layout->addWidget(new QLabel(QStringLiteral("SPARQL code:"), pane));
    auto* code = new QPlainTextEdit(pane);
    code->setReadOnly(true);
    layout->addWidget(code, 1);
    // Two rows of two buttons, so the pane can stay narrow and leave room to the drawing.
    auto* buttons = new QGridLayout;
    auto* run = new QPushButton(QStringLiteral("Execute request"), pane);
    run->setEnabled(execute->isEnabled());
    QObject::connect(execute, &QAction::changed, run,
                     [run, execute] { run->setEnabled(execute->isEnabled()); });
    QObject::connect(run, &QPushButton::clicked, execute, &QAction::trigger);
    buttons->addWidget(run, 0, 0);
    int at = 1;
    for (const char* label : {"Clear", "Save", "Save As..."}) {
        auto* button = new QPushButton(QString::fromLatin1(label), pane);
        button->setEnabled(false);
        // at runs from 1 to 3, placing Clear, Save and Save As at (0,1), (1,0) and (1,1) beside
        // Execute at (0,0).
        buttons->addWidget(button, at / 2, at % 2);
        ++at;
    }
    layout->addLayout(buttons);
    return pane;
}

}  // namespace

// Order matters here. The registry must exist before the ribbon and CreatePanes, which reads the
// Execute request action. CreateStatusBar must run before the TaskRunner, which takes
// m_progressBar.
CMainFrame::CMainFrame(COrbApp& app, int look) : m_app(app), m_look(look) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(QStringLiteral("Orb"));
    PlaceOnScreen();
    ApplyLook(m_look);

    // RibbonBar builds its controls from this registry, so the registry comes first.
    m_commands = new CommandRegistry(this, app.Messages());
    m_ribbon = new RibbonBar(*m_commands, this);
    setMenuWidget(m_ribbon);

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("documents"));
    m_mdi->setDocumentMode(true);
    setCentralWidget(m_mdi);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);

    CreatePanes();
    CreateStatusBar();
    CreateStartPage();
    m_tasks = std::make_unique<TaskRunner>(this, m_progressBar);
    connect(m_tasks.get(), &TaskRunner::tasksChanged, this, &CMainFrame::UpdateCommandStates);
    WireFrameCommands();
    WireViewCommands();
    // Handed to each command group so that it looks up the current frame at run time rather than
    // capturing one frame.
    const auto activeFrame = [this] { return ActiveGraphFrame(); };
    m_styles = new StyleRibbonBinding(*m_ribbon, *m_commands, m_app.Prompts(), m_app.Catalog(),
                                      activeFrame, this);
    connect(m_styles, &StyleRibbonBinding::changed, this, &CMainFrame::UpdateCommandStates);
    // Parented to the frame, so Qt deletes these command groups with it.
    new ExportCommands(*m_commands, activeFrame, m_app.Prompts(), m_app.Messages(), this);
    new DrawingFileCommands(
        *m_commands, activeFrame, m_app.Prompts(), m_app.Messages(),
        [this](const QString& url) { m_app.OpenNewDocument(url); },
        [this](CGraphFrame&, const QString& url) {
            UpdateFrameTitles();
            m_app.AddToRecentFileList(url);
        },
        this);
    // The Exploration category, and the count of selected nodes in the status bar.
    auto* selectionCount = new QLabel(statusBar());
    selectionCount->setObjectName(QStringLiteral("selectionCount"));
    statusBar()->addPermanentWidget(selectionCount);
    // Finds a ribbon control by the member name given in the ribbon table. qobject_cast yields
    // null if that control is not a combo box.
    const auto combo = [this](const char* member) {
        return qobject_cast<QComboBox*>(m_ribbon->Control(member));
    };
    new ExplorationCommands(*m_commands, m_mdi, activeFrame,
                            {combo("m_resourcePatternCombo"), combo("m_literalPatternCombo"),
                             combo("m_datatypeCombo"), selectionCount},
                            this);
    WireNamespaceCommands(*m_commands, m_app, activeFrame, this);

    // Refreshing after every command makes checks and greying follow the command's effect at once,
    // without waiting for the timer.
    connect(m_commands, &CommandRegistry::CommandRan, this, [this] { UpdateCommandStates(); });
    // Controls follow the state of the program when it is idle.
    auto* idle = new QTimer(this);
    // Polls every 250 ms, so state changes that raise no signal still reach the controls.
    idle->setInterval(250);
    connect(idle, &QTimer::timeout, this, &CMainFrame::UpdateCommandStates);
    idle->start();
    UpdateCommandStates();
}

CMainFrame::~CMainFrame() {
    // The tasks end first: their continuations point into the window.
    m_tasks.reset();
    // The map lets go of its view before the graph windows that own those views are deleted.
    if (m_miniMap)
        m_miniMap->SetView(nullptr);
    // The graph windows go before the panes that point at them.
    for (QMdiSubWindow* window : m_mdi->subWindowList())
        delete window;
    // The map's placement watches the map and the window: it goes before them,
    // or a floating map closing its native window as it is destroyed would
    // reach it half-destroyed.
    delete m_miniMapPlacement;
    m_miniMapPlacement = nullptr;
}

// The mini-map dock may float but has no dock area, and it starts floating. The request dock can
// only move, while the catalog dock can also close. The placement helper is made last, once the
// map, the catalog dock and the MDI area all exist.
void CMainFrame::CreatePanes() {
    setDockNestingEnabled(true);
    m_miniMapDock = new QDockWidget(QStringLiteral("MiniMap"), this);
    m_miniMapDock->setObjectName(QStringLiteral("miniMapPane"));
    m_miniMapDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                               QDockWidget::DockWidgetFloatable);
    m_miniMapDock->setAllowedAreas(Qt::NoDockWidgetArea);
    m_miniMap = new ui::CMiniMap(m_miniMapDock);
    m_miniMapDock->setWidget(m_miniMap);
    addDockWidget(Qt::RightDockWidgetArea, m_miniMapDock);
    m_miniMapDock->setFloating(true);

    m_requestDock = new QDockWidget(QStringLiteral("Request"), this);
    m_requestDock->setObjectName(QStringLiteral("requestPane"));
    m_requestDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_requestDock->setFeatures(QDockWidget::DockWidgetMovable);
    m_requestDock->setWidget(
        RequestPlaceholder(m_requestDock, m_commands->Action(cmd::ExecuteRequest)));
    addDockWidget(Qt::RightDockWidgetArea, m_requestDock);

    m_catalogDock = new QDockWidget(QStringLiteral("Catalogs"), this);
    m_catalogDock->setObjectName(QStringLiteral("catalogPane"));
    m_catalogDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_catalogDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetClosable);
    m_catalogDock->setWidget(CatalogPlaceholder(m_catalogDock));
    addDockWidget(Qt::LeftDockWidgetArea, m_catalogDock);
    m_miniMapPlacement = new MiniMapPlacement(*this, *m_miniMapDock, *m_catalogDock, *m_mdi);
    // The catalog pane starts 250 pixels wide and the request pane 240.
    resizeDocks({m_catalogDock, m_requestDock}, {250, 240}, Qt::Horizontal);
}

// The old pane widget is deleted before the new one is set, so each replacement frees the
// placeholder.
void CMainFrame::SetCatalogPaneWidget(QWidget* widget) {
    delete m_catalogDock->widget();
    m_catalogDock->setWidget(widget);
}

void CMainFrame::SetRequestPaneWidget(QWidget* widget) {
    delete m_requestDock->widget();
    m_requestDock->setWidget(widget);
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    m_linkElement = new QLabel(bar);
    m_linkElement->setObjectName(QStringLiteral("status193"));
    m_linkElement->setTextFormat(Qt::RichText);
    m_linkElement->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                               .arg(QString::fromLatin1(kWebSite).toHtmlEscaped(),
                                    QString::fromLatin1(kWebSiteText).toHtmlEscaped()));
    m_linkElement->setToolTip(QStringLiteral("Link to website"));
    m_linkElement->setContextMenuPolicy(Qt::NoContextMenu);
    // A click runs the link command, which opens the target with the desktop's browser.
    connect(m_linkElement, &QLabel::linkActivated, this, [this] { m_commands->Run(cmd::WebLink); });
    bar->addWidget(m_linkElement);
    m_catalogElement = new QLabel(bar);
    m_catalogElement->setObjectName(QStringLiteral("status194"));
    m_catalogElement->setToolTip(QStringLiteral("catalog"));
    bar->addWidget(m_catalogElement, 1);
    m_legendElement = new QLabel(bar);
    m_legendElement->setObjectName(QStringLiteral("statusTypes"));
    m_legendElement->setTextFormat(Qt::RichText);
    m_legendElement->setToolTip(QStringLiteral("Colours of the commonest types"));
    bar->addPermanentWidget(m_legendElement);
    m_zoomElement = new QLabel(bar);
    m_zoomElement->setObjectName(QStringLiteral("statusZoom"));
    m_zoomElement->setToolTip(QStringLiteral("Zoom"));
    // Sized to fit "10000 %", so the label's width stays put as the zoom text changes.
    m_zoomElement->setMinimumWidth(m_zoomElement->fontMetrics().horizontalAdvance("10000 %"));
    m_zoomElement->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->addPermanentWidget(m_zoomElement);
    m_progressBar = new QProgressBar(bar);
    m_progressBar->setObjectName(QStringLiteral("status195"));
    m_progressBar->setFixedSize(200, 22);
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_progressBar->setToolTip(QStringLiteral("progress"));
    bar->addPermanentWidget(m_progressBar);
}

// Falls back to the active sub-window when there is no current one. It returns null for a results
// window, whose widget is not a CGraphFrame.
CGraphFrame* CMainFrame::ActiveGraphFrame() const {
    QMdiSubWindow* window = m_mdi->currentSubWindow();
    if (!window)
        window = m_mdi->activeSubWindow();
    return window ? qobject_cast<CGraphFrame*>(window->widget()) : nullptr;
}

QList<CGraphFrame*> CMainFrame::GraphFrames() const {
    QList<CGraphFrame*> frames;
    for (QMdiSubWindow* window : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* frame = qobject_cast<CGraphFrame*>(window->widget()))
            frames.push_back(frame);
    }
    return frames;
}

void CMainFrame::AddResultsWindow(QWidget* view) {
    QMdiSubWindow* window = m_mdi->addSubWindow(view);
    // Deleted on close, so closing the tab frees the view.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    UseTabs();
    window->showMaximized();
}

void CMainFrame::UseTabs() {
    // Runs only once. The flag keeps it from redoing the tab-bar setup and connecting
    // currentChanged twice.
    if (!m_tabbed) {
        // Tabbed mode only once a window exists, or the first one never becomes active.
        m_mdi->setViewMode(QMdiArea::TabbedView);
        m_mdi->setTabsClosable(true);
        m_mdi->setTabsMovable(false);
        // The tab bar is a child the MDI area creates itself, so it is found by type.
        if (auto* tabs = m_mdi->findChild<QTabBar*>()) {
            tabs->setExpanding(false);
            tabs->setElideMode(Qt::ElideMiddle);
            connect(tabs, &QTabBar::currentChanged, this, [this] { ShowActiveTabClose(); });
        }
        m_tabbed = true;
    }
}

void CMainFrame::AddGraphFrame(CGraphFrame* frame) {
    // The controller is attached to the task runner and message sink before its window is shown.
    frame->Controller().Attach(*m_tasks, m_app.Messages());
    connect(&frame->Controller(), &DrawingController::drawingChanged, this,
            [this, frame] { OnDrawingChanged(frame); });
    QMdiSubWindow* window = m_mdi->addSubWindow(frame);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(style()->standardIcon(QStyle::SP_FileIcon));
    UseTabs();
    window->showMaximized();
    // Deferred with a zero timer so that the MDI area has dropped the destroyed window before the
    // titles and the active window are worked out again.
    connect(frame, &QObject::destroyed, this, [this] {
        QTimer::singleShot(0, this, [this] {
            UpdateFrameTitles();
            OnSubWindowActivated(m_mdi->currentSubWindow());
        });
    });
    ActivateGraphFrame(frame);
    UpdateFrameTitles();
}

void CMainFrame::ActivateGraphFrame(CGraphFrame* frame) {
    for (QMdiSubWindow* window : m_mdi->subWindowList()) {
        if (window->widget() == frame) {
            m_mdi->setActiveSubWindow(window);
            OnSubWindowActivated(window);
            return;
        }
    }
}

void CMainFrame::UpdateFrameTitles() {
    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    auto* tabs = m_mdi->findChild<QTabBar*>();
    // Tab index i is taken as creation-order index i. This holds because tabs were made unmovable
    // in UseTabs. Results windows are skipped but still counted in i.
    for (int i = 0; i < windows.size(); ++i) {
        auto* frame = qobject_cast<CGraphFrame*>(windows[i]->widget());
        if (!frame)
            continue;
        windows[i]->setWindowTitle(frame->TabTitle());
        if (tabs && i < tabs->count())
            tabs->setTabToolTip(i, frame->TabToolTip());
    }
    ShowActiveTabClose();
    CGraphFrame* active = ActiveGraphFrame();
    // The main title is the active graph's tab title plus " - Orb", or just "Orb" when no graph
    // window is active.
    setWindowTitle(active ? active->TabTitle() + QStringLiteral(" - Orb") : QStringLiteral("Orb"));
}

void CMainFrame::ShowActiveTabClose() {
    // Only the tab in front carries a close button.
    auto* tabs = m_mdi->findChild<QTabBar*>();
    if (!tabs)
        return;
    for (int i = 0; i < tabs->count(); ++i) {
        for (auto side : {QTabBar::LeftSide, QTabBar::RightSide}) {
            if (QWidget* button = tabs->tabButton(i, side))
                button->setVisible(i == tabs->currentIndex());
        }
    }
}

// A 3D frame is treated as no frame for the mini-map, which then has no view.
void CMainFrame::OnSubWindowActivated(QMdiSubWindow* window) {
    CGraphFrame* frame = window ? qobject_cast<CGraphFrame*>(window->widget()) : nullptr;
    if (frame && frame->Is3D())
        frame = nullptr;
    m_miniMap->SetView(frame ? frame->GraphCtrl() : nullptr);
    m_styles->Refresh(false);
    UpdateFrameTitles();
    UpdateCommandStates();
}

void CMainFrame::OnDrawingChanged(CGraphFrame* frame) {
    // Only a change to the active frame re-aims the mini-map. Any change still refreshes the
    // command states.
    if (frame == ActiveGraphFrame())
        m_miniMap->SetView(frame->Is3D() ? nullptr : frame->GraphCtrl());
    UpdateCommandStates();
}

// The look is written to settings and synced at once, so it survives a crash. The wait cursor
// shows while the look is applied.
void CMainFrame::OnApplicationLook(int id) {
    WaitCursor wait;
    m_look = id;
    ApplyLook(id);
    m_app.SettingsStore().WriteInt("Workspace", "ApplicationLook", id);
    m_app.SettingsStore().Sync();
    update();
}

void CMainFrame::OnConnect() {
    document::StoreSession& session = m_app.Session();
    store::StoreKind kind = session.Kind();
    // The prompt is filled with the session's current URL and kind. A cancelled prompt returns an
    // empty optional and leaves the connection as it was.
    const auto url =
        m_app.Prompts().AskStoreUrl(this, QString::fromStdString(session.StoreUrl()), kind);
    if (url)
        ConnectTo(url->toStdString(), kind);
}

void CMainFrame::UpdateCommandStates() {
    m_commands->UpdateStates();
    if (m_startPage)
        m_startPage->Refresh();
    CGraphFrame* frame = ActiveGraphFrame();
    // The zoom text is empty with no frame or in 3D.
    m_zoomElement->setText(frame && !frame->Is3D() ? render::ZoomText(frame->GraphCtrl()->Zoom())
                                                   : QString());
    // Zoomed out, or with the type links hidden, the colours are named beside the zoom.
    const QString legend =
        frame && !frame->Is3D() &&
                (frame->GraphCtrl()->ShowsDots() || frame->Document().ViewFilter().hideTypeLinks)
            ? render::LegendHtml(frame->GraphCtrl()->SceneTypeColours())
            : QString();
    // The label is set only when its text changes, since this runs on every 250 ms tick.
    if (legend != m_legendElement->text())
        m_legendElement->setText(legend);
}

void CMainFrame::PlaceOnScreen() {
    // Where the user left the window last time, when that still fits a screen.
    const std::optional<std::string> saved =
        m_app.SettingsStore().Read(kWorkspaceSection, kGeometryKey);
    if (saved && restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(*saved))))
        return;
    // Else most of the screen, centred, never larger than it.
    resize(1280, 860);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // For example, on a 1920x1080 available area: 90% is 1728x972, expanding 1280x860 to that
        // gives 1728x972, and that fits, so no maximize. On 1280x800: 90% is 1152x720, which
        // expands to 1280x860 and is bounded to 1280x800; since 1280 >= 1280, the window is
        // maximized.
        const QSize wanted = size().expandedTo(available.size() * 9 / 10);
        resize(wanted.boundedTo(available.size()));
        move(available.center() - rect().center());
        // On a screen smaller than the window would like, the window manager
        // sizes it, so that its title bar and borders fit on the screen too.
        if (wanted.width() >= available.width() || wanted.height() >= available.height())
            setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // When the catalog refuses, for example because the user cancels, the close is ignored and the
    // geometry is not saved.
    if (!m_app.Catalog().ConfirmClose()) {
        event->ignore();
        return;
    }
    // The floating mini-map is a window of its own: left open, it would keep
    // the program running with no main window.
    if (m_miniMapDock->isFloating())
        m_miniMapDock->hide();
    m_app.SettingsStore().Write(kWorkspaceSection, kGeometryKey,
                                saveGeometry().toBase64().toStdString());
    m_app.SettingsStore().Sync();
    event->accept();
}

}  // namespace ui
