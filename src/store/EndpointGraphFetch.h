#pragma once
// A whole graph from a SPARQL endpoint that caps its answers. The graph is
// asked with one CONSTRUCT and counted; when fewer statements came than the
// count, it is asked again in parts that do not depend on the order of
// results (see EndpointPartRequests): the predicates counted by one grouped
// request, then asked packed (PackedStatements.h: statements grouped by their
// subject's MD5, each group one literal, so one answer of a few hundred rows
// holds a hundred thousand statements). Predicates whose packed answers do
// not add up to their count (or hold blank nodes, or fail) are asked the
// ordinary way: packed into parts that fit in one answer, a predicate too
// large for one cut into ranges of its subjects' MD5 by a second grouped
// request. Each part's count is checked against what arrived; a part that
// came short is cut again.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "rdf/CDOMRDFgraph.h"
#include "store/StoreConnection.h"

namespace store {

// A part's hash bounds are never longer than this (16^6 parts of a predicate).
inline constexpr size_t kMaxHashPrefix = 6;

// The endpoint and graph of a URL that asks exactly EndpointGraphQuery(NAME)
// (as Load Graph asks an endpoint); nothing for any other URL.
struct EndpointGraphUrl {
    std::string endpoint;
    std::string graphName;
};
std::optional<EndpointGraphUrl> EndpointGraphOfUrl(std::string_view url);

// How a fetch went.
struct GraphFetchReport {
    long long counted = -1;  // the endpoint's count of the graph; -1 when it gave none
    long long loaded = 0;    // statements in the graph at the end
    int parts = 0;           // parts fetched (0: the first answer was whole)
    TransferResult first;    // how the first request ended
    // "the endpoint returned N of M triples; it may cap results" when the
    // graph stayed short of its count; empty when it is whole or uncounted.
    std::string warning;
};

// Parts fetched so far and parts known to fetch; called before each part.
using PartProgress = std::function<void(int done, int known)>;

// Loads the graph asked by `url` into `graph` (emptied first, with `url` as
// source and `base` as base), in parts when the first answer comes back short.
// False when the first request failed or the user cancelled (the reason in
// `errorText`, shown already when the connection showed it); a part that
// fails twice or counts that do not add up leave the graph short, with the
// warning in `report`.
bool FetchWholeEndpointGraph(StoreConnection& connection, const EndpointGraphUrl& asked,
                             std::string_view url, std::string_view base, rdf::CDOMRDFgraph& graph,
                             GraphFetchReport& report, std::string& errorText,
                             const PartProgress& progress = {});

}  // namespace store
