#include "ui/MainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "render/CMiniMap.h"
#include "store/UrlParts.h"
#include "ui/ApplicationLook.h"
#include "ui/ColourButton.h"
#include "ui/CommandRegistry.h"
#include "ui/CommandTable.h"
#include "ui/GraphFrame.h"
#include "ui/OrbApp.h"
#include "ui/Ribbon.h"
#include "ui/StyleCommands.h"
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
    auto* buttons = new QHBoxLayout;
    auto* run = new QPushButton(QStringLiteral("Execute request"), pane);
    run->setEnabled(execute->isEnabled());
    QObject::connect(execute, &QAction::changed, run,
                     [run, execute] { run->setEnabled(execute->isEnabled()); });
    QObject::connect(run, &QPushButton::clicked, execute, &QAction::trigger);
    buttons->addWidget(run);
    for (const char* label : {"Clear", "Save", "Save As..."}) {
        auto* button = new QPushButton(QString::fromLatin1(label), pane);
        button->setEnabled(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    return pane;
}

QColor ToQColor(catalog::Argb argb) {
    return QColor::fromRgb(argb & 0xFFFFFFu);
}
catalog::Argb FromQColor(const QColor& colour) {
    return 0xFF000000u | (colour.rgb() & 0xFFFFFFu);
}

}  // namespace

CMainFrame::CMainFrame(COrbApp& app, int look) : m_app(app), m_look(look) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(QStringLiteral("Orb"));
    resize(1280, 860);
    ApplyLook(m_look);

    m_commands = new CommandRegistry(this, app.Messages());
    m_ribbon = new RibbonBar(*m_commands, this);
    setMenuWidget(m_ribbon);

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("documents"));
    m_mdi->setDocumentMode(true);
    setCentralWidget(m_mdi);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);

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

    CreatePanes();
    CreateStatusBar();
    WireFrameCommands();
    WireViewCommands();
    WireStyleCommands();
    RefreshStyleControls(true);

    connect(m_commands, &CommandRegistry::CommandRan, this, [this] { UpdateCommandStates(); });
    // Controls follow the state of the program when it is idle.
    auto* idle = new QTimer(this);
    idle->setInterval(250);
    connect(idle, &QTimer::timeout, this, &CMainFrame::UpdateCommandStates);
    idle->start();
    UpdateCommandStates();
}

CMainFrame::~CMainFrame() {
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
    m_miniMapDock->setAllowedAreas(Qt::NoDockWidgetArea);
    m_miniMap = new render::CMiniMap(m_miniMapDock);
    m_miniMapDock->setWidget(m_miniMap);
    addDockWidget(Qt::RightDockWidgetArea, m_miniMapDock);
    m_miniMapDock->setFloating(true);
    m_miniMapDock->setGeometry(300, 200, 270, 220);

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
    resizeDocks({m_catalogDock, m_requestDock}, {230, 260}, Qt::Horizontal);
}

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
    m_linkElement = new QLabel(QStringLiteral("Orb, Version 1.0"), bar);
    m_linkElement->setObjectName(QStringLiteral("status193"));
    bar->addWidget(m_linkElement);
    m_catalogElement = new QLabel(bar);
    m_catalogElement->setObjectName(QStringLiteral("status194"));
    m_catalogElement->setToolTip(QStringLiteral("catalog"));
    bar->addWidget(m_catalogElement, 1);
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

void CMainFrame::AddGraphFrame(CGraphFrame* frame) {
    QMdiSubWindow* window = m_mdi->addSubWindow(frame);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(style()->standardIcon(QStyle::SP_FileIcon));
    if (!m_tabbed) {
        // Tabbed mode only once a window exists, or the first one never becomes active.
        m_mdi->setViewMode(QMdiArea::TabbedView);
        m_mdi->setTabsClosable(true);
        m_mdi->setTabsMovable(false);
        m_tabbed = true;
    }
    window->showMaximized();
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
    for (int i = 0; i < windows.size(); ++i) {
        auto* frame = qobject_cast<CGraphFrame*>(windows[i]->widget());
        if (!frame)
            continue;
        windows[i]->setWindowTitle(frame->TabTitle());
        if (tabs && i < tabs->count())
            tabs->setTabToolTip(i, frame->TabToolTip());
    }
    CGraphFrame* active = ActiveGraphFrame();
    setWindowTitle(active ? active->TabTitle() + QStringLiteral(" - Orb") : QStringLiteral("Orb"));
}

