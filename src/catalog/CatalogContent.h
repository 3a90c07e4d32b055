#pragma once
// What a catalog file holds: the entries, the global namespaces and the named
// drawing styles.
#include <memory>
#include <vector>

#include "catalog/CSparqlStruct.h"
#include "rdf/PrefixTable.h"
#include "style/DrawStyle.h"

namespace catalog {

// Owned entries in reading and adding order. Panes hold plain pointers into
// it, so an entry lives until it is removed from the list.
using CatalogRequests = std::vector<std::unique_ptr<CSparqlStruct>>;

struct CatalogContent {
    CatalogRequests g_catalogRequests;
    rdf::PrefixTable g_globalPrefixes;  // namespace URI -> prefix
    // The namespace URIs in the order the catalog file declared them (repeats
    // included), so a written file keeps the reader's order; the others follow
    // in URI order.
    std::vector<std::string> m_prefixOrder;
    style::DrawStyleMap g_drawStyles;  // by name, byte order
};

}  // namespace catalog
