#pragma once
// What the catalog tree's items are and the rules that depend only on that:
// which panel command is enabled for the selected item, which context menu an
// item gets, what a double click does and which drops are valid. No widgets
// here, so the rules are tested without a window.
#include <optional>
#include <string_view>
#include <vector>

namespace ui {

// The five roots, created in this order: GRAPHS, SPARQL, REQUESTS, STYLES, RULES.
enum class CatalogRoot { Graphs, Sparql, Requests, Styles, Rules };

enum class CatalogItemKind {
    Root,
    GraphFolder,
    Graph,
    RuleFolder,
    RuleSet,
    FullSparql,      // a kind 1 entry
    CategoryFolder,  // a category of the REQUESTS root
    Request,         // a kind 3 entry
    Style,
};

struct CatalogItemInfo {
    CatalogItemKind kind;
    CatalogRoot root;  // the root the item is, or the root it is below

    // Graphs, rule sets and entries carry item data (a name or an entry);
    // roots, folders and styles carry none.
    bool HasItemData() const;
    // Below a root: that root is among the item's ancestors (a root is below none).
    bool Below(CatalogRoot r) const { return kind != CatalogItemKind::Root && root == r; }
};

// The panel's commands: its toolbar and its context menu.
namespace catalogcmd {
inline constexpr int NewSparql = 328;
inline constexpr int Edit = 32773;
inline constexpr int Delete = 32777;
inline constexpr int LoadGraph = 32781;
inline constexpr int ShowRules = 32799;
inline constexpr int NewSparqlWizard = 314;  // shown, never enabled
inline constexpr int DisplayRequest = 192;   // shown, never enabled
inline constexpr int Refresh = 32800;        // reads the store's lists again (F5)
inline constexpr int ClassOverview = 32850;  // the selected graph's classes, counted by the store
inline constexpr int Separator = 0;          // in menus
}  // namespace catalogcmd

// The command's menu and button text ("Load Graph", ...), and its tool-tip.
std::string_view CatalogCommandText(int id);
std::string_view CatalogCommandToolTip(int id);

// Whether a panel command is enabled with `selected` as the selected item
// (nothing when no item is selected). New and Refresh are always enabled;
// Edit and Delete need an entry; Load Graph anything below GRAPHS; Show Rules
// a rule set; the wizard and Display request never.
bool CatalogCommandEnabled(int id, const std::optional<CatalogItemInfo>& selected);

// The context menu of an item, as command ids with Separator between groups;
// empty for no menu. The SPARQL root gets New; graphs Load Graph; rule sets
// Show Rules; entries Edit and Delete, a catalog request also Display request;
// roots, folders and styles nothing.
std::vector<int> CatalogContextMenu(const CatalogItemInfo& item);

enum class DoubleClickAction {
    None,          // folders and roots: the tree opens or closes them
    AddFromGraph,  // a graph: to the request pane's FROM list
    ShowRules,     // a rule set: the rules dialog
    ShowEntry,     // a full SPARQL entry: shown in the request pane
    LoadRequest,   // a catalog request: shown with its graphs
    ApplyStyle,    // a style: applied to the active graph window
};
DoubleClickAction DoubleClickActionFor(const CatalogItemInfo& item);

// Where a dragged item may be dropped.
enum class DropTarget {
    None,
    FromList,     // the request pane's graph list
    RequestName,  // the request pane's request-name box
    RequestText,  // the request pane's request-text box
    FrameClient,  // anywhere else inside the main window
};

// Whether an item can be dragged at all (it needs item data).
bool CanDrag(CatalogItemKind kind);
// A graph or rule set name goes on the FROM list; a full SPARQL entry on the
// request's name or text; a catalog request anywhere in the main window
// (the request pane lies inside it too).
bool DropAccepted(CatalogItemKind dragged, DropTarget target);

}  // namespace ui
