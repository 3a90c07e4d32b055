#pragma once
// Loads RDF/XML from a URL into a CDOMRDFgraph: the graph is emptied and told
// the URL and base first, then every triple and namespace declaration read is
// stored in it. Triples read before an error stay in the graph.
#include "rdf/CDOMRDFgraph.h"
#include "store/CStringRDFloader.h"

namespace store {

class CDOMRDFloader : public CStringRDFloader {
public:
    CDOMRDFloader(StoreConnection& connection, rdf::CDOMRDFgraph& graph);

    bool Load(std::string_view url, std::string_view base) override;

protected:
    // Keeps the graph name of a statement of a named graph beside the triple.
    void OnQuad(const std::string& graph, const std::string& subject, const std::string& predicate,
                const rdf::StringObj& object) override;
    void OnTriple(const std::string& subject, const std::string& predicate,
                  const rdf::StringObj& object) override;
    void OnNamespace(const std::string& prefix, const std::string& uri) override;

private:
    rdf::CDOMRDFgraph& m_graph;
};

}  // namespace store
