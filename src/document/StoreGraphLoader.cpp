/*
 * Loads a URL into a graph: an endpoint URL naming a graph goes through the whole-graph fetch, and
 * anything else goes through the RDF/XML loader.
 */
#include "document/StoreGraphLoader.h"

#include "store/CDOMRDFloader.h"

namespace document {

bool StoreGraphLoader::Load(const std::string& url, rdf::CDOMRDFgraph& graph,
                            std::string& errorText) {
    // Reset on every load, so LastFetch is empty after any load that is not an endpoint graph.
    m_lastFetch = store::GraphFetchReport{};
    if (m_connection.Kind() == store::StoreKind::SparqlEndpoint) {
        if (const auto asked = store::EndpointGraphOfUrl(url))
            return store::FetchWholeEndpointGraph(m_connection, *asked, url, url, graph,
                                                  m_lastFetch, errorText, m_partProgress);
    }
    store::CDOMRDFloader loader(m_connection, graph);
    if (loader.Load(url, url))
        return true;
    errorText = loader.errorBuffer;
    return false;
}

}  // namespace document
