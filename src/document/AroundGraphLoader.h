#pragma once
// The graph loader of an "around" drawing: the neighbourhood of one resource
// of a store (store::FetchAround), whatever URL the document is opened with
// (that URL only names the drawing).
#include <string>
#include <vector>

#include "document/GraphLoader.h"
#include "store/StoreExploration.h"

namespace document {

struct AroundRequest {
    store::StoreAddress address;
    std::string iri;
    std::string graph;  // empty: every graph
    int depth = 1;
    int limit = 50;  // statements per resource
};

class AroundGraphLoader : public GraphLoader {
public:
    AroundGraphLoader(store::StoreConnection& connection, AroundRequest request)
        : m_connection(connection), m_request(std::move(request)) {}

    bool Load(const std::string& url, rdf::CDOMRDFgraph& graph, std::string& errorText) override;

    // After a load: the resources whose statements did not all come.
    const std::vector<store::WaitingStatements>& Waiting() const { return m_waiting; }

private:
    store::StoreConnection& m_connection;
    AroundRequest m_request;
    std::vector<store::WaitingStatements> m_waiting;
};

// The URL that names an around drawing: the request of the resource's first page.
std::string AroundDrawingUrl(const AroundRequest& request);

}  // namespace document
