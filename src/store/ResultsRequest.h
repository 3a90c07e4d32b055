#pragma once
// A SELECT or ASK sent to a SPARQL endpoint (a standard one, or the bundled
// store's /store/sparql) and its result set read as it arrives. Used on a
// worker thread by the window and directly by `orb select`.
#include <string>
#include <string_view>
#include <vector>

#include "store/ResultSet.h"
#include "store/StoreConnection.h"

namespace store {

// The bundled store answers the query language at STORE/sparql.
std::string StoreSparqlUrl(std::string_view storeUrl);

struct ResultsReply {
    bool ok = false;
    ResultSet result;  // complete when ok; empty otherwise
    // Why not, in words a user reads; empty when the connection's message
    // sink has shown the reason already (no reply at all).
    std::string error;
    TransferResult transfer;
};

// Sends the text (GET, or a form POST when the URL would be long) asking for
// JSON or XML results, and reads the reply as it comes. `graphs` become
// default-graph-uri parameters.
ResultsReply FetchResults(StoreConnection& connection, std::string_view endpointUrl,
                          std::string_view queryText, const std::vector<std::string>& graphs = {});

}  // namespace store
