#pragma once
// Exploring a store from a resource: the search for a starting point and the
// neighbourhood around it, sent to a store of either kind. The window's tasks
// and the headless commands call these same functions.
#include <string>
#include <vector>

#include "rdf/CDOMRDFgraph.h"
#include "store/Neighbourhood.h"
#include "store/ResourceSearch.h"
#include "store/StoreConnection.h"
#include "store/StoreKind.h"

namespace store {

struct StoreAddress {
    StoreKind kind = StoreKind::TarnStore;
    std::string url;  // the store URL or the endpoint
};

// The way a search goes to this store: the user's template when the settings
// hold one, the text index when the store is Virtuoso, otherwise the scan.
// Costs one small request to a SPARQL endpoint.
SearchMethod ChooseSearchMethod(StoreConnection& connection, const StoreAddress& address,
                                const SearchSettings& settings);

// One page of hits. False with the reason in `error` (empty when the
// connection has shown it already).
bool SearchStore(StoreConnection& connection, const StoreAddress& address,
                 const SearchRequest& request, SearchMethod method, const SearchSettings& settings,
                 std::vector<SearchHit>& hits, std::string& error);

// A resource whose statements did not all come: `waiting` of them are behind
// the page that ends at `nextOffset`.
struct WaitingStatements {
    std::string iri;
    long long waiting = 0;
    int nextOffset = 0;
};

// One page of a resource's neighbourhood added to `graph` (nothing in it is
// removed), with the counts of all its statements. False with the reason in
// `error` (empty when already shown); the graph may then hold part of the page,
// so a caller that must stay unchanged fetches into a graph of its own.
bool FetchNeighbourhoodPage(StoreConnection& connection, const StoreAddress& address,
                            const NeighbourhoodPage& page, rdf::CDOMRDFgraph& graph,
                            NeighbourCounts& counts, std::string& error);

// The resource and its neighbours `depth` steps out (1: its own statements),
// each resource's first page of `limit` statements. Resources with more go to
// `waiting`, in the order met.
bool FetchAround(StoreConnection& connection, const StoreAddress& address, const std::string& iri,
                 const std::string& graphName, int depth, int limit, rdf::CDOMRDFgraph& graph,
                 std::vector<WaitingStatements>& waiting, std::string& error);

}  // namespace store
