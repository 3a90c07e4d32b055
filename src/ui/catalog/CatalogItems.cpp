/*
 * Implements the catalog's widget-free rules. Each function switches on a command id or an item
 * kind, and any value it does not list falls to a default: empty text, disabled, no menu, no
 * action or no drop. Adding a kind or a command therefore means checking every switch here. The
 * enabled test combines HasItemData with Below to tell the user's catalog entries apart from the
 * store's graphs and rule sets.
 */
#include "ui/catalog/CatalogItems.h"

namespace ui {

using K = CatalogItemKind;

bool CatalogItemInfo::HasItemData() const {
    // Folders, roots and styles carry none; for example, a style can be double-clicked to apply
    // but cannot be dragged.
    return kind == K::Graph || kind == K::RuleSet || kind == K::FullSparql || kind == K::Request;
}

std::string_view CatalogCommandText(int id) {
    switch (id) {
        case catalogcmd::NewSparql:
            return "New Sparql (Full)";
        case catalogcmd::Edit:
            return "Edit";
        case catalogcmd::Delete:
            return "Delete";
        case catalogcmd::LoadGraph:
            return "Load Graph";
        case catalogcmd::ShowRules:
            return "Show Rules";
        case catalogcmd::NewSparqlWizard:
            return "New Sparql (wizard)";
        case catalogcmd::DisplayRequest:
            return "Display request";
        case catalogcmd::Refresh:
            return "Refresh";
        case catalogcmd::ClassOverview:
            return "Class Overview";
    }
    return "";
}

std::string_view CatalogCommandToolTip(int id) {
    switch (id) {
        case catalogcmd::NewSparql:
            return "New SPARQL request, written in full";
        case catalogcmd::Edit:
            return "Edit the selected SPARQL request";
        case catalogcmd::Delete:
            return "Delete the selected request from the catalog";
        case catalogcmd::LoadGraph:
            return "Open the selected graph in a new window";
        case catalogcmd::ShowRules:
            return "Show the text of the selected rule set";
        case catalogcmd::Refresh:
            return "Read the store's graphs and rule sets again (F5)";
        case catalogcmd::ClassOverview:
            return "Draw the classes of the selected graph and how they link, counted by the "
                   "store without downloading the graph";
    }
    // Commands without a tool-tip of their own, such as the wizard and Display request, reuse
    // their menu text; unknown ids get "".
    return CatalogCommandText(id);
}

bool CatalogCommandEnabled(int id, const std::optional<CatalogItemInfo>& selected) {
    switch (id) {
        case catalogcmd::NewSparql:
        case catalogcmd::Refresh:
            return true;
        case catalogcmd::Edit:
        case catalogcmd::Delete:
            // Graphs and rule sets also carry item data, so the Below tests limit Edit and Delete
            // to SPARQL and request entries. For example, a request under REQUESTS has item data
            // and is below neither GRAPHS nor RULES, so both commands are enabled.
            return selected && selected->HasItemData() && !selected->Below(CatalogRoot::Graphs) &&
                   !selected->Below(CatalogRoot::Rules);
        case catalogcmd::LoadGraph:
        case catalogcmd::ClassOverview:
            // Any item below GRAPHS counts, folders included, since there is no HasItemData test;
            // the GRAPHS root itself is excluded because Below is false for roots.
            return selected && selected->Below(CatalogRoot::Graphs);
        case catalogcmd::ShowRules:
            return selected && selected->HasItemData() && selected->Below(CatalogRoot::Rules);
    }
    return false;
}

std::vector<int> CatalogContextMenu(const CatalogItemInfo& item) {
    using namespace catalogcmd;
    // Only the SPARQL root needs a check before the switch; every other root falls to the default
    // and gets no menu.
    if (item.kind == K::Root && item.root == CatalogRoot::Sparql)
        return {NewSparql};
    switch (item.kind) {
        case K::Graph:
            return {LoadGraph, ClassOverview};
        case K::RuleSet:
            return {ShowRules};
        case K::FullSparql:
            return {Edit, Delete};
        case K::Request:
            // The separator keeps Display request apart from Edit and Delete.
            return {Edit, Delete, Separator, DisplayRequest};
        default:
            return {};
    }
}

DoubleClickAction DoubleClickActionFor(const CatalogItemInfo& item) {
    switch (item.kind) {
        case K::Graph:
            return DoubleClickAction::AddFromGraph;
        case K::RuleSet:
            return DoubleClickAction::ShowRules;
        case K::FullSparql:
            return DoubleClickAction::ShowEntry;
        case K::Request:
            return DoubleClickAction::LoadRequest;
        case K::Style:
            return DoubleClickAction::ApplyStyle;
        default:
            return DoubleClickAction::None;
    }
}

bool CanDrag(CatalogItemKind kind) {
    // The root passed here does not matter, because HasItemData reads only the kind.
    return CatalogItemInfo{kind, CatalogRoot::Graphs}.HasItemData();
}

bool DropAccepted(CatalogItemKind dragged, DropTarget target) {
    switch (dragged) {
        case K::Graph:
        case K::RuleSet:
            return target == DropTarget::FromList;
        case K::FullSparql:
            return target == DropTarget::RequestName || target == DropTarget::RequestText;
        case K::Request:
            // A catalog request is accepted on every real target, FrameClient included, and never
            // on None.
            return target != DropTarget::None;
        default:
            return false;
    }
}

}  // namespace ui
