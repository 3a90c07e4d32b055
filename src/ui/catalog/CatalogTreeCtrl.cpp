/*
 * Builds and keeps the catalog tree: five fixed roots made once in the constructor, GRAPHS and
 * RULES filled from two owned list stores through the folder layout of StoreFolders, and SPARQL,
 * REQUESTS and STYLES refilled from the catalog content. Every item carries its kind and root in
 * custom data roles. Graph and rule set items also carry their full name, and entry items carry
 * their entry's address; the accessors read these back. Tool-tips are built on hover from the
 * stores or entries. A name filter hides graphs and rule sets that do not match. A drag is not
 * started here but reported through DragRequested, and its MIME payload holds the item's kind.
 */
#include "ui/catalog/CatalogTreeCtrl.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QMimeData>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <functional>
#include <map>

#include "ui/catalog/CatalogIcons.h"
#include "ui/catalog/CatalogToolTips.h"
#include "ui/catalog/StoreFolders.h"

namespace ui {

namespace {

// Custom roles on column 0. Every item stores its kind and root. Only graph and rule set items
// made by FillStoreFolder store a name, and only request and full SPARQL items store an entry
// address, so other items read back as empty or null.
constexpr int kKindRole = Qt::UserRole;
constexpr int kRootRole = Qt::UserRole + 1;
constexpr int kNameRole = Qt::UserRole + 2;   // graph or rule set name, UTF-8 bytes
constexpr int kEntryRole = Qt::UserRole + 3;  // CSparqlStruct*

// A store folder with at most this many items opens all its folders.
constexpr size_t kExpandAllLimit = 100;

// Indexes into ItemIcon's table, in the order its icons are built; a new image needs both a
// constant here and an entry there.
constexpr int kFolderImage = 0;
constexpr int kGraphImage = 1;
constexpr int kRequestImage = 2;
constexpr int kSparqlImage = 3;
constexpr int kStyleImage = 4;
constexpr int kRuleImage = 5;

// Passes the size explicitly, so zero bytes inside the name are kept and no terminator is needed.
QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The six icons are built on the first call and shared after that; `image` must be one of the six
// k...Image values, since the array is indexed directly.
const QIcon& ItemIcon(int image) {
    static const QIcon icons[] = {CatalogItemIcon(0), CatalogItemIcon(1), CatalogItemIcon(2),
                                  CatalogItemIcon(3), CatalogItemIcon(4), CatalogItemIcon(5)};
    return icons[image];
}

// Folder texts are long prefixes that differ at their end: they lose their
// start when the pane is narrow; other texts lose their end.
class ElidingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base fills the option first; then the elide mode is chosen from the kind stored in
    // kKindRole, so the eliding follows the item and not its column.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto kind = static_cast<CatalogItemKind>(index.data(kKindRole).toInt());
        option->textElideMode =
            kind == CatalogItemKind::GraphFolder || kind == CatalogItemKind::RuleFolder
                ? Qt::ElideLeft
                : Qt::ElideRight;
    }
};

}  // namespace

