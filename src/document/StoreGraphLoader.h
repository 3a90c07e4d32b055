#pragma once
// The graph loader of the application: RDF/XML fetched over the store
// connection (http, https, file) and parsed as it arrives. A graph of a SPARQL
// endpoint asked as Load Graph asks it is fetched whole, in parts when the
// endpoint caps its answers (see EndpointGraphFetch).
#include "document/GraphLoader.h"
#include "store/EndpointGraphFetch.h"
#include "store/StoreConnection.h"

namespace document {

class StoreGraphLoader : public GraphLoader {
public:
    explicit StoreGraphLoader(store::StoreConnection& connection) : m_connection(connection) {}
    // The error text is the loader's error buffer: the reply body of a failed
    // request or the parser's message; empty when the connection already
    // showed the reason through its message sink.
    bool Load(const std::string& url, rdf::CDOMRDFgraph& graph, std::string& errorText) override;

    // How the last load of an endpoint graph went (its warning names what is
    // missing); empty for any other load.
    const store::GraphFetchReport& LastFetch() const { return m_lastFetch; }
    // Told before each part of an endpoint graph fetched in parts.
    void SetPartProgress(store::PartProgress progress) { m_partProgress = std::move(progress); }

private:
    store::StoreConnection& m_connection;
    store::GraphFetchReport m_lastFetch;
    store::PartProgress m_partProgress;
};

}  // namespace document
