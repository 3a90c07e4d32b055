#pragma once
// Sends a SELECT or ASK request to a SPARQL endpoint (GET of the query form,
// asking for the XML results format) and reads its results.
#include <string>
#include <string_view>

#include "store/SparqlResults.h"
#include "store/StoreConnection.h"
#include "store/StoreKind.h"

namespace store {

// Where a store of either kind answers SPARQL requests: the TarnDB store at
// STORE/sparql, an endpoint at its own URL.
std::string SparqlEndpointUrl(StoreKind kind, std::string_view storeUrl);

// True when the results came. Otherwise `error` tells why in one line (the
// store's status and the start of its message, a cancel or timeout, or what
// was wrong with the reply) for the caller to show; it is empty when the
// connection has already shown the failure (no reply at all).
bool RunSparqlSelect(StoreConnection& connection, std::string_view endpointUrl,
                     std::string_view requestText, SparqlResults& results, std::string& error,
                     TransferResult* transfer = nullptr);

}  // namespace store

namespace store {

// True when the endpoint names itself Virtuoso in its Server header, or
// (behind a proxy that hides it) evaluates a request with one of Virtuoso's
// bif: functions, which other stores refuse with an error status.
bool IsVirtuosoEndpoint(StoreConnection& connection, std::string_view endpointUrl);

}  // namespace store
