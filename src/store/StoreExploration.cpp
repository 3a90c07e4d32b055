/*
 * Sends searches and neighbourhood fetches to a store's SPARQL endpoint URL through a
 * StoreConnection. ChooseSearchMethod picks how SearchStore builds its query.
 * FetchNeighbourhoodPage first asks for the counts of a resource's statements, then loads one page
 * of them into the caller's graph through AddingLoader. FetchAround repeats that breadth-first
 * from one resource. It follows links that NeighboursOf finds in the growing graph, and it records
 * in `waiting` each resource whose statements did not all come.
 */
#include "store/StoreExploration.h"

#include <set>

#include "store/CStringRDFloader.h"
#include "store/SparqlSelect.h"
#include "store/StoreUrls.h"

namespace store {
namespace {

// Adds what it reads to a graph that may already hold statements.
class AddingLoader : public CStringRDFloader {
public:
    // The overrides only add to the graph held by reference, so the graph must outlive the loader.
    AddingLoader(StoreConnection& connection, rdf::CDOMRDFgraph& graph)
        : CStringRDFloader(connection), m_graph(graph) {}

protected:
    void OnTriple(const std::string& subject, const std::string& predicate,
                  const rdf::StringObj& object) override {
        m_graph.AddTriple(subject, predicate, object);
    }
    void OnNamespace(const std::string& prefix, const std::string& uri) override {
        m_graph.AddNamespace(prefix, uri);
    }

private:
    rdf::CDOMRDFgraph& m_graph;
};

// The resources linked to `iri` in the graph: its objects and types, then the
// subjects that point at it.
std::vector<std::string> NeighboursOf(const rdf::CDOMRDFgraph& graph, const std::string& iri) {
    // The list may hold duplicates; FetchAround drops repeats through its fetched set.
    std::vector<std::string> found;
    if (const auto own = graph.FindItem(iri); own != graph.items.end()) {
        for (const auto& [predicate, object] : own->second.properties) {
            if (!object.IsLiteral())
                found.push_back(std::string(object.uri));
        }
        found.insert(found.end(), own->second.types.begin(), own->second.types.end());
    }
    // Every item of the graph is scanned for links back to `iri`, so each call costs time in
    // proportion to the graph's size.
    for (const auto& [subject, item] : graph.items) {
        bool pointsAtIt = false;
        for (const auto& [predicate, object] : item.properties)
            pointsAtIt = pointsAtIt || (!object.IsLiteral() && object.uri == iri);
        for (const rdf::InternedString& type : item.types)
            pointsAtIt = pointsAtIt || type == iri;
        // A resource that links to itself is not listed as its own neighbour.
        if (pointsAtIt && subject != iri)
            found.push_back(subject);
    }
    return found;
}

}  // namespace

SearchMethod ChooseSearchMethod(StoreConnection& connection, const StoreAddress& address,
                                const SearchSettings& settings) {
    // A user template wins even on a Virtuoso endpoint.
    if (!settings.userTemplate.empty())
        return SearchMethod::Template;
    // Only a SPARQL endpoint is probed; a TarnDB store never costs the request.
    if (address.kind == StoreKind::SparqlEndpoint &&
        IsVirtuosoEndpoint(connection, SparqlEndpointUrl(address.kind, address.url)))
        return SearchMethod::VirtuosoTextIndex;
    return SearchMethod::Scan;
}

bool SearchStore(StoreConnection& connection, const StoreAddress& address,
                 const SearchRequest& request, SearchMethod method, const SearchSettings& settings,
                 std::vector<SearchHit>& hits, std::string& error) {
    // Clearing first means a failed search leaves no stale hits.
    hits.clear();
    const std::optional<std::string> query = SearchQuery(request, method, settings, error);
    if (!query)
        return false;
    SparqlResults results;
    if (!RunSparqlSelect(connection, SparqlEndpointUrl(address.kind, address.url), *query, results,
                         error))
        return false;
    hits = SearchHits(results);
    return true;
}

bool FetchNeighbourhoodPage(StoreConnection& connection, const StoreAddress& address,
                            const NeighbourhoodPage& page, rdf::CDOMRDFgraph& graph,
                            NeighbourCounts& counts, std::string& error) {
    const std::optional<std::string> countQuery = NeighbourCountQuery(page.iri, page.graph);
    const std::optional<std::string> pageQuery = NeighbourhoodQuery(page);
    if (!countQuery || !pageQuery) {
        // When the resource's IRI is requestable, the graph name must be the one that was refused,
        // so that name is reported.
        error = "not a valid IRI: " + (IsRequestableIri(page.iri) ? page.graph : page.iri);
        return false;
    }
    const std::string endpoint = SparqlEndpointUrl(address.kind, address.url);
    SparqlResults results;
    // Counts are asked before the page. `counts` is written only once they are read, so a failure
    // leaves it as it was.
    if (!RunSparqlSelect(connection, endpoint, *countQuery, results, error))
        return false;
    const std::optional<NeighbourCounts> read = ReadNeighbourCounts(results);
    if (!read) {
        error = "the store did not count the statements of " + page.iri;
        return false;
    }
    counts = *read;
    AddingLoader loader(connection, graph);
    // The page query goes with no default graphs, and page.iri is passed to the loader as the
    // base.
    if (!loader.Load(QueryUrl(endpoint, *pageQuery, {}), page.iri)) {
        error = loader.errorBuffer;
        return false;
    }
    return true;
}

bool FetchAround(StoreConnection& connection, const StoreAddress& address, const std::string& iri,
                 const std::string& graphName, int depth, int limit, rdf::CDOMRDFgraph& graph,
                 std::vector<WaitingStatements>& waiting, std::string& error) {
    std::set<std::string> fetched;
    std::vector<std::string> frontier = {iri};
    // A depth of 1 fetches only `iri`, and a depth of 0 or less fetches nothing and succeeds.
    for (int step = 0; step < depth && !frontier.empty(); ++step) {
        std::vector<std::string> next;
        for (const std::string& resource : frontier) {
            // A resource met twice, in one frontier or an earlier one, is fetched only once.
            if (!fetched.insert(resource).second)
                continue;
            // A step beyond the first leaves blank nodes and odd IRIs alone.
            if (step > 0 && !IsRequestableIri(resource))
                continue;
            const NeighbourhoodPage page{resource, graphName, limit, 0};
            NeighbourCounts counts;
            // The first failed fetch ends the whole walk; the graph keeps what came before it.
            if (!FetchNeighbourhoodPage(connection, address, page, graph, counts, error))
                return false;
            if (const long long after = StatementsAfter(page, counts); after > 0)
                waiting.push_back({resource, after, limit});
            // Neighbours are read from the whole graph, so links brought in by earlier fetches
            // count too. Example: with depth 2 and A linking to B and C, step 0 fetches A, step 1
            // fetches B and C, and their neighbours are not fetched.
            for (std::string& neighbour : NeighboursOf(graph, resource)) {
                if (!fetched.contains(neighbour))
                    next.push_back(std::move(neighbour));
            }
        }
        frontier = std::move(next);
    }
    return true;
}

}  // namespace store
