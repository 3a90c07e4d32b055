#pragma once
// Sends a SELECT or ASK request to a SPARQL endpoint (GET of the query form,
// asking for the XML results format) and reads its results.
#include <functional>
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

// Reads one page of a request asked a page at a time: `offset` is where the
// page starts in the whole answer; `ended` is set when the page holds the
// request's last row. False stops the reading, with the reason in `error`.
using PageReader = std::function<bool(const SparqlResults& page, long long offset, bool& ended,
                                      std::string& error)>;

// Sends a request whose answer ends with a last row, a page at a time: a
// store that caps its answers cuts that row off, and the next page
// (`request(offset)`, from the rows had so far) is asked until it comes.
// False with the reason in `error` as RunSparqlSelect gives it, as the
// reader gives it, or "WHAT stopped before its last row" for a page that
// came empty.
bool RunSparqlSelectToLastRow(StoreConnection& connection, std::string_view endpointUrl,
                              const std::function<std::string(long long offset)>& request,
                              const PageReader& read, std::string_view what, std::string& error);

}  // namespace store

namespace store {

// True when the endpoint names itself Virtuoso in its Server header, or
// (behind a proxy that hides it) evaluates a request with one of Virtuoso's
// bif: functions, which other stores refuse with an error status.
bool IsVirtuosoEndpoint(StoreConnection& connection, std::string_view endpointUrl);

}  // namespace store
