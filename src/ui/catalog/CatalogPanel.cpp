/*
 * Builds the catalog pane's widgets and wires them together: the toolbar's actions, the filter box
 * that drives the tree's filter, and the tree's selection, double click, context menu and drag
 * signals. Each command goes through RunCommand, which checks the action's enabled state first.
 * UpdateCommandStates derives those states from the selected item, the session's busy flag and
 * whether an entry editor is set. Store lists and rule texts come back through the StoreSession
 * signals connected in the constructor, while catalog entries are edited in place and the catalog
 * is marked modified. One event filter serves the tree and filter box (F5, Enter), the floating
 * mini-map (margin) and every registered drop target.
 */
#include "ui/catalog/CatalogPanel.h"

#include <QAction>
#include <QDockWidget>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "catalog/Catalog.h"
#include "document/StoreSession.h"
#include "rdf/CDOMRDFgraph.h"
#include "store/UrlParts.h"
#include "ui/catalog/CatalogIcons.h"
#include "ui/catalog/CatalogTreeCtrl.h"
#include "ui/common/UserPrompts.h"
#include "ui/dialogs/RulesDialog.h"
#include "ui/drawing/GraphFrame.h"
#include "ui/frame/MainFrame.h"
#include "ui/frame/OrbApp.h"
#include "ui/request/EntryEditor.h"
#include "ui/request/RequestTarget.h"
#include "ui/style/StyleRibbonBinding.h"

namespace ui {

namespace {

// Passes the explicit size, so the conversion does not depend on a terminating NUL.
QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A string_view need not be NUL-terminated, so its size, not data() alone, marks where the text
// ends.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CCatalogPanel::CCatalogPanel(COrbApp& app, QWidget* parent) : QWidget(parent), m_app(app) {
    setObjectName(QStringLiteral("catalogPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("catalogToolBar"));
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    layout->addWidget(m_toolBar);

    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("catalogFilter"));
    m_filter->setPlaceholderText(QStringLiteral("Filter graphs and rules"));
    m_filter->setToolTip(
        QStringLiteral("Shows only the graphs and rule sets whose name holds "
                       "this text (any case)"));
    m_filter->setClearButtonEnabled(true);
    layout->addWidget(m_filter);

    // The stretch factor 1 lets the tree take all the height the toolbar and filter box leave.
    m_tree = new CCatalogTreeCtrl(this);
    layout->addWidget(m_tree, 1);
    // Both widgets' events pass through eventFilter, so F5 and Enter are handled there before the
    // widgets or the window's shortcuts act on them.
    m_tree->installEventFilter(this);
    m_filter->installEventFilter(this);

    // The actions must exist before UpdateCommandStates runs at the end, since it walks m_actions.
    MakeActions();
    // Each keystroke refilters the tree directly; the panel keeps no copy of the filter text.
    connect(m_filter, &QLineEdit::textChanged, m_tree, &CCatalogTreeCtrl::SetFilter);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &CCatalogPanel::UpdateCommandStates);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { DoubleClick(item); });
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        ShowContextMenu(m_tree->itemAt(pos), m_tree->viewport()->mapToGlobal(pos));
    });
    connect(m_tree, &CCatalogTreeCtrl::DragRequested, this, &CCatalogPanel::StartPlatformDrag);

    // listsRead hands over a shared_ptr; ShowStoreLists moves the graph and rule lists out of it
    // into the tree.
    document::StoreSession* session = &m_app.Session();
    connect(session, &document::StoreSession::listsRead, this,
            [this](std::shared_ptr<document::StoreLists> lists) { ShowStoreLists(*lists); });
    connect(session, &document::StoreSession::endpointSwitchOffered, this,
            &CCatalogPanel::OfferEndpointSwitch);
    connect(session, &document::StoreSession::rulesRead, this, &CCatalogPanel::ShowRulesDialog);
    // While the session is busy every action is disabled, so the states and the status text are
    // redone whenever the flag flips.
    connect(session, &document::StoreSession::busyChanged, this, [this] {
        UpdateCommandStates();
        UpdateStatus();
    });

    // The floating mini-map sits over the pane's lower end: the tree ends above it.
    if (CMainFrame* frame = m_app.MainFrame(); frame && frame->MiniMapPane())
        frame->MiniMapPane()->installEventFilter(this);

    // The catalog's modified mark changes in many places: look again now and then.
    auto* status = new QTimer(this);
    // UpdateStatus rebuilds the text every 500 ms but rewrites the label only when the text
    // differs.
    status->setInterval(500);
    connect(status, &QTimer::timeout, this, &CCatalogPanel::UpdateStatus);
    status->start();

    RefillCatalogFolders();
    UpdateCommandStates();
}

