/*
 * Loads a store's graph list and rule list into CDOMRDFgraph objects and reads values from them.
 * LoadStoreList fetches one list with CDOMRDFloader. For a SPARQL endpoint, it then completes a
 * graph list that came back cut short by asking for it in pages. RefreshStoreLists loads the graph
 * list and then the rule list. Other functions probe whether a TarnDB URL answers SPARQL ASK,
 * fetch a rule set's text, and read a graph's tripleCount to judge whether LoadGraph may open it.
 * Failures are shown through the connection's messages, but cancelled transfers are not.
 */
#include "store/StoreLists.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "rdf/Namespaces.h"
#include "store/CDOMRDFloader.h"
#include "store/EndpointRequests.h"
#include "store/SparqlSelect.h"
#include "store/StoreUrls.h"

namespace store {

std::string TripleCountUri() {
    return std::string(rdf::kGroNs) + "tripleCount";
}
std::string TimeStampUri() {
    return std::string(rdf::kGroNs) + "timeStamp";
}
std::string NbRulesUri() {
    return std::string(rdf::kGroNs) + "nbRules";
}

namespace {

// An endpoint's graph list ends with a statement about kGraphListEnd; one that
// caps its answers cuts it off, and the list is then asked again a page at a
// time until that last row comes, the pages added to the list. False with the
// reason in `error` (empty when the connection has shown it).
bool CompleteEndpointGraphList(StoreConnection& connection, std::string_view endpoint,
                               rdf::CDOMRDFgraph& list, std::string& error) {
    // The marker row shows the first answer held the whole list. It is erased so it is not shown
    // as a graph.
    const auto end = list.FindItem(kGraphListEnd);
    if (end != list.items.end()) {
        list.items.erase(end);
        return true;
    }
    const std::string graphType = std::string(rdf::kGroNs) + "Graph";
    const PageReader read = [&](const SparqlResults& page, long long offset, bool& ended,
                                std::string& pageError) {
        for (size_t row = 0; row < page.rows.size(); ++row) {
            // A row binding "end" is the last row: reading stops with `ended` set, and any later
            // rows are ignored.
            if (page.Find(row, "end") != nullptr) {
                ended = true;
                return true;
            }
            const rdf::StringObj* graph = page.Find(row, "g");
            const rdf::StringObj* count = page.Find(row, "n");
            // Each other row must bind "g" to an IRI and "n" to a literal count.
            if (graph == nullptr || graph->IsLiteral() || count == nullptr || !count->IsLiteral()) {
                pageError = "the endpoint's graph list holds a row it should not (row " +
                            std::to_string(offset + static_cast<long long>(row) + 1) + ")";
                return false;
            }
            list.AddTriple(graph->uri, rdf::kRdfType, rdf::StringObj::Resource(graphType));
            list.AddTriple(graph->uri, TripleCountUri(), *count);
        }
        return true;
    };
    return RunSparqlSelectToLastRow(connection, endpoint, EndpointGraphListPageQuery, read,
                                    "the endpoint's graph list", error);
}

}  // namespace

bool LoadStoreList(StoreConnection& connection, std::string_view storeUrl, StoreList which,
                   rdf::CDOMRDFgraph& list, TransferResult* transfer) {
    bool graphs = which == StoreList::Graphs;
    list.Reset();
    // `list` has already been emptied here, so an endpoint's rule list ends up empty.
    if (!graphs && connection.Kind() == StoreKind::SparqlEndpoint)
        return false;  // an endpoint has no rule sets
    std::string url =
        graphs ? StoreGraphListUrl(connection.Kind(), storeUrl) : RuleListUrl(storeUrl);
    CDOMRDFloader loader(connection, list);
    const bool loaded = loader.Load(url, "");
    // The transfer is copied even on failure, so callers can read the status.
    if (transfer != nullptr)
        *transfer = loader.transfer;
    if (loaded && graphs && connection.Kind() == StoreKind::SparqlEndpoint) {
        // What came stays listed; a list that could not be completed is told.
        std::string error;
        // The graph list counts as loaded even if completing it fails. A warning appears only when
        // there is a reason to give.
        if (!CompleteEndpointGraphList(connection, storeUrl, list, error) && !error.empty())
            connection.Messages().ShowWarning("the endpoint's graph list may be incomplete: " +
                                              error);
        return true;
    }
    if (loaded)
        return true;
    if (loader.transfer.outcome == TransferOutcome::Cancelled)
        return false;
    std::string message = graphs ? "Failure in retrieving graphs from RDF store '"
                                 : "Failure in retrieving rules from RDF store '";
    message += StripUrlPassword(url);
    message += "'\n";
    // The cause: the store's status when it answered with an error, then its
    // text (or curl's message when no answer came).
    const long status = loader.transfer.status;
    // Status 0 means no answer came; a 200 is left out as uninformative. Example: a 404 with error
    // text "Not Found" ends the message with "(status 404) Not Found".
    if (status != 0 && status != 200)
        message += "(status " + std::to_string(status) + ") ";
    message += loader.errorBuffer.empty() ? std::string("no reason was given") : loader.errorBuffer;
    connection.Messages().ShowMessage(message);
    return false;
}

StoreListsLoaded RefreshStoreLists(StoreConnection& connection, std::string_view storeUrl,
                                   rdf::CDOMRDFgraph& graphList, rdf::CDOMRDFgraph& ruleList) {
    StoreListsLoaded loaded;
    TransferResult graphTransfer;
    loaded.graphs =
        LoadStoreList(connection, storeUrl, StoreList::Graphs, graphList, &graphTransfer);
    // The status is kept even when the graph list fails, so OffersEndpointSwitch can use it.
    loaded.graphListStatus = graphTransfer.status;
    if (!loaded.graphs)
        return loaded;
    loaded.rules = LoadStoreList(connection, storeUrl, StoreList::Rules, ruleList);
    return loaded;
}

bool FetchRules(StoreConnection& connection, std::string_view storeUrl, std::string_view ruleName,
                std::string& rulesText) {
    const std::string url = RuleUrl(storeUrl, ruleName);
    TransferResult transfer;
    if (FetchUrl(url, connection, rulesText, &transfer))
        return true;
    if (transfer.outcome != TransferOutcome::Cancelled)
        connection.Messages().ShowMessage("could not get rules at:\n" + StripUrlPassword(url));
    return false;
}

bool AnswersSparqlAsk(StoreConnection& connection, std::string_view storeUrl) {
    UrlParts parts;
    if (!CrackUrl(AskProbeUrl(storeUrl), parts))
        return false;
    std::string body;
    ChunkSink keep = [&body](const char* data, size_t size) {
        // Only the first 4096 bytes are kept, and later chunks append nothing. Example: with 4000
        // bytes held, a 500-byte chunk adds 96. The callback still returns true so the transfer
        // runs to its end.
        body.append(data, std::min<size_t>(size, 4096 - std::min<size_t>(body.size(), 4096)));
        return true;
    };
    std::string ignored;
    if (!HttpGet(keep, &ignored, connection, parts))
        return false;
    // A SPARQL result in any syntax names its boolean.
    return body.find("true") != std::string::npos || body.find("false") != std::string::npos;
}

bool OffersEndpointSwitch(StoreConnection& connection, std::string_view storeUrl,
                          long graphListStatus) {
    if (connection.Kind() == StoreKind::SparqlEndpoint)
        return false;
    if (graphListStatus != 400 && graphListStatus != 404)
        return false;
    // The probe request is sent only after both cheaper checks pass.
    return AnswersSparqlAsk(connection, storeUrl);
}

long long ReadDecimalCount(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    long long value = 0;
    // A leading sign stops the reading, so "-5" gives 0.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        // This tests value*10+digit > LLONG_MAX without overflowing. Example:
        // "9223372036854775808" reaches value 922337203685477580 with digit 8, above
        // (LLONG_MAX-8)/10 = 922337203685477579, so the result is LLONG_MAX.
        if (value > (LLONG_MAX - digit) / 10)
            return LLONG_MAX;
        value = value * 10 + digit;
    }
    return value;
}

