#include "store/SparqlSelect.h"

#include <algorithm>

#include "store/StoreUrls.h"
#include "store/UrlParts.h"

namespace store {
namespace {

// The first line of an error body, at most 200 bytes, so a status message
// stays one readable line.
std::string FirstLine(std::string_view body) {
    const size_t end = std::min(body.find_first_of("\r\n"), size_t{200});
    return std::string(body.substr(0, end));
}

}  // namespace

std::string SparqlEndpointUrl(StoreKind kind, std::string_view storeUrl) {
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
    results = SparqlResults{};
    const std::string url = QueryUrl(endpointUrl, requestText, {});
    UrlParts parts;
    if (!CrackUrl(url, parts)) {
        error = "Bad URL: " + StripUrlPassword(endpointUrl);
        return false;
    }
    std::string body;
    std::string errorBody;
    TransferResult local;
    TransferResult& outcome = transfer != nullptr ? *transfer : local;
    const ChunkSink append = [&body](const char* data, size_t size) {
        body.append(data, size);
        return true;
    };
    if (!HttpGetAccepting(append, &errorBody, connection, parts, kSparqlResultsAccept, &outcome)) {
        if (outcome.outcome == TransferOutcome::HttpStatus) {
            error = "the store answered with status " + std::to_string(outcome.status);
            if (const std::string line = FirstLine(errorBody); !line.empty())
                error += ": " + line;
        } else {
            // A transfer without a reply was already shown by the connection.
            error = FirstLine(errorBody);
        }
        return false;
    }
    return ReadSparqlXmlResults(body, results, error);
}

}  // namespace store

namespace store {

bool IsVirtuosoEndpoint(StoreConnection& connection, std::string_view endpointUrl) {
    SparqlResults results;
    std::string error;
    TransferResult transfer;
    const bool answered =
        RunSparqlSelect(connection, endpointUrl, "ASK { FILTER(bif:length(\"ab\") = 2) }", results,
                        error, &transfer);
    // Virtuoso answers this ASK as a one-row table holding 1.
    const rdf::StringObj* first = results.rows.empty() || results.variables.empty()
                                      ? nullptr
                                      : results.Find(0, results.variables[0]);
    return transfer.server.find("Virtuoso") != std::string::npos ||
           (answered && (results.boolean.value_or(false) || (first && first->value == "1")));
}

}  // namespace store
