#pragma once
// What a standard SPARQL 1.1 endpoint is asked, and how. The graph list and
// a graph are CONSTRUCT requests sent with the query form of StoreUrls; a
// request whose URL would be longer than kMaxGetUrlBytes goes as a
// form-encoded POST of the same parameters (never application/sparql-query,
// which some endpoints do not answer).
#include <optional>
#include <string>
#include <string_view>

#include "rdf/MessageSink.h"
#include "store/StoreKind.h"

namespace store {

inline constexpr size_t kMaxGetUrlBytes = 8000;

// CONSTRUCT { ?g a gro:Graph ; gro:tripleCount ?n } ... GROUP BY ?g: every
// named graph with its size, in the same terms as the store's graph list,
// ordered by name, then one last statement about kGraphListEnd: an endpoint
// that caps its answers cuts that one off.
std::string EndpointGraphListQuery();
inline constexpr std::string_view kGraphListEnd = "urn:x-orb:graph-list-end";

// The same list as SELECT ?g ?n ?end in the same order, from `offset`: the
// rest of a list that was cut short, a page at a time.
std::string EndpointGraphListPageQuery(long long offset);

// CONSTRUCT { ?s ?p ?o } WHERE { GRAPH <NAME> { ?s ?p ?o } }; nothing when the
// name holds a character that could end the IRI or change the request
// (blanks, controls, < > " { } | ^ ` \).
std::optional<std::string> EndpointGraphQuery(std::string_view graphName);

// The graph name of a request text that is exactly EndpointGraphQuery(NAME);
// nothing for any other text.
std::optional<std::string> GraphOfEndpointQuery(std::string_view requestText);

// The graph list URL of a store of either kind.
std::string StoreGraphListUrl(StoreKind kind, std::string_view storeUrl);

// The URL a graph of the list opens as: STORE?graph=NAME, or the endpoint's
// CONSTRUCT of that graph. Empty (after showing "the graph name NAME cannot
// be put in a request") when an endpoint graph's name is not a safe IRI.
std::string StoreGraphUrl(StoreKind kind, std::string_view storeUrl, std::string_view graphName,
                          rdf::MessageSink& messages);

// A request URL as an endpoint is sent it: nothing while it is at most
// kMaxGetUrlBytes long (a GET of the URL); otherwise the URL without its query
// and the query's parameters as a form body.
struct FormPost {
    std::string url;   // the endpoint
    std::string body;  // query=...&default-graph-uri=..., already escaped
};
std::optional<FormPost> AsFormPost(std::string_view url);

// "the endpoint returned N of M triples; it may cap results" when `loaded` is
// less than `listed`; empty otherwise.
std::string CapWarning(long long loaded, long long listed);

// "ASK {}" in the query form: an endpoint answers it with status 200.
std::string AskProbeUrl(std::string_view storeUrl);

}  // namespace store