// Both stores start empty rather than null, so GraphList, RuleList and the tool-tip lookups always
// have a store to dereference.
CCatalogTreeCtrl::CCatalogTreeCtrl(QWidget* parent)
    : QTreeWidget(parent),
      m_graphList(std::make_unique<rdf::CDOMRDFgraph>()),
      m_ruleList(std::make_unique<rdf::CDOMRDFgraph>()) {
    setObjectName(QStringLiteral("catalogTree"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(false);
    setDragDropMode(QAbstractItemView::DragOnly);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Texts fit the pane's width, shortened where they must be (tool-tips
    // give graphs, rule sets and entries whole).
    header()->setStretchLastSection(true);
    // With no horizontal scrolling and a stretched single column, over-long texts are elided by
    // the delegate instead of widening the view.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The delegate is parented to the tree and is deleted with it.
    setItemDelegate(new ElidingDelegate(this));

    struct RootInfo {
        CatalogRoot root;
        const char* text;
        int image;
    };
    // Made in this order; the enum's order is the same.
    const RootInfo roots[] = {{CatalogRoot::Graphs, "GRAPHS", kGraphImage},
                              {CatalogRoot::Sparql, "SPARQL", kSparqlImage},
                              {CatalogRoot::Requests, "REQUESTS", kRequestImage},
                              {CatalogRoot::Styles, "STYLES", kStyleImage},
                              {CatalogRoot::Rules, "RULES", kRuleImage}};
    // m_roots is indexed by the enum's value, so Root(CatalogRoot::Rules) finds the fifth item
    // made here.
    for (const RootInfo& root : roots) {
        QTreeWidgetItem* item =
            NewItem(CatalogItemKind::Root, root.root, QString::fromLatin1(root.text), root.image);
        addTopLevelItem(item);
        m_roots[static_cast<int>(root.root)] = item;
    }
}

// Items come back without a parent; the caller adds them. Kinds that CanDrag rejects lose
// ItemIsDragEnabled, so the view never begins a drag on them.
QTreeWidgetItem* CCatalogTreeCtrl::NewItem(CatalogItemKind kind, CatalogRoot root,
                                           const QString& text, int image) {
    auto* item = new QTreeWidgetItem(QStringList(text));
    item->setData(0, kKindRole, static_cast<int>(kind));
    item->setData(0, kRootRole, static_cast<int>(root));
    item->setIcon(0, ItemIcon(image));
    if (!CanDrag(kind))
        item->setFlags(item->flags() & ~Qt::ItemIsDragEnabled);
    return item;
}

// Valid only for the five enum values; the index is not checked.
QTreeWidgetItem* CCatalogTreeCtrl::Root(CatalogRoot root) const {
    return m_roots[static_cast<int>(root)];
}

// The result is present for every non-null item, so callers holding a real item dereference it
// directly.
std::optional<CatalogItemInfo> CCatalogTreeCtrl::InfoOf(const QTreeWidgetItem* item) const {
    if (!item)
        return std::nullopt;
    return CatalogItemInfo{static_cast<CatalogItemKind>(item->data(0, kKindRole).toInt()),
                           static_cast<CatalogRoot>(item->data(0, kRootRole).toInt())};
}

// With single selection there is at most one selected item.
QTreeWidgetItem* CCatalogTreeCtrl::SelectedItem() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// The bytes stored by FillStoreFolder, i.e. the whole store name and not the shortened text shown.
// Items without the role give an invalid variant and so an empty string.
std::string CCatalogTreeCtrl::NameOf(const QTreeWidgetItem* item) const {
    if (!item)
        return {};
    return item->data(0, kNameRole).toByteArray().toStdString();
}

// The address is stored as quintptr; items without the role read back 0, which gives null. The
// tree does not own entries: the pointer stays usable only while the catalog content still holds
// that entry.
catalog::CSparqlStruct* CCatalogTreeCtrl::EntryOf(const QTreeWidgetItem* item) const {
    if (!item)
        return nullptr;
    return reinterpret_cast<catalog::CSparqlStruct*>(item->data(0, kEntryRole).value<quintptr>());
}

// takeChildren detaches every child first, so deleting them does not touch the parent's child list
// while it is being iterated; grandchildren go with their parents.
void CCatalogTreeCtrl::DeleteChildren(QTreeWidgetItem* item) {
    qDeleteAll(item->takeChildren());
}

// Graphs selects the graph store; any other root selects the rule store. The items go before the
// store is replaced.
void CCatalogTreeCtrl::ClearStoreFolder(CatalogRoot root) {
    DeleteChildren(Root(root));
    auto& list = root == CatalogRoot::Graphs ? m_graphList : m_ruleList;
    list = std::make_unique<rdf::CDOMRDFgraph>();
}

// A null list is replaced by an empty store, so the later dereferences stay valid.
void CCatalogTreeCtrl::SetStoreList(CatalogRoot root, std::unique_ptr<rdf::CDOMRDFgraph> list) {
    DeleteChildren(Root(root));
    auto& owned = root == CatalogRoot::Graphs ? m_graphList : m_ruleList;
    owned = list ? std::move(list) : std::make_unique<rdf::CDOMRDFgraph>();
    FillStoreFolder(root);
}

void CCatalogTreeCtrl::FillStoreFolder(CatalogRoot root) {
    const bool graphs = root == CatalogRoot::Graphs;
    const rdf::CDOMRDFgraph& list = graphs ? *m_graphList : *m_ruleList;
    const StoreFolderLayout layout = graphs ? LayOutGraphFolders(GroupStoreSubjects(list))
                                            : LayOutRuleFolders(GroupStoreSubjects(list));
    const CatalogItemKind folderKind =
        graphs ? CatalogItemKind::GraphFolder : CatalogItemKind::RuleFolder;
    const CatalogItemKind memberKind = graphs ? CatalogItemKind::Graph : CatalogItemKind::RuleSet;
    const int memberImage = graphs ? kGraphImage : kRuleImage;

    // Items of every folder first, then each folder's children added at once.
    std::vector<QTreeWidgetItem*> folderItems(layout.folders.size());
    // Both layout functions push folders[0] first, so index 0 always exists and maps to the
    // existing root instead of a new item.
    folderItems[0] = Root(root);
    // Every folder item is made before any linking, so each folder's mixed list of subfolders and
    // members can be built in layout order and added with one addChildren call.
    for (size_t i = 1; i < layout.folders.size(); ++i)
        folderItems[i] = NewItem(folderKind, root, FromUtf8(layout.folders[i].text), kFolderImage);
    for (size_t i = 0; i < layout.folders.size(); ++i) {
        QList<QTreeWidgetItem*> children;
        children.reserve(static_cast<qsizetype>(layout.folders[i].children.size()));
        for (const StoreFolderLayout::Child& child : layout.folders[i].children) {
            if (child.folder) {
                children.append(folderItems[child.index]);
                continue;
            }
            const StoreMember& member = layout.members[child.index];
            QTreeWidgetItem* item = NewItem(memberKind, root, FromUtf8(member.text), memberImage);
            // The full name is kept as bytes; NameOf, the filter and the tool-tips all use it.
            item->setData(0, kNameRole, QByteArray::fromStdString(*member.subject));
            children.append(item);
        }
        folderItems[i]->addChildren(children);
    }
    // The root always opens. Subfolders open only when the whole store has at most 100 members:
    // 100 graphs open every folder, while 101 leave them all closed.
    Root(root)->setExpanded(true);
    if (layout.members.size() <= kExpandAllLimit) {
        for (size_t i = 1; i < folderItems.size(); ++i)
            folderItems[i]->setExpanded(true);
    }
    // A filter set before the refill is applied at once, so new items do not show past it.
    if (!m_filter.isEmpty())
        ApplyFilter(Root(root));
}

// SPARQL and REQUESTS are emptied and rebuilt in content order. Full SPARQL entries go straight
// under SPARQL. Requests go into one folder per category text, and a folder is made and appended
// at the first request of its category. Entries of any other kind get no item. STYLES is refilled
// too.
void CCatalogTreeCtrl::RefillCatalogFolders(const catalog::CatalogContent& content) {
    DeleteChildren(Root(CatalogRoot::Sparql));
    DeleteChildren(Root(CatalogRoot::Requests));
    std::map<std::string, QTreeWidgetItem*> categories;
    for (const auto& owned : content.g_catalogRequests) {
        catalog::CSparqlStruct* entry = owned.get();
        if (entry->kind == catalog::kFullSparqlKind) {
            AppendFullSparql(entry);
            continue;
        }
        if (entry->kind != catalog::kRequestKind)
            continue;
        // The cast relies on kRequestKind marking a CSparqlRequest object.
        const std::string& category = static_cast<catalog::CSparqlRequest*>(entry)->category;
        // operator[] inserts a null pointer for a new category, so each distinct category text
        // gets exactly one folder, an empty text included.
        QTreeWidgetItem*& folder = categories[category];
        if (!folder) {
            folder = NewItem(CatalogItemKind::CategoryFolder, CatalogRoot::Requests,
                             FromUtf8(category), kFolderImage);
            Root(CatalogRoot::Requests)->addChild(folder);
        }
        QTreeWidgetItem* item = NewItem(CatalogItemKind::Request, CatalogRoot::Requests,
                                        FromUtf8(entry->name), kRequestImage);
        // Only the address is stored; the item does not keep the entry alive.
        item->setData(0, kEntryRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry)));
        folder->addChild(item);
    }
    RefillStyleFolder(content.g_drawStyles);
    Root(CatalogRoot::Sparql)->setExpanded(true);
    Root(CatalogRoot::Requests)->setExpanded(true);
    for (auto& [category, folder] : categories)
        folder->setExpanded(true);
}

