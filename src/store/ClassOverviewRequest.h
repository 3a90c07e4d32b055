#pragma once
// The class overview of a graph in a store, counted by the store itself: one
// SELECT of grouped counts, so the graph never travels. Its answer has a few
// rows per class and predicate, whatever the size of the graph.
#include <optional>
#include <string>
#include <string_view>

#include "store/ClassOverview.h"
#include "store/SparqlResults.h"
#include "store/StoreConnection.h"
#include "store/StoreExploration.h"

namespace store {

// The request for the overview of `graph` (empty: the store's default graph).
// Nothing when the graph name cannot be put between < and > in a request.
//
// Each row is either a group's resource count (?p unbound) or the statements
// of one (subject group, predicate, object group) triple. A group is ?st (a
// class) when ?sk is "t"; otherwise ?sk is "b" for blank nodes or "n" and the
// namespace; ?ok is "l" for a literal object. Some stores split a group into
// several rows: the reader adds them up.
std::optional<std::string> ClassOverviewQuery(std::string_view graph);

// The overview of the request's results, added to `overview`; false with the
// reason in `error` when a row is not one the request makes. With `ended`,
// the last row of the request asked a page at a time sets it.
bool ReadClassOverview(const SparqlResults& results, ClassOverview& overview, std::string& error,
                       bool* ended = nullptr);

// Sends the request to the store and reads its answer, a page at a time when
// the store caps its answers. False with the reason in `error` (empty when
// the connection has shown it already).
bool FetchClassOverview(StoreConnection& connection, const StoreAddress& address,
                        const std::string& graph, ClassOverview& overview, std::string& error);

// The URL of the request for the overview of `graph` in the store, which also
// names its drawing; empty when the graph name cannot be put in a request.
std::string ClassOverviewUrl(const StoreAddress& address, std::string_view graph);

// The endpoint and graph of a URL that is exactly ClassOverviewUrl's.
struct ClassOverviewRequestUrl {
    std::string endpoint;
    std::string graph;
};
std::optional<ClassOverviewRequestUrl> ClassOverviewOfUrl(std::string_view url);

// The same request sent to an endpoint URL.
bool FetchClassOverview(StoreConnection& connection, const ClassOverviewRequestUrl& request,
                        ClassOverview& overview, std::string& error);

// A page of a class's resources with all their statements, in a stable order
// (`limit` resources from `offset`); nothing when the class or the graph
// cannot be put in a request.
std::optional<std::string> ClassInstancesQuery(std::string_view graph, std::string_view classIri,
                                               int limit, int offset);

// The first `limit` statements of a graph, in the order the store gives them.
std::optional<std::string> GraphFirstPageQuery(std::string_view graph, int limit);

}  // namespace store
