#include "store/ClassOverviewRequest.h"

#include <algorithm>
#include <charconv>

#include "store/Neighbourhood.h"
#include "store/SparqlSelect.h"
#include "store/StoreUrls.h"
#include "store/UrlParts.h"

namespace store {
namespace {

// The group key of a resource variable ?r as the request builds it: the
// class when one is bound, else "b" or "n" and the namespace. A pattern
// that can match the empty string is refused by some stores, hence "+".
std::string GroupKey(const std::string& resource, const std::string& type) {
    return "IF(BOUND(" + type + "), \"t\", IF(isBlank(" + resource +
           "), \"b\", CONCAT(\"n\", REPLACE(STR(" + resource + "), \"[^/#:]+$\", \"\"))))";
}

std::string FromClause(std::string_view graph) {
    return graph.empty() ? "" : "FROM <" + std::string(graph) + ">\n";
}

std::string BadRow(size_t row) {
    return "the store's overview holds a row it should not (row " + std::to_string(row + 1) + ")";
}

std::optional<long long> ReadCount(const rdf::StringObj* term) {
    if (term == nullptr || !term->IsLiteral())
        return std::nullopt;
    long long value = 0;
    const std::string& text = term->value;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// The group of a row's class and key variables; nothing for a key the
// request does not make.
std::optional<OverviewGroup> ReadGroup(const SparqlResults& results, size_t row,
                                       const std::string& classVariable,
                                       const std::string& keyVariable) {
    const rdf::StringObj* key = results.Find(row, keyVariable);
    if (key == nullptr || !key->IsLiteral() || key->value.empty())
        return std::nullopt;
    const std::string& text = key->value;
    if (text == "t") {
        const rdf::StringObj* type = results.Find(row, classVariable);
        if (type == nullptr || type->IsLiteral())
            return std::nullopt;
        return OverviewGroup{GroupKind::Class, type->uri};
    }
    if (text == "b")
        return OverviewGroup{GroupKind::BlankNodes, ""};
    if (text[0] == 'n')
        return OverviewGroup{GroupKind::Namespace, text.substr(1)};
    return std::nullopt;
}

// The groups' counts: a union of the resources counted by group and the
// statements counted by subject group, predicate and object group. The keys
// are made in inner requests and grouped outside them: a store that groups by
// the expression of a BIND groups by what it reads.
std::string OverviewCounts() {
    return "  { SELECT ?st ?sk (COUNT(*) AS ?n) WHERE {\n"
           "      { SELECT ?st ?sk WHERE {\n"
           "          { SELECT DISTINCT ?r WHERE {\n"
           "              { ?r ?rp ?rx }\n"
           "              UNION { ?rx ?rp ?r FILTER(!isLiteral(?r) && ?rp != rdf:type) } } }\n"
           "          OPTIONAL { ?r rdf:type ?st }\n"
           "          BIND(" +
           GroupKey("?r", "?st") +
           " AS ?sk) } }\n"
           "    } GROUP BY ?st ?sk }\n"
           "  UNION\n"
           "  { SELECT ?st ?sk ?p ?ot ?ok (COUNT(*) AS ?n) WHERE {\n"
           "      { SELECT ?st ?sk ?p ?ot ?ok WHERE {\n"
           "          ?s ?p ?o FILTER(?p != rdf:type)\n"
           "          OPTIONAL { ?s rdf:type ?st }\n"
           "          OPTIONAL { ?o rdf:type ?ot }\n"
           "          BIND(" +
           GroupKey("?s", "?st") +
           " AS ?sk)\n"
           "          BIND(IF(isLiteral(?o), \"l\", " +
           GroupKey("?o", "?ot") +
           ") AS ?ok) } }\n"
           "    } GROUP BY ?st ?sk ?p ?ot ?ok }\n";
}

constexpr std::string_view kRdfPrefix =
    "PREFIX rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#>\n";

// The request in the form that can be asked a page at a time from `offset`:
// a store may split a group into several rows, differently from one answer
// to the next, so the rows are summed again into one per key; a last row
// (?end bound) comes after every other, in an order that holds from one page
// to the next. An answer without the last row was cut short.
std::string PagedOverviewRequest(std::string_view graph, long long offset) {
    return std::string(kRdfPrefix) + "SELECT ?st ?sk ?p ?ot ?ok (SUM(?c) AS ?n) ?end\n" +
           FromClause(graph) +
           "WHERE {\n"
           "  { SELECT ?st ?sk ?p ?ot ?ok (?n AS ?c) WHERE {\n" +
           OverviewCounts() +
           "  } }\n"
           "  UNION { BIND(\"end\" AS ?end) }\n"
           "}\n"
           "GROUP BY ?st ?sk ?p ?ot ?ok ?end\n"
           "ORDER BY ?end ?st ?sk ?p ?ot ?ok\n" +
           (offset > 0 ? "OFFSET " + std::to_string(offset) + "\n" : "");
}

}  // namespace

std::optional<std::string> ClassOverviewQuery(std::string_view graph) {
    if (!graph.empty() && !IsRequestableIri(graph))
        return std::nullopt;
    return std::string(kRdfPrefix) + "SELECT ?st ?sk ?p ?ot ?ok ?n\n" + FromClause(graph) +
           "WHERE {\n" + OverviewCounts() + "}\n";
}

bool ReadClassOverview(const SparqlResults& results, ClassOverview& overview, std::string& error,
                       bool* ended) {
    for (size_t row = 0; row < results.rows.size(); ++row) {
        if (ended && results.Find(row, "end") != nullptr) {
            *ended = true;
            continue;
        }
        const std::optional<long long> count = ReadCount(results.Find(row, "n"));
        const std::optional<OverviewGroup> subject = ReadGroup(results, row, "st", "sk");
        const rdf::StringObj* predicate = results.Find(row, "p");
        if (!count || !subject || (predicate != nullptr && predicate->IsLiteral())) {
            error = BadRow(row);
            return false;
        }
        if (predicate == nullptr) {
            overview.AddInstances(*subject, *count);
            continue;
        }
        const rdf::StringObj* objectKey = results.Find(row, "ok");
        if (objectKey != nullptr && objectKey->IsLiteral() && objectKey->value == "l") {
            overview.AddLiteral(*subject, predicate->uri, *count);
            continue;
        }
        const std::optional<OverviewGroup> object = ReadGroup(results, row, "ot", "ok");
        if (!object) {
            error = BadRow(row);
            return false;
        }
        overview.AddLink(*subject, predicate->uri, *object, *count);
    }
    return true;
}

bool FetchClassOverview(StoreConnection& connection, const StoreAddress& address,
                        const std::string& graph, ClassOverview& overview, std::string& error) {
    return FetchClassOverview(connection, {SparqlEndpointUrl(address.kind, address.url), graph},
                              overview, error);
}

bool FetchClassOverview(StoreConnection& connection, const ClassOverviewRequestUrl& request,
                        ClassOverview& overview, std::string& error) {
    const std::optional<std::string> query = ClassOverviewQuery(request.graph);
    if (!query) {
        error = "the graph name " + request.graph + " cannot be put in a request";
        return false;
    }
    // The store counts the whole graph before its first byte.
    const StoreConnection::PatientStart patient(connection);
    return RunSparqlSelectToLastRow(
        connection, request.endpoint,
        [&request](long long offset) { return PagedOverviewRequest(request.graph, offset); },
        [&overview](const SparqlResults& page, long long, bool& ended, std::string& pageError) {
            return ReadClassOverview(page, overview, pageError, &ended);
        },
        "the store's overview", error);
}

std::string ClassOverviewUrl(const StoreAddress& address, std::string_view graph) {
    const std::optional<std::string> query = ClassOverviewQuery(graph);
    if (!query)
        return {};
    return QueryUrl(SparqlEndpointUrl(address.kind, address.url), *query, {});
}

std::optional<ClassOverviewRequestUrl> ClassOverviewOfUrl(std::string_view url) {
    constexpr std::string_view kQuery = "?query=";
    const size_t start = url.find(kQuery);
    if (start == std::string_view::npos || url.find('?') != start)
        return std::nullopt;
    const std::string text = DecodeUrlEscapes(url.substr(start + kQuery.size()));
    // The graph is the one of the FROM clause, or none.
    std::string graph;
    if (const size_t from = text.find("FROM <"); from != std::string::npos) {
        const size_t end = text.find('>', from);
        if (end == std::string::npos)
            return std::nullopt;
        graph = text.substr(from + 6, end - from - 6);
    }
    if (ClassOverviewQuery(graph) != text)
        return std::nullopt;
    return ClassOverviewRequestUrl{std::string(url.substr(0, start)), graph};
}

std::optional<std::string> ClassInstancesQuery(std::string_view graph, std::string_view classIri,
                                               int limit, int offset) {
    if (!IsRequestableIri(classIri) || (!graph.empty() && !IsRequestableIri(graph)))
        return std::nullopt;
    return "CONSTRUCT { ?s ?p ?o }\n" + FromClause(graph) +
           "WHERE {\n  { SELECT DISTINCT ?s WHERE { ?s a <" + std::string(classIri) +
           "> } ORDER BY ?s LIMIT " + std::to_string(std::max(limit, 1)) + " OFFSET " +
           std::to_string(std::max(offset, 0)) + " }\n  ?s ?p ?o\n}\n";
}

std::optional<std::string> GraphFirstPageQuery(std::string_view graph, int limit) {
    if (!graph.empty() && !IsRequestableIri(graph))
        return std::nullopt;
    return "CONSTRUCT { ?s ?p ?o }\n" + FromClause(graph) + "WHERE { ?s ?p ?o }\nLIMIT " +
           std::to_string(std::max(limit, 1)) + "\n";
}

}  // namespace store