// One item per map key, in the map's iteration order. Style items carry only kind and root, so
// EntryOf gives null for them.
void CCatalogTreeCtrl::RefillStyleFolder(const style::DrawStyleMap& styles) {
    QTreeWidgetItem* root = Root(CatalogRoot::Styles);
    DeleteChildren(root);
    for (const auto& [name, style] : styles)
        root->addChild(
            NewItem(CatalogItemKind::Style, CatalogRoot::Styles, FromUtf8(name), kStyleImage));
    root->setExpanded(true);
}

// The item goes last under SPARQL and is returned to the caller.
QTreeWidgetItem* CCatalogTreeCtrl::AppendFullSparql(catalog::CSparqlStruct* entry) {
    QTreeWidgetItem* item = NewItem(CatalogItemKind::FullSparql, CatalogRoot::Sparql,
                                    FromUtf8(entry->name), kSparqlImage);
    item->setData(0, kEntryRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry)));
    Root(CatalogRoot::Sparql)->addChild(item);
    return item;
}

// `item` must be non-null. Its parent is read before the delete, since deleting an item detaches
// it. Only a category folder left without children is removed; the SPARQL and REQUESTS roots stay.
void CCatalogTreeCtrl::RemoveEntryItem(QTreeWidgetItem* item) {
    QTreeWidgetItem* parent = item->parent();
    delete item;
    if (parent && InfoOf(parent)->kind == CatalogItemKind::CategoryFolder &&
        parent->childCount() == 0)
        delete parent;
}