void CMainFrame::OnSubWindowActivated(QMdiSubWindow* window) {
    CGraphFrame* frame = window ? qobject_cast<CGraphFrame*>(window->widget()) : nullptr;
    if (frame && frame->Document().m_layoutKind == layout::k3D)
        frame = nullptr;
    m_miniMap->SetView(frame ? frame->GraphCtrl() : nullptr);
    RefreshStyleControls(false);
    UpdateFrameTitles();
    UpdateCommandStates();
}

bool CMainFrame::RunLayout(CGraphFrame* frame, int kind) {
    document::COrbDoc& doc = frame->Document();
    const layout::LayoutRequest request = doc.PrepareLayout(kind);
    layout::EngineResult result;
    TaskProgress progress;
    TaskOptions options;
    options.title = QStringLiteral("Layout");
    options.workingText =
        QStringLiteral("Computing the layout of %1 nodes...").arg(doc.m_graph.size());
    options.cancel = [&doc] { doc.Engine().Cancel(); };
    {
        WaitCursor wait;
        RunInBackground(this, options, progress, [&] {
            result = doc.Engine().Run(request.graph, request.kind, request.settings);
        });
    }
    const bool ok = doc.FinishLayout(request, result);
    if (!ok && !progress.cancelled && !doc.LastError().empty())
        m_app.Messages().ShowMessage(doc.LastError());
    frame->LayoutApplied();
    UpdateCommandStates();
    return ok;
}

void CMainFrame::OnApplicationLook(int id) {
    WaitCursor wait;
    m_look = id;
    ApplyLook(id);
    m_app.SettingsStore().WriteInt("Workspace", "ApplicationLook", id);
    m_app.SettingsStore().Sync();
    update();
}

void CMainFrame::OnConnect() {
    const auto url = m_app.Prompts().AskStoreUrl(this, QString::fromStdString(m_app.m_storeUrl));
    if (!url)
        return;
    m_app.m_storeUrl = url->toStdString();
    store::SaveStoreUrl(m_app.SettingsStore(), m_app.m_storeUrl);
    m_app.SettingsStore().Sync();
    store::NormalizeStoreUrl(m_app.m_storeUrl);
    if (m_refreshStoreLists)
        m_refreshStoreLists();
}

void CMainFrame::UpdateCommandStates() {
    m_commands->UpdateStates();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!m_app.Catalog().ConfirmClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

StyleControls CMainFrame::ReadStyleControls() const {
    StyleControls controls;
    controls.nodeType = m_nodeTypeCombo->currentText().toStdString();
    controls.fill = FromQColor(m_fillColorButton->Colour());
    controls.boxColour = FromQColor(m_boxColorButton->Colour());
    controls.textColour = FromQColor(m_fontColorButton->Colour());
    controls.fontFamily = m_fontCombo->currentFont().family().toStdString();
    controls.boxWidthText = m_boxWidthEdit->text().toStdString();
    controls.fontSizeText = m_fontSizeEdit->text().toStdString();
    return controls;
}

void CMainFrame::RefreshStyleControls(bool reset) {
    m_refreshingControls = true;
    const QSignalBlocker b1(m_nodeTypeCombo), b2(m_fontCombo), b3(m_fontSizeEdit),
        b4(m_boxWidthEdit);
    CGraphFrame* frame = ActiveGraphFrame();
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
        m_nodeTypeCombo->setCurrentIndex(frame->m_edited == EditedNodes::Resources ? 0 : 1);
        m_fillColorButton->SetColour(ToQColor(controls.fill));
        m_boxColorButton->SetColour(ToQColor(controls.boxColour));
        m_fontColorButton->SetColour(ToQColor(controls.textColour));
        m_fontCombo->setCurrentFont(QFont(QString::fromStdString(controls.fontFamily)));
        m_fontSizeEdit->setValue(LeadingInteger(controls.fontSizeText));
        m_boxWidthEdit->setValue(LeadingInteger(controls.boxWidthText));
    }
    m_refreshingControls = false;
}

}  // namespace ui
