#pragma once
// The loader of class overview drawings. A store graph's overview is counted
// by the store (one grouped request, the graph never travels); any other
// graph is loaded by the loader it is given and counted in one pass. The
// drawing's URL says which: the store request's own URL, or the graph's URL
// with kLoadedOverviewMark after it.
//
// Loads may run on several threads at once: each URL's overview is kept
// apart for Decorate and for the window's questions afterwards.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "document/GraphLoader.h"
#include "store/ClassOverview.h"
#include "store/StoreConnection.h"
#include "store/StoreExploration.h"

namespace document {

inline constexpr std::string_view kLoadedOverviewMark = "#orb-class-overview";

// The URL of the overview of a store graph (empty: the name cannot be put in
// a request), and of the graph a URL loads.
std::string StoreOverviewUrl(const store::StoreAddress& address, const std::string& graph);
std::string LoadedOverviewUrl(const std::string& graphUrl);

// True for a URL made by one of the two above.
bool IsClassOverviewUrl(const std::string& url);

class ClassOverviewLoader : public GraphLoader {
public:
    // `connection` asks the stores; `graphs` loads the graphs counted here.
    ClassOverviewLoader(store::StoreConnection& connection, GraphLoader& graphs)
        : m_connection(connection), m_graphs(graphs) {}

    bool Load(const std::string& url, rdf::CDOMRDFgraph& graph, std::string& errorText) override;
    bool Decorate(const std::string& url, layout::VisualGraph& graph,
                  const rdf::PrefixTable& prefixes) override;

    // The overview the last load of `url` made; null before.
    std::shared_ptr<const store::ClassOverview> OverviewOf(const std::string& url) const;

private:
    store::StoreConnection& m_connection;
    GraphLoader& m_graphs;
    mutable std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<const store::ClassOverview>> m_overviews;
};

}  // namespace document
