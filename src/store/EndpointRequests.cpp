/*
 * Builds the SPARQL text and URLs used to talk to a standard endpoint: the graph list, both whole
 * and in pages, each graph's CONSTRUCT, parsing that CONSTRUCT back to its graph name, and
 * choosing between GET and form POST. Stores of any other kind get their URLs from StoreUrls'
 * GraphListUrl and GraphUrl instead.
 */
#include "store/EndpointRequests.h"

#include "rdf/Namespaces.h"
#include "rdf/UriReference.h"
#include "store/StoreUrls.h"
#include "store/UrlParts.h"

namespace store {

namespace {

// The graphs with their counts, then a last solution binding ?end.
std::string GraphListPattern() {
    // SPARQL orders unbound values first, so ORDER BY ?end puts every graph row before the single
    // row that binds ?end. An answer cut off by a cap therefore lacks the end marker.
    return "WHERE { { SELECT ?g (COUNT(*) AS ?n) WHERE { GRAPH ?g { ?s ?p ?o } } GROUP BY ?g } "
           "UNION { BIND(<" +
           std::string(kGraphListEnd) + "> AS ?end) } } ORDER BY ?end ?g";
}

}  // namespace

std::string EndpointGraphListQuery() {
    return "PREFIX gro: <" + std::string(rdf::kGroNs) +
           ">\nCONSTRUCT { ?g a gro:Graph ; gro:tripleCount ?n . ?end a ?end } " +
           GraphListPattern();
}

// Pages use the same ordered pattern, so consecutive offsets continue one listing.
std::string EndpointGraphListPageQuery(long long offset) {
    return "SELECT ?g ?n ?end " + GraphListPattern() +
           (offset > 0 ? " OFFSET " + std::to_string(offset) : "");
}

std::optional<std::string> EndpointGraphQuery(std::string_view graphName) {
    // A name holding what SPARQL's IRIREF refuses could end the IRI and
    // change the request: such a graph cannot be asked for.
    if (graphName.empty() || !rdf::IsPlausibleIri(graphName))
        return std::nullopt;
    return "CONSTRUCT { ?s ?p ?o } WHERE { GRAPH <" + std::string(graphName) + "> { ?s ?p ?o } }";
}

// Takes the name up to the first '>' and then rebuilds the query from it. Only an exact match is
// accepted, so trailing text, changed spacing, or a name EndpointGraphQuery refuses all give
// nothing.
std::optional<std::string> GraphOfEndpointQuery(std::string_view requestText) {
    constexpr std::string_view kStart = "CONSTRUCT { ?s ?p ?o } WHERE { GRAPH <";
    if (requestText.substr(0, kStart.size()) != kStart)
        return std::nullopt;
    const size_t end = requestText.find('>', kStart.size());
    if (end == std::string_view::npos)
        return std::nullopt;
    const std::string name(requestText.substr(kStart.size(), end - kStart.size()));
    if (EndpointGraphQuery(name) != requestText)
        return std::nullopt;
    return name;
}

std::string StoreGraphListUrl(StoreKind kind, std::string_view storeUrl) {
    if (kind == StoreKind::SparqlEndpoint)
        return QueryUrl(storeUrl, EndpointGraphListQuery(), {});
    return GraphListUrl(storeUrl);
}

std::string StoreGraphUrl(StoreKind kind, std::string_view storeUrl, std::string_view graphName,
                          rdf::MessageSink& messages) {
    if (kind != StoreKind::SparqlEndpoint)
        return GraphUrl(storeUrl, graphName);
    const std::optional<std::string> query = EndpointGraphQuery(graphName);
    if (!query) {
        messages.ShowMessage("the graph name " + std::string(graphName) +
                             " cannot be put in a request");
        return {};
    }
    return QueryUrl(storeUrl, *query, {});
}

// A URL of exactly kMaxGetUrlBytes still goes as a GET. A long URL with no '?' has no parameters
// to post, so it also stays a GET.
std::optional<FormPost> AsFormPost(std::string_view url) {
    if (url.size() <= kMaxGetUrlBytes)
        return std::nullopt;
    const size_t question = url.find('?');
    if (question == std::string_view::npos)
        return std::nullopt;
    return FormPost{std::string(url.substr(0, question)), std::string(url.substr(question + 1))};
}

// A loaded count equal to or above the listed count gives no warning.
std::string CapWarning(long long loaded, long long listed) {
    if (loaded >= listed)
        return {};
    return "the endpoint returned " + std::to_string(loaded) + " of " + std::to_string(listed) +
           " triples; it may cap results";
}

std::string AskProbeUrl(std::string_view storeUrl) {
    return QueryUrl(storeUrl, "ASK {}", {});
}

}  // namespace store
