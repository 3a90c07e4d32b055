#pragma once
// What the program reads from the store's lists: the graph list and the rule
// list, each loaded into a CDOMRDFgraph (one subject per graph or rule set),
// and the size check made before a graph of the list is loaded whole.
#include <optional>
#include <string>
#include <string_view>

#include "rdf/CDOMRDFgraph.h"
#include "rdf/MessageSink.h"
#include "store/StoreConnection.h"

namespace store {

// The store vocabulary terms the program reads, as full URIs.
std::string TripleCountUri();  // on a graph of the graph list
std::string TimeStampUri();    // on a graph or a rule set
std::string NbRulesUri();      // on a rule set of the rule list

enum class StoreList { Graphs, Rules };

// Empties `list` and loads the graph list (STORE?graphs&format=rdf) or the rule
// list (STORE?rules&format=rdf) into it, with no base. On failure shows
// "Failure in retrieving graphs from RDF store 'URL'\nREASON" (or "rules")
// with the loader's error text, and gives false (a transfer the user cancelled
// gives false without a message). Whatever points into `list`
// must be dropped before the call.
// A SPARQL endpoint (connection.Kind()) is asked its graphs with
// EndpointGraphListQuery and has no rule list: the rules give false at once,
// without a request or a message. `transfer`, when given, tells how the
// request ended.
bool LoadStoreList(StoreConnection& connection, std::string_view storeUrl, StoreList which,
                   rdf::CDOMRDFgraph& list, TransferResult* transfer = nullptr);

// Both lists, graphs first; when the graph list fails the rule list is not
// asked for and keeps what it had.
struct StoreListsLoaded {
    bool graphs = false;
    bool rules = false;
    long graphListStatus = 0;  // the graph list reply's status; 0 when none came
};
StoreListsLoaded RefreshStoreLists(StoreConnection& connection, std::string_view storeUrl,
                                   rdf::CDOMRDFgraph& graphList, rdf::CDOMRDFgraph& ruleList);

// True when STORE?query=ASK {} is answered with status 200 and a boolean.
bool AnswersSparqlAsk(StoreConnection& connection, std::string_view storeUrl);

// After a graph list of a TarnDB store failed with `graphListStatus`: true
// when that was 400 or 404 and the same URL answers a SPARQL ASK, so the
// store is better spoken to as a SPARQL 1.1 endpoint.
bool OffersEndpointSwitch(StoreConnection& connection, std::string_view storeUrl,
                          long graphListStatus);

// The rule set's text (STORE?rule=NAME) appended to `rulesText`. On failure
// shows "could not get rules at:\nURL" after whatever the transfer showed, and
// gives false; a transfer the user cancelled is not reported.
bool FetchRules(StoreConnection& connection, std::string_view storeUrl, std::string_view ruleName,
                std::string& rulesText);

// A lexical form read as a decimal count: leading white space skipped, reading
// stops at the first non-digit, no digits give 0; too large a number gives the
// largest long long.
long long ReadDecimalCount(std::string_view text);

// The first tripleCount of a graph of the list; nothing when the graph is not
// listed or has none.
std::optional<long long> GraphTripleCount(const rdf::CDOMRDFgraph& graphList,
                                          std::string_view graphName);

enum class GraphSizeCheck { NotListed, NoTripleCount, TooLarge, Loadable };

struct GraphSize {
    GraphSizeCheck check = GraphSizeCheck::NotListed;
    long long triples = 0;  // the list's tripleCount, when it has one
    // TooLarge: "this graph has N triples\nmax allowed for LoadGraph is M
    // triples", the question the caller asks before it opens the graph anyway.
    std::string warning;
};

// Load Graph's check: a graph that is not listed is ignored; one without
// tripleCount shows "tripleCount not found"; one with more than `maxTriples`
// is TooLarge with the warning to ask about. Exactly `maxTriples` passes.
GraphSize CheckGraphSize(const rdf::CDOMRDFgraph& graphList, std::string_view graphName,
                         long long maxTriples, rdf::MessageSink& messages);

}  // namespace store
