/*
 * The main window. It builds the ribbon, the tabbed area of graph windows, the docked panes and
 * the status bar, then hands the ribbon's commands to helper objects for frames, views, styles,
 * export, exploration and namespaces. UpdateCommandStates refreshes command states, the zoom text
 * and the type legend after every command and on a 250 ms timer. PlaceMiniMap keeps the floating
 * mini-map over the left-docked catalog pane, or else in the lower right of the graph area. It
 * does this after shows, resizes, moves and catalog changes, until the user moves the map.
 * RunLayout starts layouts through the task runner, keyed per frame, and applies each result to
 * its frame when the task finishes.
 */
#include "ui/MainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDockWidget>
#include <QFontComboBox>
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
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "render/TypeColours.h"
#include "store/UrlParts.h"
#include "ui/ApplicationLook.h"
#include "ui/CMiniMap.h"
#include "ui/ColourButton.h"
#include "ui/CommandRegistry.h"
#include "ui/CommandTable.h"
#include "ui/ExplorationCommands.h"
#include "ui/ExportCommands.h"
#include "ui/GraphFrame.h"
#include "ui/NamespaceCommands.h"
#include "ui/OrbApp.h"
#include "ui/Ribbon.h"
#include "ui/StyleCommands.h"
#include "ui/TaskRunner.h"
#include "ui/UserPrompts.h"
#include "ui/WaitCursor.h"

namespace ui {

namespace {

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
    // The Execute button copies the action's enabled state now, follows its changed signal
    // afterwards, and on a click triggers the action itself.
    run->setEnabled(execute->isEnabled());
    QObject::connect(execute, &QAction::changed, run,
                     [run, execute] { run->setEnabled(execute->isEnabled()); });
    QObject::connect(run, &QPushButton::clicked, execute, &QAction::trigger);
    buttons->addWidget(run, 0, 0);
    // Position 0 holds Execute, so counting from 1 places the other three at (0,1), (1,0) and
    // (1,1): at 1 gives row 0, column 1; at 2 gives row 1, column 0; at 3 gives row 1, column 1.
    int at = 1;
    for (const char* label : {"Clear", "Save", "Save As..."}) {
        auto* button = new QPushButton(QString::fromLatin1(label), pane);
        button->setEnabled(false);
        buttons->addWidget(button, at / 2, at % 2);
        ++at;
    }
    layout->addLayout(buttons);
    return pane;
}

QColor ToQColor(style::Argb argb) {
    // Only the low 24 bits are kept, so the colour is always opaque. For example, 0x80FF0000
    // becomes an opaque pure red.
    return QColor::fromRgb(argb & 0xFFFFFFu);
}
style::Argb FromQColor(const QColor& colour) {
    // Forces the alpha byte to 0xFF whatever the colour's own alpha.
    return 0xFF000000u | (colour.rgb() & 0xFFFFFFu);
}

}  // namespace