// The iterator walks pre-order past the start root into later top-level items. The walk therefore
// stops at the first item whose root role differs, which for SPARQL is the REQUESTS root. The
// leading ++it skips the root itself.
QTreeWidgetItem* CCatalogTreeCtrl::ItemOfEntry(const catalog::CSparqlStruct* entry) const {
    for (CatalogRoot root : {CatalogRoot::Sparql, CatalogRoot::Requests}) {
        QTreeWidgetItemIterator it(Root(root));
        for (++it; *it && InfoOf(*it)->root == root; ++it) {
            if (EntryOf(*it) == entry)
                return *it;
        }
    }
    return nullptr;
}

// The RULES root is tested first because its tip comes from m_rulesRootTip and not from item data.
// Graphs and rule sets are looked up by full name in their owned store; other kinds use their
// entry if they have one.
QString CCatalogTreeCtrl::ToolTipFor(const QTreeWidgetItem* item) const {
    if (item != nullptr && item == Root(CatalogRoot::Rules))
        return m_rulesRootTip;
    const std::optional<CatalogItemInfo> info = InfoOf(item);
    if (!info || !info->HasItemData())
        return {};
    switch (info->kind) {
        case CatalogItemKind::Graph:
            return FromUtf8(GraphToolTip(*m_graphList, NameOf(item)));
        case CatalogItemKind::RuleSet:
            return FromUtf8(RuleToolTip(*m_ruleList, NameOf(item)));
        default:
            if (const catalog::CSparqlStruct* entry = EntryOf(item))
                return FromUtf8(EntryToolTip(*entry));
            return {};
    }
}

