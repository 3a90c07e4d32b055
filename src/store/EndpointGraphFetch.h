#pragma once
// A whole graph from a SPARQL endpoint that caps its answers. The graph is
// asked with one CONSTRUCT and counted; when fewer statements came than the
// count, it is asked again in parts that do not depend on the order of
// results: the subjects whose MD5 starts with one hexadecimal digit, a part
// that is still too large split by the next digit. Each part's count comes
// from one grouped request per split and is checked against what arrived.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "rdf/CDOMRDFgraph.h"
#include "store/StoreConnection.h"

namespace store {

// The subjects' hash prefix is never longer than this (16^6 parts).
inline constexpr size_t kMaxHashPrefix = 6;

// CONSTRUCT { <urn:x-orb:part:H> gro:tripleCount ?n } for every hash prefix H
// of `prefix` and one more digit, with the number of statements of its
// subjects; nothing when the name cannot be put in a request.
std::optional<std::string> EndpointPartCountQuery(std::string_view graphName,
                                                  std::string_view prefix);
// CONSTRUCT { ?s ?p ?o } of the statements whose subject's MD5 starts with `prefix`.
std::optional<std::string> EndpointPartQuery(std::string_view graphName, std::string_view prefix);
// The subject under which EndpointPartCountQuery counts a prefix.
std::string PartCountSubject(std::string_view prefix);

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