CMainFrame::CMainFrame(COrbApp& app, int look) : m_app(app), m_look(look) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(QStringLiteral("Orb"));
    resize(1280, 860);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Most of a large screen.
        resize(size().expandedTo(screen->availableGeometry().size() * 9 / 10));
    }
    ApplyLook(m_look);

    // The registry comes first: the ribbon and every wiring step below look up their actions in
    // it.
    m_commands = new CommandRegistry(this, app.Messages());
    m_ribbon = new RibbonBar(*m_commands, this);
    setMenuWidget(m_ribbon);

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("documents"));
    m_mdi->setDocumentMode(true);
    setCentralWidget(m_mdi);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);

    // The ribbon's controls are found by name. qobject_cast yields null if a control is missing or
    // has another type, and later code uses these pointers without checking.
    m_nodeTypeCombo = qobject_cast<QComboBox*>(m_ribbon->Control("m_nodeTypeCombo"));
    m_fontCombo = qobject_cast<QFontComboBox*>(m_ribbon->Control("m_fontCombo"));
    m_boxWidthEdit = qobject_cast<QSpinBox*>(m_ribbon->Control("m_boxWidthEdit"));
    m_fontSizeEdit = qobject_cast<QSpinBox*>(m_ribbon->Control("m_fontSizeEdit"));
    m_fillColorButton = qobject_cast<ColourButton*>(m_ribbon->Control("m_fillColorButton"));
    m_boxColorButton = qobject_cast<ColourButton*>(m_ribbon->Control("m_boxColorButton"));
    m_fontColorButton = qobject_cast<ColourButton*>(m_ribbon->Control("m_fontColorButton"));
    m_linkColorButton = qobject_cast<ColourButton*>(m_ribbon->Control("m_linkColorButton"));
    m_linkWidthEdit = qobject_cast<QSpinBox*>(m_ribbon->Control("m_linkWidthEdit"));
    m_linkStyleGallery = qobject_cast<QToolButton*>(m_ribbon->Control("m_linkStyleGallery"));
    m_resourcePatternCombo = qobject_cast<QComboBox*>(m_ribbon->Control("m_resourcePatternCombo"));
    m_literalPatternCombo = qobject_cast<QComboBox*>(m_ribbon->Control("m_literalPatternCombo"));
    m_datatypeCombo = qobject_cast<QComboBox*>(m_ribbon->Control("m_datatypeCombo"));

    // CreatePanes needs the registry's ExecuteRequest action. CreateStatusBar must run before the
    // task runner is made, because it creates the progress bar that the runner is given.
    CreatePanes();
    CreateStatusBar();
    m_tasks = std::make_unique<TaskRunner>(this, m_progressBar);
    connect(m_tasks.get(), &TaskRunner::tasksChanged, this, &CMainFrame::UpdateCommandStates);
    WireFrameCommands();
    WireViewCommands();
    WireStyleCommands();
    new ExportCommands(
        *m_commands, [this] { return ActiveGraphFrame(); }, m_app.Prompts(), m_app.Messages(),
        this);
    // Fills the node-type choices once the style commands are wired.
    RefreshStyleControls(true);
    // The Exploration category, and the count of selected nodes in the status bar.
    auto* selectionCount = new QLabel(statusBar());
    selectionCount->setObjectName(QStringLiteral("selectionCount"));
    statusBar()->addPermanentWidget(selectionCount);
    // The exploration helper is parented to this window. Its count label is added to the status
    // bar after the controls made in CreateStatusBar, so it sits to the right of the progress bar.
    new ExplorationCommands(
        *m_commands, m_mdi, [this] { return ActiveGraphFrame(); },
        {m_resourcePatternCombo, m_literalPatternCombo, m_datatypeCombo, selectionCount}, this);
    WireNamespaceCommands(
        *m_commands, m_app, [this] { return ActiveGraphFrame(); }, this);

    // Every command that runs is followed by a state refresh. The timer below catches changes made
    // outside commands.
    connect(m_commands, &CommandRegistry::CommandRan, this, [this] { UpdateCommandStates(); });
    // Controls follow the state of the program when it is idle.
    auto* idle = new QTimer(this);
    idle->setInterval(250);
    connect(idle, &QTimer::timeout, this, &CMainFrame::UpdateCommandStates);
    idle->start();
    UpdateCommandStates();
}

CMainFrame::~CMainFrame() {
    // The tasks end first: their continuations point into the window.
    m_tasks.reset();
    if (m_miniMap)
        m_miniMap->SetView(nullptr);
    // The graph windows go before the panes that point at them.
    for (QMdiSubWindow* window : m_mdi->subWindowList())
        delete window;
}