std::optional<long long> GraphTripleCount(const rdf::CDOMRDFgraph& graphList,
                                          std::string_view graphName) {
    auto item = graphList.FindItem(graphName);
    if (item == graphList.items.end())
        return std::nullopt;
    auto property = item->second.properties.find(TripleCountUri());
    if (property == item->second.properties.end())
        return std::nullopt;
    std::string_view value = property->second.value;
    // A tripleCount whose text does not start with digits reads as 0.
    return ReadDecimalCount(value);
}

GraphSize CheckGraphSize(const rdf::CDOMRDFgraph& graphList, std::string_view graphName,
                         long long maxTriples, rdf::MessageSink& messages) {
    GraphSize size;
    if (graphList.FindItem(graphName) == graphList.items.end())
        return size;
    std::optional<long long> count = GraphTripleCount(graphList, graphName);
    if (!count) {
        messages.ShowMessage("tripleCount not found");
        size.check = GraphSizeCheck::NoTripleCount;
        return size;
    }
    size.triples = *count;
    size.check = GraphSizeCheck::Loadable;
    // The test is strict, so a count equal to maxTriples stays Loadable. Example: a max of 1000000
    // and a count of 1500000 give TooLarge.
    if (*count > maxTriples) {
        size.check = GraphSizeCheck::TooLarge;
        size.warning = "this graph has " + std::to_string(*count) +
                       " triples\nmax allowed for LoadGraph is " + std::to_string(maxTriples) +
                       " triples";
    }
    return size;
}

}  // namespace store
