#pragma once
// The catalog pane's content: a toolbar with the panel's commands, a filter
// box and the catalog tree. It fills the tree from the store's lists (asked
// of the store session) and from the catalog, runs the panel's commands (New,
// Edit, Delete, Load Graph, Show Rules, Refresh), hands graphs and entries to the request pane by
// double click or drag and drop, and keeps the status bar's catalog element current.
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ui/catalog/CatalogItems.h"

class QAction;
class QLineEdit;
class QMenu;
class QMimeData;
class QToolBar;
class QTreeWidgetItem;

namespace catalog {
class CSparqlStruct;
}

namespace rdf {
class CDOMRDFgraph;
}

namespace document {
struct StoreLists;
}

namespace ui {

class CCatalogTreeCtrl;
class COrbApp;
class EntryEditor;
class RequestTarget;

class CCatalogPanel : public QWidget {
    Q_OBJECT
public:
    CCatalogPanel(COrbApp& app, QWidget* parent = nullptr);
    ~CCatalogPanel() override;

    CCatalogTreeCtrl& Tree() const { return *m_tree; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QLineEdit* FilterBox() const { return m_filter; }
    QAction* Action(int id) const;

    // Where double clicks and drops hand graphs and entries (the request pane),
    // and the SPARQL editor New and Edit open. Either may be null.
    void SetRequestTarget(RequestTarget* target) { m_requestTarget = target; }
    void SetEntryEditor(EntryEditor* editor);

    // Reads the store's graph list, then its rule list, on a worker (the window
    // keeps painting and offers Cancel) and fills GRAPHS and RULES. A failed
    // graph list empties GRAPHS and asks for no rules; a failed rule list
    // empties RULES; a cancelled refresh leaves both as they were.
    // `newStore`: the URL was just entered with Connect; a TarnDB store URL
    // whose graph list fails with 400 or 404 but that answers a SPARQL ASK is
    // offered the switch to the SPARQL 1.1 endpoint kind.
    void RefreshStoreLists(bool newStore = false);
    // Load Graph: the size check ("tripleCount not found"; above the limit the
    // warning with "Open anyway"), then the graph's window.
    void LoadStoreGraph(const std::string& graphName);
    // Show Rules: fetches the rule set and shows it in the rules dialog.
    void ShowRules(const std::string& ruleName);
    // SPARQL, REQUESTS and STYLES again from the catalog.
    void RefillCatalogFolders();
    void RefillStyleFolder();

    // Runs a panel command as its button would: only when enabled.
    bool RunCommand(int id);
    // The commands' enabled states for the selected item.
    void UpdateCommandStates();
    // The double click on an item.
    void DoubleClick(QTreeWidgetItem* item);
    // Selects the item and pops its context menu up at `globalPos`; null when
    // the item gets no menu. The menu deletes itself when closed.
    QMenu* ShowContextMenu(QTreeWidgetItem* item, const QPoint& globalPos);

    // Drag and drop. A widget registered as a target accepts the drops valid
    // for its kind of target; the main window is the FrameClient target.
    void RegisterDropTarget(QWidget* widget, DropTarget target);
    // Begins a drag of `item` (without running the platform's drag loop).
    QMimeData* BeginDrag(QTreeWidgetItem* item);
    bool CanDrop(const QMimeData* data, DropTarget target) const;
    // Drops the dragged item on a target; false when not valid there.
    bool Drop(const QMimeData* data, DropTarget target);
    void EndDrag();

    // The status bar's catalog element text: the catalog file ("*" when
    // modified) and how many graphs and rule sets the store lists.
    QString StatusText() const;
    void UpdateStatus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the store session's answers do to the pane.
    void ShowStoreLists(document::StoreLists& lists);
    void OfferEndpointSwitch(const QString& store);
    void ShowRulesDialog(const QString& ruleName, const QString& text);

    void MakeActions();
    bool TakeRefreshKey(QEvent* event);
    // Leaves the part of the pane under the floating mini-map empty.
    void KeepClearOfMiniMap();
    void OnNewEntry();
    void OnEditEntry();
    void OnDeleteEntry();
    void OnLoadGraph();
    void OnClassOverview();
    void OnShowRules();
    void OnRefresh();
    void StartPlatformDrag(QTreeWidgetItem* item);
    void HandToRequestPane(QTreeWidgetItem* item);

    COrbApp& m_app;
    CCatalogTreeCtrl* m_tree = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLineEdit* m_filter = nullptr;
    std::map<int, QAction*> m_actions;
    RequestTarget* m_requestTarget = nullptr;
    EntryEditor* m_entryEditor = nullptr;
    std::map<QObject*, DropTarget> m_dropTargets;
    // The drag in course: the item, and its entry (null for a name drag).
    QTreeWidgetItem* m_draggedItem = nullptr;
    catalog::CSparqlStruct* m_draggedEntry = nullptr;
    std::string m_draggedName;
};

}  // namespace ui