void CMainFrame::CreatePanes() {
    setDockNestingEnabled(true);
    m_miniMapDock = new QDockWidget(QStringLiteral("MiniMap"), this);
    m_miniMapDock->setObjectName(QStringLiteral("miniMapPane"));
    m_miniMapDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                               QDockWidget::DockWidgetFloatable);
    // No dock area is allowed, so the mini-map cannot be docked and stays a floating window.
    m_miniMapDock->setAllowedAreas(Qt::NoDockWidgetArea);
    m_miniMap = new ui::CMiniMap(m_miniMapDock);
    m_miniMapDock->setWidget(m_miniMap);
    addDockWidget(Qt::RightDockWidgetArea, m_miniMapDock);
    m_miniMapDock->setFloating(true);
    m_miniMapDock->resize(kMiniMapSize);
    // Until the user moves it, the floating map keeps to the lower right corner
    // of the graph area, out of the way of the drawing's top left.
    m_miniMapDock->installEventFilter(this);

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
    // The mini-map follows the catalog pane it sits on until the user moves it.
    m_catalogDock->installEventFilter(this);
    // Placement is deferred to the event loop, so the catalog pane's new geometry is settled
    // before MiniMapHome reads it.
    auto replace = [this] { QTimer::singleShot(0, this, [this] { PlaceMiniMap(); }); };
    connect(m_catalogDock, &QDockWidget::visibilityChanged, this, replace);
    connect(m_catalogDock, &QDockWidget::dockLocationChanged, this, replace);
    connect(m_catalogDock, &QDockWidget::topLevelChanged, this, replace);
    // Sets the starting widths of the catalog and request panes.
    resizeDocks({m_catalogDock, m_requestDock}, {250, 240}, Qt::Horizontal);
}

QRect CMainFrame::MiniMapHome() const {
    // Over the lower end of the catalog pane when it is docked on the left, as
    // wide as the pane: the drawing stays free. Otherwise in the graph area's
    // lower right corner, inside its scroll bars.
    const QWidget* catalog = m_catalogDock->widget();
    // The map goes over the catalog pane only when that pane is shown, docked on the left and at
    // least kMiniMapMinWidth wide.
    if (m_catalogDock->isVisible() && !m_catalogDock->isFloating() && catalog &&
        dockWidgetArea(m_catalogDock) == Qt::LeftDockWidgetArea &&
        catalog->width() >= kMiniMapMinWidth) {
        const QRect pane(catalog->mapToGlobal(QPoint(0, 0)), catalog->size());
        const int width = std::min(pane.width(), kMiniMapSize.width());
        // The map is at most as wide as the pane, and its height is the smaller of half the pane's
        // height and four fifths of its width. For example, with kMiniMapSize wider than a 250×600
        // pane, the width is 250 and the height is min(300, 200) = 200.
        const int height = std::min(pane.height() / 2, width * 4 / 5);
        QRect home(0, 0, width, height);
        home.moveBottomLeft(pane.bottomLeft());
        return home;
    }
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QRect area(m_mdi->mapToGlobal(QPoint(0, 0)), m_mdi->size());
    QRect home(QPoint(0, 0), kMiniMapSize);
    // Kept one scroll-bar thickness plus kMiniMapMargin in from the bottom-right corner, so it
    // does not cover the scroll bars.
    home.moveBottomRight(area.bottomRight() -
                         QPoint(scrollBar + kMiniMapMargin, scrollBar + kMiniMapMargin));
    // A small window: the map never leaves the graph area's top left corner.
    home.moveLeft(std::max(home.left(), area.left()));
    home.moveTop(std::max(home.top(), area.top()));
    return home;
}

void CMainFrame::PlaceMiniMap() {
    // The map is not placed once the user has moved it, while it is docked, or while the main
    // window is hidden.
    if (m_miniMapMoved || !m_miniMapDock->isFloating() || !isVisible())
        return;
    // Marks the move as the program's own, so eventFilter does not count it as the user's.
    m_placingMiniMap = true;
    const QRect home = MiniMapHome();
    // The home is the frame's rectangle; the dock's own geometry is inside the title.
    const QRect frame = m_miniMapDock->frameGeometry();
    const QRect inner = m_miniMapDock->geometry();
    // The home rectangle describes the outer frame, but setGeometry takes the inner rectangle. The
    // decoration margins are the difference between the two. For example, an outer top of 100 and
    // an inner top of 124 take 24 pixels off the home's top.
    const QMargins decoration(inner.left() - frame.left(), inner.top() - frame.top(),
                              frame.right() - inner.right(), frame.bottom() - inner.bottom());
    m_miniMapDock->setGeometry(home.marginsRemoved(decoration));
    m_placingMiniMap = false;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // A move or resize counts as the user's only if the program is not placing the map itself,
    // both windows are visible, and the first placement has happened. A user move that ends
    // exactly on the home rectangle does not count.
    if (watched == m_miniMapDock &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize) && !m_placingMiniMap &&
        m_miniMapDock->isVisible() && isVisible() && m_miniMapShown) {
        // Moved by the user (or the window manager on the user's behalf): it stays there.
        if (m_miniMapDock->frameGeometry() != MiniMapHome())
            m_miniMapMoved = true;
    }
    // A catalog resize shifts the home rectangle, so the map is placed again once the resize has
    // settled.
    if (watched == m_catalogDock && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, [this] { PlaceMiniMap(); });
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The layout of the frame settles first.
    QTimer::singleShot(0, this, [this] {
        // m_miniMapShown is set only after the first placement, so the moves from the initial
        // layout are not taken as the user's.
        PlaceMiniMap();
        m_miniMapShown = true;
    });
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Deferred, so the frame's layout has settled before the home rectangle is computed.
    QTimer::singleShot(0, this, [this] { PlaceMiniMap(); });
}

