/*
 * Fills a CDOMRDFgraph from what CStringRDFloader reads: Load passes the graph the URL and base
 * without passwords before the base class transfers and parses. Triples and namespaces go straight
 * into the graph, and statements of a named graph also get that name.
 */
#include "store/CDOMRDFloader.h"

namespace store {

CDOMRDFloader::CDOMRDFloader(StoreConnection& connection, rdf::CDOMRDFgraph& graph)
    : CStringRDFloader(connection), m_graph(graph) {}

bool CDOMRDFloader::Load(std::string_view url, std::string_view base) {
    m_graph.BeginLoad(StripUrlPassword(url), StripUrlPassword(base));
    return CStringRDFloader::Load(url, base);
}

void CDOMRDFloader::OnQuad(const std::string& graph, const std::string& subject,
                           const std::string& predicate, const rdf::StringObj& object) {
    // The base call adds the triple through OnTriple when the filter lets it through, so the graph
    // name is set only after the triple exists.
    CStringRDFloader::OnQuad(graph, subject, predicate, object);
    if (!graph.empty() && (!graphFilter || *graphFilter == graph))
        m_graph.SetStatementGraph(subject, predicate, object, graph);
}

void CDOMRDFloader::OnTriple(const std::string& subject, const std::string& predicate,
                             const rdf::StringObj& object) {
    m_graph.AddTriple(subject, predicate, object);
}

void CDOMRDFloader::OnNamespace(const std::string& prefix, const std::string& uri) {
    m_graph.AddNamespace(prefix, uri);
}

}  // namespace store
