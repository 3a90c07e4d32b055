#pragma once
// The graph loader of the application: RDF/XML fetched over the store
// connection (http, https, file) and parsed as it arrives.
#include "document/GraphLoader.h"
#include "store/StoreConnection.h"

namespace document {

class StoreGraphLoader : public GraphLoader {
public:
    explicit StoreGraphLoader(store::StoreConnection& connection) : m_connection(connection) {}
    // The error text is the loader's error buffer: the reply body of a failed
    // request or the parser's message; empty when the connection already
    // showed the reason through its message sink.
    bool Load(const std::string& url, rdf::CDOMRDFgraph& graph, std::string& errorText) override;

private:
    store::StoreConnection& m_connection;
};

}  // namespace document