void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // Placed at once, so the floating map follows the window while it moves.
    PlaceMiniMap();
}

void CMainFrame::SetCatalogPaneWidget(QWidget* widget) {
    // The previous widget, at first the placeholder, is deleted before its replacement goes in.
    delete m_catalogDock->widget();
    m_catalogDock->setWidget(widget);
}

void CMainFrame::SetRequestPaneWidget(QWidget* widget) {
    delete m_requestDock->widget();
    m_requestDock->setWidget(widget);
}

// Plain widgets fill the left side, with the catalog label stretching. Permanent widgets go to the
// right in the order legend, zoom, progress.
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
    // Wide enough for "10000 %", so the zoom text does not resize the bar as it changes.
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

CGraphFrame* CMainFrame::ActiveGraphFrame() const {
    // Tries the current sub-window first and falls back to the active one. The result is null when
    // neither exists or the window in front holds no graph frame.
    QMdiSubWindow* window = m_mdi->currentSubWindow();
    if (!window)
        window = m_mdi->activeSubWindow();
    return window ? qobject_cast<CGraphFrame*>(window->widget()) : nullptr;
}

QList<CGraphFrame*> CMainFrame::GraphFrames() const {
    QList<CGraphFrame*> frames;
    // Creation order, so the frames come out in the order they were added.
    for (QMdiSubWindow* window : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* frame = qobject_cast<CGraphFrame*>(window->widget()))
            frames.push_back(frame);
    }
    return frames;
}

void CMainFrame::AddGraphFrame(CGraphFrame* frame) {
    QMdiSubWindow* window = m_mdi->addSubWindow(frame);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(style()->standardIcon(QStyle::SP_FileIcon));
    // Tabbed mode is switched on with the first window. Tabs are not movable, so tab i stays
    // sub-window i in creation order, which UpdateFrameTitles relies on.
    if (!m_tabbed) {
        // Tabbed mode only once a window exists, or the first one never becomes active.
        m_mdi->setViewMode(QMdiArea::TabbedView);
        m_mdi->setTabsClosable(true);
        m_mdi->setTabsMovable(false);
        if (auto* tabs = m_mdi->findChild<QTabBar*>()) {
            tabs->setExpanding(false);
            tabs->setElideMode(Qt::ElideMiddle);
            connect(tabs, &QTabBar::currentChanged, this, [this] { ShowActiveTabClose(); });
        }
        m_tabbed = true;
    }
    window->showMaximized();
    // Runs after the frame is gone: the zero-delay timer lets its sub-window leave the list before
    // the titles and the active window are worked out again.
    connect(frame, &QObject::destroyed, this, [this] {
        QTimer::singleShot(0, this, [this] {
            UpdateFrameTitles();
            OnSubWindowActivated(m_mdi->currentSubWindow());
        });
    });
    // Activation is forced, so the mini-map, the style controls and the title follow the new
    // window at once.
    ActivateGraphFrame(frame);
    UpdateFrameTitles();
}

