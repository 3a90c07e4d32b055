/*
 * Loads class overviews either from a store request URL or by counting a graph loaded through the
 * wrapped loader. The store form is tried first, then the URL ending in kLoadedOverviewMark. Each
 * successful load stores its overview under its URL, behind the mutex, for Decorate and
 * OverviewOf, so Decorate finds an overview only after a successful Load of the same URL.
 */
#include "document/ClassOverviewLoader.h"

#include "document/ClassOverviewDrawing.h"
#include "store/ClassOverviewRequest.h"

namespace document {
namespace {

std::optional<std::string> GraphOfLoadedOverview(const std::string& url) {
    // The mark alone is not a graph URL: "x#orb-class-overview" gives "x", but the bare mark gives
    // nothing.
    if (!url.ends_with(kLoadedOverviewMark) || url.size() == kLoadedOverviewMark.size())
        return std::nullopt;
    return url.substr(0, url.size() - kLoadedOverviewMark.size());
}

}  // namespace

std::string StoreOverviewUrl(const store::StoreAddress& address, const std::string& graph) {
    return store::ClassOverviewUrl(address, graph);
}

std::string LoadedOverviewUrl(const std::string& graphUrl) {
    return graphUrl + std::string(kLoadedOverviewMark);
}

bool IsClassOverviewUrl(const std::string& url) {
    return GraphOfLoadedOverview(url) || store::ClassOverviewOfUrl(url);
}

bool ClassOverviewLoader::Load(const std::string& url, rdf::CDOMRDFgraph& graph,
                               std::string& errorText) {
    auto overview = std::make_shared<store::ClassOverview>();
    if (const auto request = store::ClassOverviewOfUrl(url)) {
        if (!store::FetchClassOverview(m_connection, *request, *overview, errorText))
            return false;
    } else if (const auto graphUrl = GraphOfLoadedOverview(url)) {
        rdf::CDOMRDFgraph loaded;
        loaded.Reset();
        if (!m_graphs.Load(*graphUrl, loaded, errorText))
            return false;
        *overview = store::OverviewOfGraph(loaded);
        // The loaded graph's prefixes are copied before OverviewStatements runs, so only
        // namespaces that graph leaves unnamed get made-up prefixes.
        graph.prefixes = loaded.prefixes;
    } else {
        errorText = "not the URL of a class overview: " + url;
        return false;
    }
    OverviewStatements(*overview, graph);
    // The lock covers only the map write, so fetching and counting for different URLs can run at
    // the same time. A reload replaces the entry, and a failed load leaves the earlier one in
    // place.
    std::lock_guard lock(m_mutex);
    m_overviews[url] = std::move(overview);
    return true;
}

bool ClassOverviewLoader::Decorate(const std::string& url, layout::VisualGraph& graph,
                                   const rdf::PrefixTable& prefixes) {
    // Holding its own shared pointer keeps the overview alive even if a concurrent load of the
    // same URL replaces the map entry.
    const std::shared_ptr<const store::ClassOverview> overview = OverviewOf(url);
    if (!overview)
        return false;
    DecorateOverview(*overview, graph, prefixes);
    return true;
}

std::shared_ptr<const store::ClassOverview> ClassOverviewLoader::OverviewOf(
    const std::string& url) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_overviews.find(url);
    return found == m_overviews.end() ? nullptr : found->second;
}

}  // namespace document
