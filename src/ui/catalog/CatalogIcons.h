#pragma once
// The pictures of the catalog tree and its toolbar, drawn at start.
#include <QIcon>

namespace ui {

// The tree's images: 0 folder, 1 graph, 2 catalog request, 3 full SPARQL
// entry, 4 style, 5 rule set.
QIcon CatalogItemIcon(int image);

// The toolbar's and context menu's pictures by command id; null when none.
QIcon CatalogCommandIcon(int id);

}  // namespace ui