void CMainFrame::ActivateGraphFrame(CGraphFrame* frame) {
    // A frame not found in the area is ignored.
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
    for (int i = 0; i < windows.size(); ++i) {
        auto* frame = qobject_cast<CGraphFrame*>(windows[i]->widget());
        if (!frame)
            continue;
        windows[i]->setWindowTitle(frame->TabTitle());
        // Tool tips go by index, which matches creation order because tabs cannot be moved.
        if (tabs && i < tabs->count())
            tabs->setTabToolTip(i, frame->TabToolTip());
    }
    ShowActiveTabClose();
    CGraphFrame* active = ActiveGraphFrame();
    // The main title shows the front window's tab title, or the bare name when no graph window is
    // in front.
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

void CMainFrame::OnSubWindowActivated(QMdiSubWindow* window) {
    CGraphFrame* frame = window ? qobject_cast<CGraphFrame*>(window->widget()) : nullptr;
    // A window showing its 3D layout gives the mini-map no view, like having no window at all.
    if (frame && frame->Document().m_layoutKind == layout::k3D)
        frame = nullptr;
    m_miniMap->SetView(frame ? frame->GraphCtrl() : nullptr);
    RefreshStyleControls(false);
    UpdateFrameTitles();
    UpdateCommandStates();
}

bool CMainFrame::LayoutRunning(const CGraphFrame* frame) const {
    // False while m_tasks is null, as during destruction.
    return m_tasks && m_tasks->Busy(frame->LayoutTaskKey());
}

void CMainFrame::RunLayout(CGraphFrame* frame, int kind) {
    const std::shared_ptr<document::COrbDoc> doc = frame->DocumentHandle();
    const QSize view = frame->GraphCtrl()->ClientSize();
    // The aspect ratio is updated only for a non-empty view. Otherwise the one from the last
    // layout stays.
    if (view.width() > 0 && view.height() > 0)
        doc->m_drawLayout.parameters.viewAspect = float(view.width()) / float(view.height());
    // The worker gets a copy of what it lays out, and the engine with whatever keeps it alive.
    auto request = std::make_shared<const layout::LayoutRequest>(doc->PrepareLayout(kind));
    auto result = std::make_shared<layout::EngineResult>();
    const std::shared_ptr<layout::LayoutEngine> engine = frame->EngineHandle();
    layout::LayoutEngine* run = &doc->Engine();
    LongTask task;
    task.title = QStringLiteral("Layout");
    task.workingText =
        QStringLiteral("Computing the layout of %1 nodes...").arg(doc->m_graph.size());
    task.key = frame->LayoutTaskKey();
    task.owner = frame;
    // The lambdas hold the document and engine handles, keeping both alive for the whole run even
    // if the frame closes. run points into that kept document.
    task.work = [request, result, doc, engine, run](TaskProgress&) {
        *result = run->Run(request->graph, request->kind, request->settings);
    };
    task.cancel = [doc, engine, run] { run->Cancel(); };
    QPointer<CGraphFrame> target(frame);
    // The QPointer follows the frame, so ActiveGraphFrame can be compared against it after other
    // windows have changed.
    task.finished = [this, target, request, result](const TaskProgress& progress) {
        document::COrbDoc& document = target->Document();
        const bool ok = document.FinishLayout(*request, *result);
        // A message is shown only for a failure that was not a cancel and that carries error text.
        if (!ok && !progress.cancelled && !document.LastError().empty())
            m_app.Messages().ShowMessage(document.LastError());
        target->LayoutApplied();
        // The mini-map is given the view again only when this frame is in front and shows 2D.
        if (target == ActiveGraphFrame() && !target->Is3D())
            m_miniMap->SetView(target->GraphCtrl());
        UpdateCommandStates();
    };
    m_tasks->Start(std::move(task));
}

void CMainFrame::OnApplicationLook(int id) {
    WaitCursor wait;
    m_look = id;
    ApplyLook(id);
    // The chosen look is written to settings and synced at once.
    m_app.SettingsStore().WriteInt("Workspace", "ApplicationLook", id);
    m_app.SettingsStore().Sync();
    update();
}

void CMainFrame::OnConnect() {
    store::StoreKind kind = m_app.StoreKind();
    const auto url =
        m_app.Prompts().AskStoreUrl(this, QString::fromStdString(m_app.m_storeUrl), kind);
    // A cancelled prompt leaves the URL, the store kind and the settings unchanged.
    if (!url)
        return;
    m_app.m_storeUrl = url->toStdString();
    m_app.SetStoreKind(kind);
    store::SaveStoreUrl(m_app.SettingsStore(), m_app.m_storeUrl, kind);
    m_app.SettingsStore().Sync();
    // The URL is saved as entered. Only the copy kept in memory is normalized afterwards.
    store::NormalizeStoreUrl(m_app.m_storeUrl);
    if (m_refreshStoreLists)
        m_refreshStoreLists(true);
}

void CMainFrame::UpdateCommandStates() {
    m_commands->UpdateStates();
    CGraphFrame* frame = ActiveGraphFrame();
    // The zoom text is empty without a frame, or while the frame shows 3D.
    m_zoomElement->setText(frame && !frame->Is3D()
                               ? QStringLiteral("%1 %").arg(frame->GraphCtrl()->Zoom())
                               : QString());
    // Zoomed out, or with the type links hidden, the colours are named beside the zoom.
    const QString legend =
        frame && !frame->Is3D() &&
                (frame->GraphCtrl()->ShowsDots() || frame->Document().ViewFilter().hideTypeLinks)
            ? render::LegendHtml(frame->GraphCtrl()->SceneTypeColours())
            : QString();
    // The legend is rich text, so it is set only when it changes, not on every 250 ms tick.
    if (legend != m_legendElement->text())
        m_legendElement->setText(legend);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Closing is refused when the catalog does not confirm it.
    if (!m_app.Catalog().ConfirmClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

StyleControls CMainFrame::ReadStyleControls() const {
    StyleControls controls;
    controls.nodeType = m_nodeTypeCombo->currentText().toStdString();
    // Colours gain a full alpha byte on the way into the style.
    controls.fill = FromQColor(m_fillColorButton->Colour());
    controls.boxColour = FromQColor(m_boxColorButton->Colour());
    controls.textColour = FromQColor(m_fontColorButton->Colour());
    controls.fontFamily = m_fontCombo->currentFont().family().toStdString();
    controls.boxWidthText = m_boxWidthEdit->text().toStdString();
    controls.fontSizeText = m_fontSizeEdit->text().toStdString();
    return controls;
}

void CMainFrame::RefreshStyleControls(bool reset) {
    // The flag and the signal blockers keep these programmatic changes from being taken as user
    // edits to the style.
    m_refreshingControls = true;
    const QSignalBlocker b1(m_nodeTypeCombo), b2(m_fontCombo), b3(m_fontSizeEdit),
        b4(m_boxWidthEdit);
    CGraphFrame* frame = ActiveGraphFrame();
    // A reset rebuilds the two node-type choices and makes the front frame edit resources.
    if (reset) {
        m_nodeTypeCombo->clear();
        m_nodeTypeCombo->addItem(QString::fromLatin1(kResourcesChoice));
        m_nodeTypeCombo->addItem(QString::fromLatin1(kLiteralsChoice));
        m_nodeTypeCombo->setCurrentIndex(0);
        if (frame)
            frame->m_edited = EditedNodes::Resources;
    }
    if (frame) {
        const StyleControls controls =
            ControlsFor(frame->Document().CurrentStyle(), frame->m_edited);
        // Index 0 is the resources choice and 1 the literals choice, matching the order added
        // above.
        m_nodeTypeCombo->setCurrentIndex(frame->m_edited == EditedNodes::Resources ? 0 : 1);
        m_fillColorButton->SetColour(ToQColor(controls.fill));
        m_boxColorButton->SetColour(ToQColor(controls.boxColour));
        m_fontColorButton->SetColour(ToQColor(controls.textColour));
        m_fontCombo->setCurrentFont(QFont(QString::fromStdString(controls.fontFamily)));
        // Only the leading integer of each text is shown in the spin boxes.
        m_fontSizeEdit->setValue(LeadingInteger(controls.fontSizeText));
        m_boxWidthEdit->setValue(LeadingInteger(controls.boxWidthText));
    }
    m_refreshingControls = false;
}

}  // namespace ui
