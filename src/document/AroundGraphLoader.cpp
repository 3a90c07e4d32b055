/*
 * Loads the neighbourhood of the request's resource into a graph through store::FetchAround, and
 * builds the URL that names such a drawing.
 */
#include "document/AroundGraphLoader.h"

#include "store/SparqlSelect.h"
#include "store/StoreUrls.h"

namespace document {

bool AroundGraphLoader::Load(const std::string& url, rdf::CDOMRDFgraph& graph,
                             std::string& errorText) {
    // The url only goes to BeginLoad; what is fetched comes from m_request. m_waiting is cleared
    // so it lists only this load's unfinished resources.
    graph.BeginLoad(url, m_request.iri);
    m_waiting.clear();
    return store::FetchAround(m_connection, m_request.address, m_request.iri, m_request.graph,
                              m_request.depth, m_request.limit, graph, m_waiting, errorText);
}

std::string AroundDrawingUrl(const AroundRequest& request) {
    const std::optional<std::string> query =
        store::NeighbourhoodQuery({request.iri, request.graph, request.limit, 0});
    // Returns an empty string when no query can be built for the request.
    if (!query)
        return {};
    return store::QueryUrl(store::SparqlEndpointUrl(request.address.kind, request.address.url),
                           *query, {});
}

}  // namespace document