CCatalogPanel::~CCatalogPanel() = default;

void CCatalogPanel::MakeActions() {
    namespace c = catalogcmd;
    // The eight commands that get an action. Separator has none, so the toolbar and context menu
    // loops compare against it before looking an id up.
    const int commands[] = {c::NewSparql,      c::Edit,      c::Delete,
                            c::LoadGraph,      c::ShowRules, c::NewSparqlWizard,
                            c::DisplayRequest, c::Refresh};
    for (int id : commands) {
        auto* action = new QAction(CatalogCommandIcon(id), Text(CatalogCommandText(id)), this);
        action->setToolTip(Text(CatalogCommandToolTip(id)));
        action->setStatusTip(Text(CatalogCommandToolTip(id)));
        action->setData(id);
        // Triggering goes through RunCommand, which rechecks the enabled state rather than relying
        // on the action's own.
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        m_actions[id] = action;
    }
    // Keys that work while the pane has the focus. F5 is the graph windows'
    // key too, so the pane takes it itself (see eventFilter).
    m_actions[c::Delete]->setShortcut(QKeySequence(QKeySequence::Delete));
    m_actions[c::LoadGraph]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    for (int id : {c::Delete, c::LoadGraph}) {
        // WidgetWithChildrenShortcut limits Delete and Ctrl+L to times when the focus is in the
        // panel or its children. Adding the actions to the panel is what lets their shortcuts fire
        // at all.
        m_actions[id]->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(m_actions[id]);
    }
    const int toolBar[] = {c::LoadGraph, c::ShowRules, c::Separator, c::NewSparql,
                           c::Edit,      c::Delete,    c::Separator, c::Refresh};
    for (int id : toolBar) {
        if (id == c::Separator)
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(m_actions[id]);
    }
    // Opening a graph is the first thing a user looks for: its button says its name.
    if (auto* loadButton =
            qobject_cast<QToolButton*>(m_toolBar->widgetForAction(m_actions[c::LoadGraph]))) {
        // widgetForAction gives the toolbar's button for the action; the cast yields null if that
        // widget is not a QToolButton.
        loadButton->setObjectName(QStringLiteral("loadGraphButton"));
        loadButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
}

// Returns null for an id MakeActions did not create, instead of inserting one as operator[] would.
QAction* CCatalogPanel::Action(int id) const {
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CCatalogPanel::SetEntryEditor(EntryEditor* editor) {
    m_entryEditor = editor;
    UpdateCommandStates();
}

void CCatalogPanel::UpdateCommandStates() {
    const std::optional<CatalogItemInfo> selected = m_tree->SelectedInfo();
    for (auto& [id, action] : m_actions) {
        // The session's busy flag disables every command, whatever the selection.
        bool enabled = CatalogCommandEnabled(id, selected) && !m_app.Session().Busy();
        // New and Edit open the SPARQL editor, which the request pane brings.
        if ((id == catalogcmd::NewSparql || id == catalogcmd::Edit) && !m_entryEditor)
            enabled = false;
        action->setEnabled(enabled);
    }
}

bool CCatalogPanel::RunCommand(int id) {
    // States are refreshed first so the check below sees the current selection and busy flag even
    // when no selection signal ran, as for F5 or a direct call.
    UpdateCommandStates();
    QAction* action = Action(id);
    if (!action || !action->isEnabled())
        return false;
    switch (id) {
        case catalogcmd::NewSparql:
            OnNewEntry();
            break;
        case catalogcmd::Edit:
            OnEditEntry();
            break;
        case catalogcmd::Delete:
            OnDeleteEntry();
            break;
        case catalogcmd::LoadGraph:
            OnLoadGraph();
            break;
        case catalogcmd::ShowRules:
            OnShowRules();
            break;
        case catalogcmd::Refresh:
            OnRefresh();
            break;
        // Any other id returns false and skips the refresh below.
        default:
            return false;
    }
    // A command may change the selection, the catalog or the busy flag, so states and status are
    // redone afterwards.
    UpdateCommandStates();
    UpdateStatus();
    return true;
}

// ---- the store's lists ----

void CCatalogPanel::RefreshStoreLists(bool newStore) {
    document::StoreSession& session = m_app.Session();
    // While a read is in progress the call does nothing; no second read is queued.
    if (session.Busy())
        return;
    // The rule root's tip is set on every refresh, so switching away from an endpoint clears it.
    m_tree->SetRulesRootToolTip(session.Kind() == store::StoreKind::SparqlEndpoint
                                    ? QStringLiteral("a SPARQL 1.1 endpoint has no rule sets")
                                    : QString());
    // Without a store both folders are emptied at once and the session is not asked.
    if (!session.HasStore()) {
        m_tree->ClearStoreFolder(CatalogRoot::Graphs);
        m_tree->ClearStoreFolder(CatalogRoot::Rules);
        UpdateStatus();
        return;
    }
    // The lists come back through listsRead to ShowStoreLists.
    session.RefreshLists(newStore);
}

void CCatalogPanel::ShowStoreLists(document::StoreLists& lists) {
    // A failed graph list empties only GRAPHS; RULES keeps what it showed before.
    if (!lists.graphsLoaded) {
        m_tree->ClearStoreFolder(CatalogRoot::Graphs);
    } else {
        // The lists are moved into the tree, leaving the StoreLists members moved-from; nothing
        // reads them again here.
        m_tree->SetStoreList(CatalogRoot::Graphs, std::move(lists.graphs));
        if (lists.rulesLoaded)
            m_tree->SetStoreList(CatalogRoot::Rules, std::move(lists.rules));
        else
            m_tree->ClearStoreFolder(CatalogRoot::Rules);
    }
    UpdateCommandStates();
    UpdateStatus();
}

void CCatalogPanel::OfferEndpointSwitch(const QString& store) {
    // Only a Yes answer calls SwitchToEndpoint; otherwise nothing is changed.
    if (m_app.Prompts().AskYesNo(
            window(), QStringLiteral("%1 does not answer as a TarnDB store, but it answers "
                                     "SPARQL requests.\nUse it as a SPARQL 1.1 endpoint?")
                          .arg(store)))
        m_app.Session().SwitchToEndpoint();
}

void CCatalogPanel::OnRefresh() {
    // Without a store the Connect prompt asks for one; it refreshes the lists.
    if (!m_app.Session().HasStore()) {
        // With no main frame the command does nothing.
        if (CMainFrame* frame = m_app.MainFrame())
            frame->OnConnect();
        return;
    }
    RefreshStoreLists();
}

void CCatalogPanel::LoadStoreGraph(const std::string& graphName) {
    document::StoreSession& session = m_app.Session();
    // CheckGraphToOpen looks the graph up in the tree's graph list and, when it has a warning,
    // calls the lambda; the user's answer decides whether to go on. An empty result means no graph
    // is opened.
    const std::optional<document::GraphToOpen> graph = session.CheckGraphToOpen(
        m_tree->GraphList(), graphName, [this](const std::string& warning) {
            return m_app.Prompts().AskOpenAnyway(window(), FromUtf8(warning));
        });
    if (!graph)
        return;
    // The init-capture copies the GraphToOpen, so the callback holds its own copy whenever it
    // runs. A null frame means no window opened, and the count is not checked.
    m_app.OpenGraphDocument(FromUtf8(graph->url), [&session, graph = *graph](CGraphFrame* frame) {
        if (frame != nullptr)
            session.CheckLoadedCount(graph,
                                     static_cast<long long>(frame->Document().LoadedTripleCount()));
    });
}

void CCatalogPanel::OnLoadGraph() {
    QTreeWidgetItem* item = m_tree->SelectedItem();
    const std::optional<CatalogItemInfo> info = m_tree->InfoOf(item);
    // Only a Graph item loads; any other selection, or none, does nothing.
    if (info && info->kind == CatalogItemKind::Graph)
        LoadStoreGraph(m_tree->NameOf(item));
}

void CCatalogPanel::ShowRules(const std::string& ruleName) {
    // The rule text arrives through rulesRead, which is connected to ShowRulesDialog.
    m_app.Session().ReadRules(ruleName);
}

void CCatalogPanel::ShowRulesDialog(const QString& ruleName, const QString& text) {
    // open() shows the dialog window-modal and returns at once, so the pane does not block.
    auto* dialog = new CShowRulesDialog(ruleName, text, window());
    dialog->open();
}

void CCatalogPanel::OnShowRules() {
    QTreeWidgetItem* item = m_tree->SelectedItem();
    const std::optional<CatalogItemInfo> info = m_tree->InfoOf(item);
    if (info && info->kind == CatalogItemKind::RuleSet)
        ShowRules(m_tree->NameOf(item));
}

// ---- the catalog's folders and entries ----

void CCatalogPanel::RefillCatalogFolders() {
    m_tree->RefillCatalogFolders(m_app.Catalog());
    UpdateCommandStates();
    UpdateStatus();
}

void CCatalogPanel::RefillStyleFolder() {
    m_tree->RefillStyleFolder(m_app.Catalog().g_drawStyles);
}

void CCatalogPanel::OnNewEntry() {
    if (!m_entryEditor)
        return;
    // The entry reaches the catalog only if the editor accepts; on cancel the unique_ptr frees it
    // and the catalog is untouched.
    auto entry = std::make_unique<catalog::CFullSparqlStruct>();
    if (!m_entryEditor->EditEntry(window(), *entry))
        return;
    // AddRequest takes the entry and returns a pointer to it, which is used to add and select its
    // tree item.
    catalog::CSparqlStruct* added = m_app.Catalog().AddRequest(std::move(entry));
    m_tree->setCurrentItem(m_tree->AppendFullSparql(added));
    // The modified mark shows as '*' in the status text; RunCommand calls UpdateStatus right after
    // this.
    m_app.Catalog().SetCatalogModified();
}

void CCatalogPanel::OnEditEntry() {
    QTreeWidgetItem* item = m_tree->SelectedItem();
    catalog::CSparqlStruct* entry = m_tree->EntryOf(item);
    // Only full SPARQL entries are edited; other kinds, or a missing editor, do nothing.
    if (!m_entryEditor || !entry || entry->kind != catalog::kFullSparqlKind)
        return;
    m_entryEditor->EditEntry(window(), *entry);
}

void CCatalogPanel::OnDeleteEntry() {
    QTreeWidgetItem* item = m_tree->SelectedItem();
    catalog::CSparqlStruct* entry = m_tree->EntryOf(item);
    if (!entry)
        return;
    // The request pane hears of the deletion first and the tree item goes next, both while the
    // catalog still holds the entry; RemoveRequest comes last.
    if (m_requestTarget)
        m_requestTarget->EntryDeleted(entry);
    m_tree->RemoveEntryItem(item);
    m_app.Catalog().RemoveRequest(entry);
    m_app.Catalog().SetCatalogModified();
}

// ---- double click, context menu ----

void CCatalogPanel::HandToRequestPane(QTreeWidgetItem* item) {
    if (!m_requestTarget)
        return;
    const std::optional<CatalogItemInfo> info = m_tree->InfoOf(item);
    if (!info)
        return;
    // Graph and rule set items both hand over only their name, as a FROM graph.
    if (info->kind == CatalogItemKind::Graph || info->kind == CatalogItemKind::RuleSet) {
        m_requestTarget->AddFromGraph(m_tree->NameOf(item));
        return;
    }
    catalog::CSparqlStruct* entry = m_tree->EntryOf(item);
    if (!entry)
        return;
    // Entries of other kinds are ignored; the static_cast relies on the kind tag.
    if (entry->kind == catalog::kFullSparqlKind)
        m_requestTarget->ShowEntry(entry);
    else if (entry->kind == catalog::kRequestKind)
        m_requestTarget->LoadRequest(static_cast<catalog::CSparqlRequest*>(entry));
}

void CCatalogPanel::DoubleClick(QTreeWidgetItem* item) {
    const std::optional<CatalogItemInfo> info = m_tree->InfoOf(item);
    // Double clicks are ignored while the session is busy.
    if (!info || m_app.Session().Busy())
        return;
    switch (DoubleClickActionFor(*info)) {
        case DoubleClickAction::AddFromGraph:
            // HandToRequestPane does nothing without a request target, which is why the status
            // message below also needs one.
            HandToRequestPane(item);
            // The double click only adds to the request: say so, and how to open the graph.
            if (CMainFrame* frame = m_app.MainFrame(); frame && m_requestTarget)
                frame->statusBar()->showMessage(
                    QStringLiteral("Added %1 to the request's FROM graphs. To open the graph, "
                                   "use Load Graph (Ctrl+L).")
                        .arg(QString::fromStdString(m_tree->NameOf(item))));
            break;
        case DoubleClickAction::ShowEntry:
        case DoubleClickAction::LoadRequest:
            HandToRequestPane(item);
            break;
        case DoubleClickAction::ShowRules:
            ShowRules(m_tree->NameOf(item));
            break;
        case DoubleClickAction::ApplyStyle:
            // The style's name is the text of the item's first column.
            if (CMainFrame* frame = m_app.MainFrame())
                frame->Styles().ApplyStyle(item->text(0).toStdString());
            break;
        case DoubleClickAction::None:
            break;
    }
}

QMenu* CCatalogPanel::ShowContextMenu(QTreeWidgetItem* item, const QPoint& globalPos) {
    const std::optional<CatalogItemInfo> info = m_tree->InfoOf(item);
    if (!info)
        return nullptr;
    // Making the clicked item current first means the commands act on it, and UpdateCommandStates
    // enables them for it.
    m_tree->setCurrentItem(item);
    UpdateCommandStates();
    const std::vector<int> ids = CatalogContextMenu(*info);
    if (ids.empty())
        return nullptr;
    // The menu shares the panel's actions, so its entries show the same enabled states as the
    // toolbar and run through RunCommand.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("catalogContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // m_actions.at requires each non-separator id from CatalogContextMenu to be one MakeActions
    // created; any other id throws std::out_of_range.
    for (int id : ids) {
        if (id == catalogcmd::Separator)
            menu->addSeparator();
        else
            menu->addAction(m_actions.at(id));
    }
    // popup returns at once; because of WA_DeleteOnClose, the returned pointer is valid only until
    // the menu closes.
    menu->popup(globalPos);
    return menu;
}

// ---- drag and drop ----

void CCatalogPanel::RegisterDropTarget(QWidget* widget, DropTarget target) {
    // The event filter lets eventFilter answer this widget's drag events according to its kind of
    // target.
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
    m_dropTargets[widget] = target;
    // The entry is erased when the widget is destroyed, so eventFilter never matches the key of a
    // widget that is gone.
    connect(widget, &QObject::destroyed, this,
            [this](QObject* gone) { m_dropTargets.erase(gone); });
}

QMimeData* CCatalogPanel::BeginDrag(QTreeWidgetItem* item) {
    // DragData yields null for items that cannot be dragged; then no drag state is set.
    QMimeData* data = m_tree->DragData(item);
    if (!data)
        return nullptr;
    m_draggedItem = item;
    // InfoOf is dereferenced without a check, relying on a non-null DragData to mean the item has
    // info.
    const CatalogItemKind kind = m_tree->InfoOf(item)->kind;
    // Graph and rule set drags carry their name; other items carry their catalog entry.
    const bool nameDrag = kind == CatalogItemKind::Graph || kind == CatalogItemKind::RuleSet;
    m_draggedEntry = nameDrag ? nullptr : m_tree->EntryOf(item);
    m_draggedName = nameDrag ? m_tree->NameOf(item) : std::string();
    return data;
}

void CCatalogPanel::EndDrag() {
    m_draggedItem = nullptr;
    m_draggedEntry = nullptr;
    m_draggedName.clear();
}

bool CCatalogPanel::CanDrop(const QMimeData* data, DropTarget target) const {
    const std::optional<CatalogItemKind> kind = CCatalogTreeCtrl::DraggedKind(data);
    // m_draggedItem is set only between BeginDrag and EndDrag, so data in the catalog's format
    // that was not dragged from this panel is refused.
    return kind && m_draggedItem && DropAccepted(*kind, target);
}

bool CCatalogPanel::Drop(const QMimeData* data, DropTarget target) {
    if (!CanDrop(data, target) || !m_requestTarget)
        return false;
    // A name takes precedence over an entry; if neither is set, the drop still returns true.
    if (!m_draggedName.empty()) {
        m_requestTarget->AddFromGraph(m_draggedName);
    } else if (m_draggedEntry) {
        if (m_draggedEntry->kind == catalog::kFullSparqlKind)
            m_requestTarget->ShowEntry(m_draggedEntry);
        else
            m_requestTarget->LoadRequest(static_cast<catalog::CSparqlRequest*>(m_draggedEntry));
    }
    return true;
}

void CCatalogPanel::StartPlatformDrag(QTreeWidgetItem* item) {
    QMimeData* data = BeginDrag(item);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QRect rect = m_tree->visualItemRect(item);
    // The drag image is the row as the tree draws it, held by its top left corner.
    drag->setPixmap(m_tree->viewport()->grab(rect));
    drag->setHotSpot(QPoint(0, 0));
    // exec runs the platform's drag loop and returns only when the drag ends, so EndDrag can clear
    // the state right after.
    drag->exec(Qt::CopyAction);
    EndDrag();
    m_tree->viewport()->update();
}

// F5 in the pane refreshes the lists: the pane claims the key before the
// window's shortcuts see it.
bool CCatalogPanel::TakeRefreshKey(QEvent* event) {
    // ShortcutOverride comes first; accepting it keeps the window's F5 shortcut from firing, and
    // the key is then delivered as a KeyPress.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Only a bare F5 is taken; Shift+F5 or Ctrl+F5 pass on to the window.
    if (key->key() != Qt::Key_F5 || key->modifiers() != Qt::NoModifier)
        return false;
    event->accept();
    // Refresh runs only on the KeyPress, so the two events of one press refresh once.
    if (event->type() == QEvent::KeyPress)
        RunCommand(catalogcmd::Refresh);
    return true;
}

void CCatalogPanel::KeepClearOfMiniMap() {
    CMainFrame* frame = m_app.MainFrame();
    QDockWidget* miniMap = frame ? frame->MiniMapPane() : nullptr;
    int covered = 0;
    // The margin is 0 unless a visible floating mini-map overlaps the visible pane.
    if (miniMap && miniMap->isVisible() && miniMap->isFloating() && isVisible()) {
        // Both rectangles are in global coordinates: the pane's through mapToGlobal, and the
        // floating dock's frameGeometry as a top-level window's.
        const QRect pane(mapToGlobal(QPoint(0, 0)), size());
        // Example: a pane with top 100 and height 300 has bottom 399. A map from 350 to 420
        // intersects it, reaches past 395 and starts below 200, so covered is 399 - 350 + 1 = 50
        // pixels of bottom margin.
        const QRect map = miniMap->frameGeometry();
        // Only a mini-map lying across the pane's lower edge, below its top half.
        if (map.intersects(pane) && map.bottom() >= pane.bottom() - 4 &&
            map.top() > pane.top() + pane.height() / 3)
            covered = pane.bottom() - map.top() + 1;
    }
    auto* box = static_cast<QVBoxLayout*>(layout());
    // The margin is set only when it changes, which avoids a relayout on every call.
    if (box->contentsMargins().bottom() != covered)
        box->setContentsMargins(0, 0, 0, covered);
}

void CCatalogPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Deferred to the event loop so the new size and position are in place when the overlap is
    // measured.
    QTimer::singleShot(0, this, &CCatalogPanel::KeepClearOfMiniMap);
}

bool CCatalogPanel::eventFilter(QObject* watched, QEvent* event) {
    // F5 is checked before Enter, so the refresh key is claimed in both widgets.
    if ((watched == m_tree || watched == m_filter) && TakeRefreshKey(event))
        return true;
    // Enter on an item does what its double click does; on a folder it opens or closes.
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QTreeWidgetItem* item = m_tree->currentItem();
        const std::optional<CatalogItemInfo> info = m_tree->InfoOf(item);
        // Items whose double click does nothing, folders among them, fall through to the tree's
        // own key handling.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && info &&
            DoubleClickActionFor(*info) != DoubleClickAction::None) {
            DoubleClick(item);
            return true;
        }
    }
    // The mini-map's events are only watched, never consumed; each change of geometry or
    // visibility redoes the margin once the event has been processed.
    if (CMainFrame* frame = m_app.MainFrame(); frame && watched == frame->MiniMapPane()) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                QTimer::singleShot(0, this, &CCatalogPanel::KeepClearOfMiniMap);
                break;
            default:
                break;
        }
        return false;
    }
    auto it = m_dropTargets.find(watched);
    if (it == m_dropTargets.end())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (!CCatalogTreeCtrl::DraggedKind(drag->mimeData()))
                return false;  // not ours: the widget handles it
            // Catalog drags return true whether accepted or not, so the widget itself never sees
            // them.
            if (CanDrop(drag->mimeData(), it->second))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!CCatalogTreeCtrl::DraggedKind(drop->mimeData()))
                return false;
            // Drop fails when the drag is not valid on this target or no request target is set;
            // the event is then ignored.
            if (Drop(drop->mimeData(), it->second))
                drop->acceptProposedAction();
            else
                drop->ignore();
            return true;
        }
        default:
            return QWidget::eventFilter(watched, event);
    }
}