// Tool-tip events are answered here and consumed, so the base view's per-item tool-tip role is
// never used. An empty tip hides any tip already shown.
bool CCatalogTreeCtrl::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = ToolTipFor(itemAt(help->pos()));
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

// The text is trimmed, so "  abc " filters by "abc" and text of only spaces clears the filter.
// Only GRAPHS and RULES are filtered.
void CCatalogTreeCtrl::SetFilter(const QString& text) {
    m_filter = text.trimmed();
    ApplyFilter(Root(CatalogRoot::Graphs));
    ApplyFilter(Root(CatalogRoot::Rules));
}

// Hides the graphs or rule sets that do not match and the folders left with
// nothing shown; while filtering every folder is open.
void CCatalogTreeCtrl::ApplyFilter(QTreeWidgetItem* root) {
    std::function<bool(QTreeWidgetItem*)> visit = [&](QTreeWidgetItem* item) {
        bool shown = false;
        for (int i = 0; i < item->childCount(); ++i) {
            QTreeWidgetItem* child = item->child(i);
            const CatalogItemKind kind = InfoOf(child)->kind;
            bool childShown;
            if (kind == CatalogItemKind::Graph || kind == CatalogItemKind::RuleSet) {
                childShown =
                    m_filter.isEmpty() || QString::fromUtf8(child->data(0, kNameRole).toByteArray())
                                              .contains(m_filter, Qt::CaseInsensitive);
            } else {
                // A folder is hidden when nothing below it is shown, whatever the filter,
                // including a folder with no children.
                childShown = visit(child);
                // Folders are opened only while filtering. Clearing the filter shows everything
                // again but leaves folders as they were last opened.
                if (!m_filter.isEmpty() && childShown)
                    child->setExpanded(true);
            }
            child->setHidden(!childShown);
            shown = shown || childShown;
        }
        return shown;
    };
    visit(root);
    if (!m_filter.isEmpty())
        root->setExpanded(true);
}

// The payload is the kind's value as decimal text: kind value 3 becomes "3". The caller owns the
// returned object.
QMimeData* CCatalogTreeCtrl::DragData(const QTreeWidgetItem* item) const {
    const std::optional<CatalogItemInfo> info = InfoOf(item);
    if (!info || !CanDrag(info->kind))
        return nullptr;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType), QByteArray::number(static_cast<int>(info->kind)));
    return data;
}

// Undoes DragData. It gives nothing for missing data, a missing format, text that is not a number,
// or a kind CanDrag refuses.
std::optional<CatalogItemKind> CCatalogTreeCtrl::DraggedKind(const QMimeData* data) {
    if (!data || !data->hasFormat(QString::fromLatin1(kMimeType)))
        return std::nullopt;
    bool ok = false;
    const int kind = data->data(QString::fromLatin1(kMimeType)).toInt(&ok);
    if (!ok || !CanDrag(static_cast<CatalogItemKind>(kind)))
        return std::nullopt;
    return static_cast<CatalogItemKind>(kind);
}

// The view's own drag is never started; the current item is reported instead, and the supported
// actions are ignored.
void CCatalogTreeCtrl::startDrag(Qt::DropActions) {
    QTreeWidgetItem* item = currentItem();
    const std::optional<CatalogItemInfo> info = InfoOf(item);
    if (info && CanDrag(info->kind))
        emit DragRequested(item);
}

}  // namespace ui
