/*
 * Runs SPARQL requests through FetchResults and converts each column-ordered ResultSet into
 * SparqlResults, with maps keyed by variable name and the ASK answer as an optional.
 * RunSparqlSelectToLastRow repeats RunSparqlSelect with a growing offset until the page reader
 * reports the last row. The file also derives the endpoint URL from the store kind and probes an
 * endpoint with a bif: request.
 */
#include "store/SparqlSelect.h"

#include <algorithm>

#include "store/ResultsRequest.h"
#include "store/StoreUrls.h"
#include "store/UrlParts.h"

namespace store {
namespace {

// The first line of an error body, at most 200 bytes, so a status message
// stays one readable line.
std::string FirstLine(std::string_view body) {
    // With no line break, find_first_of gives npos and the min caps the text at 200 bytes.
    // Example: "404 Not Found\r\n..." gives "404 Not Found".
    const size_t end = std::min(body.find_first_of("\r\n"), size_t{200});
    return std::string(body.substr(0, end));
}

constexpr const char* kXsdString = "http://www.w3.org/2001/XMLSchema#string";
constexpr const char* kLangString = "http://www.w3.org/1999/02/22-rdf-syntax-ns#langString";

rdf::StringObj AsTerm(const ResultTerm& term) {
    switch (term.kind) {
        case TermKind::Iri:
            return rdf::StringObj::Resource(term.value);
        case TermKind::Blank:
            return rdf::StringObj::Resource("_:" + term.value);
        default: {
            // An explicit datatype wins; otherwise a language tag gives rdf:langString, and
            // neither gives xsd:string. Example: "chat"@fr becomes a langString literal with
            // language "fr".
            const std::string& datatype = !term.datatype.empty()   ? term.datatype
                                          : !term.language.empty() ? kLangString
                                                                   : kXsdString;
            return rdf::StringObj::Literal(term.value, datatype, term.language);
        }
    }
}

// The exploration requests read rows by variable name.
SparqlResults AsSparqlResults(ResultSet set) {
    SparqlResults results;
    results.variables = std::move(set.variables);
    if (set.isBoolean)
        results.boolean = set.boolean;
    for (const std::vector<ResultTerm>& row : set.rows) {
        std::map<std::string, rdf::StringObj>& bound = results.rows.emplace_back();
        // Cells past the variable list are dropped, and a short row leaves its later variables
        // unbound.
        for (size_t column = 0; column < row.size() && column < results.variables.size();
             ++column) {
            // Unbound cells are omitted, so Find returns nullptr for them.
            if (row[column].kind != TermKind::Unbound)
                bound.emplace(results.variables[column], AsTerm(row[column]));
        }
    }
    return results;
}

}  // namespace

std::string SparqlEndpointUrl(StoreKind kind, std::string_view storeUrl) {
    // An endpoint's URL is used as given, with no trimming or suffix.
    if (kind == StoreKind::SparqlEndpoint)
        return std::string(storeUrl);
    std::string url(storeUrl);
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url + "/sparql";
}

bool RunSparqlSelect(StoreConnection& connection, std::string_view endpointUrl,
                     std::string_view requestText, SparqlResults& results, std::string& error,
                     TransferResult* transfer) {
    // Reset first, so a failure leaves empty results.
    results = SparqlResults{};
    ResultsReply reply = FetchResults(connection, endpointUrl, requestText);
    // Copied even on failure, so a caller can still read the transfer's details.
    if (transfer != nullptr)
        *transfer = reply.transfer;
    if (!reply.ok) {
        // Only the first line is kept, and an empty reason stays empty.
        error = FirstLine(reply.error);
        return false;
    }
    results = AsSparqlResults(std::move(reply.result));
    return true;
}

bool RunSparqlSelectToLastRow(StoreConnection& connection, std::string_view endpointUrl,
                              const std::function<std::string(long long offset)>& request,
                              const PageReader& read, std::string_view what, std::string& error) {
    // The offset counts the rows received so far, so each request starts after them.
    for (long long offset = 0;;) {
        SparqlResults page;
        if (!RunSparqlSelect(connection, endpointUrl, request(offset), page, error))
            return false;
        bool ended = false;
        if (!read(page, offset, ended, error))
            return false;
        if (ended)
            return true;
        // An empty page that is not the end would ask the same offset forever, so it is an error.
        if (page.rows.empty()) {
            error = std::string(what) + " stopped before its last row";
            return false;
        }
        // Example: pages of 10000, 10000 and 3721 rows ask offsets 0, 10000 and 20000.
        offset += static_cast<long long>(page.rows.size());
    }
}

}  // namespace store

namespace store {

bool IsVirtuosoEndpoint(StoreConnection& connection, std::string_view endpointUrl) {
    SparqlResults results;
    std::string error;
    TransferResult transfer;
    // The probe's own failure is not reported; only its answer and the transfer's server header
    // decide the result.
    const bool answered =
        RunSparqlSelect(connection, endpointUrl, "ASK { FILTER(bif:length(\"ab\") = 2) }", results,
                        error, &transfer);
    // Virtuoso answers this ASK as a one-row table holding 1.
    const rdf::StringObj* first = results.rows.empty() || results.variables.empty()
                                      ? nullptr
                                      : results.Find(0, results.variables[0]);
    // A matching server header suffices even when the request failed. Otherwise a true ASK answer,
    // or a first cell of "1", counts.
    return transfer.server.find("Virtuoso") != std::string::npos ||
           (answered && (results.boolean.value_or(false) || (first && first->value == "1")));
}

}  // namespace store
