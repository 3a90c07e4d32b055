#pragma once
// The catalog tree: five roots (GRAPHS, SPARQL, REQUESTS, STYLES, RULES), the
// store's graphs and rule sets in folders made from their names, the
// catalog's entries (full SPARQL entries, requests by category) and styles.
// The tree owns the two list stores its graph and rule set items point into,
// and replaces a store only together with those items.
#include <QTreeWidget>
#include <memory>
#include <optional>
#include <string>

#include "catalog/CatalogContent.h"
#include "rdf/CDOMRDFgraph.h"
#include "ui/catalog/CatalogItems.h"

class QMimeData;

namespace ui {

class CCatalogTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CCatalogTreeCtrl(QWidget* parent = nullptr);

    // The MIME type of a drag started in the tree (the dragged kind as text).
    static constexpr const char* kMimeType = "application/x-orb-catalog-item";

    QTreeWidgetItem* Root(CatalogRoot root) const;
    // What an item is; nothing for null.
    std::optional<CatalogItemInfo> InfoOf(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* SelectedItem() const;
    std::optional<CatalogItemInfo> SelectedInfo() const { return InfoOf(SelectedItem()); }
    // The graph or rule set name of a graph or rule set item, else empty.
    std::string NameOf(const QTreeWidgetItem* item) const;
    // The entry of an entry item, else null.
    catalog::CSparqlStruct* EntryOf(const QTreeWidgetItem* item) const;

    const rdf::CDOMRDFgraph& GraphList() const { return *m_graphList; }
    const rdf::CDOMRDFgraph& RuleList() const { return *m_ruleList; }
    // Empties the GRAPHS or RULES folder and its store.
    void ClearStoreFolder(CatalogRoot root);
    // The folder's items go, then the store is replaced by `list` and the
    // folder filled from it.
    void SetStoreList(CatalogRoot root, std::unique_ptr<rdf::CDOMRDFgraph> list);
    // Fills GRAPHS or RULES from its store (the folder must be empty).
    void FillStoreFolder(CatalogRoot root);

    // The SPARQL, REQUESTS and STYLES folders again from the catalog.
    void RefillCatalogFolders(const catalog::CatalogContent& content);
    void RefillStyleFolder(const style::DrawStyleMap& styles);
    // A new full SPARQL entry's item, appended under SPARQL.
    QTreeWidgetItem* AppendFullSparql(catalog::CSparqlStruct* entry);
    // Removes an entry's item (and a category folder left empty).
    void RemoveEntryItem(QTreeWidgetItem* item);
    // The item of an entry, or null.
    QTreeWidgetItem* ItemOfEntry(const catalog::CSparqlStruct* entry) const;

    // The tip shown over an item: empty for items without item data.
    QString ToolTipFor(const QTreeWidgetItem* item) const;
    // The RULES root's tool-tip (empty: none), for a store without rule sets.
    void SetRulesRootToolTip(const QString& tip) { m_rulesRootTip = tip; }

    // Shows only the graphs and rule sets whose name holds `text` (any case),
    // with their folders; an empty text shows all.
    void SetFilter(const QString& text);
    const QString& Filter() const { return m_filter; }

    // The data of a drag of `item`; null for items that cannot be dragged.
    QMimeData* DragData(const QTreeWidgetItem* item) const;
    // The kind carried by a drag's data, if it came from a catalog tree.
    static std::optional<CatalogItemKind> DraggedKind(const QMimeData* data);

signals:
    // The user began to drag an item that can be dragged.
    void DragRequested(QTreeWidgetItem* item);

protected:
    bool viewportEvent(QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    QTreeWidgetItem* NewItem(CatalogItemKind kind, CatalogRoot root, const QString& text,
                             int image);
    void DeleteChildren(QTreeWidgetItem* item);
    void ApplyFilter(QTreeWidgetItem* root);

    std::unique_ptr<rdf::CDOMRDFgraph> m_graphList;
    std::unique_ptr<rdf::CDOMRDFgraph> m_ruleList;
    QTreeWidgetItem* m_roots[5] = {};
    QString m_filter;
    QString m_rulesRootTip;
};

}  // namespace ui