// ---- status bar ----

QString CCatalogPanel::StatusText() const {
    // Example: a modified catalog at /x/cat.xml, with 12 graphs and 3 rule sets in the tree, reads
    // "cat.xml* · 12 graphs · 3 rule sets".
    const catalog::Catalog& catalog = m_app.Catalog();
    QString text = catalog.CatalogPath().empty()
                       ? QStringLiteral("no catalog file")
                       : QFileInfo(FromUtf8(catalog.CatalogPath())).fileName();
    if (catalog.IsCatalogModified())
        text += QLatin1Char('*');
    const document::StoreSession& session = m_app.Session();
    if (!session.HasStore())
        return text + QStringLiteral(" · not connected");
    // The counts come from the tree's lists, so they show what the last refresh loaded.
    const auto count = [](const rdf::CDOMRDFgraph& list) {
        return static_cast<qulonglong>(list.items.size());
    };
    return text + QStringLiteral(" · %1 graphs · %2 rule sets")
                      .arg(count(m_tree->GraphList()))
                      .arg(count(m_tree->RuleList()));
}

void CCatalogPanel::UpdateStatus() {
    CMainFrame* frame = m_app.MainFrame();
    // Without a main frame or its catalog element there is nothing to update.
    if (!frame || !frame->CatalogElement())
        return;
    QLabel* element = frame->CatalogElement();
    const QString text = StatusText();
    // The 500 ms timer calls this method; the label is rewritten only when its text changed.
    if (element->text() != text)
        element->setText(text);
    QString tip = QStringLiteral("catalog: %1").arg(FromUtf8(m_app.Catalog().CatalogPath()));
    // The store line is added only for a non-empty URL, and its password is stripped before it is
    // shown.
    if (const std::string& store = m_app.Session().StoreUrl(); !store.empty())
        tip += QStringLiteral("\nstore: %1").arg(FromUtf8(store::StripUrlPassword(store)));
    element->setToolTip(tip);
}

}  // namespace ui
