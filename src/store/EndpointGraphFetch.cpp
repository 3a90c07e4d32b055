#include "store/EndpointGraphFetch.h"

#include <deque>
#include <utility>

#include "rdf/Namespaces.h"
#include "store/CDOMRDFloader.h"
#include "store/EndpointRequests.h"
#include "store/StoreLists.h"
#include "store/StoreUrls.h"
#include "store/UrlParts.h"

namespace store {

namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr std::string_view kPartSubject = "urn:x-orb:part:";

std::string GraphPattern(std::string_view graphName) {
    return "GRAPH <" + std::string(graphName) + "> { ?s ?p ?o }";
}

// The statements of the graph whose subject's MD5 starts with `prefix`; no
// filter for the empty prefix (Virtuoso's STRSTARTS with "" is false).
std::string PartPattern(std::string_view graphName, std::string_view prefix) {
    if (prefix.empty())
        return GraphPattern(graphName);
    return "GRAPH <" + std::string(graphName) + "> { ?s ?p ?o FILTER(STRSTARTS(MD5(STR(?s)), \"" +
           std::string(prefix) + "\")) }";
}

// Stores what it reads into a graph without emptying it first, and counts
// the statements of the answer.
class AppendingLoader : public CStringRDFloader {
public:
    AppendingLoader(StoreConnection& connection, rdf::CDOMRDFgraph& graph)
        : CStringRDFloader(connection), m_graph(graph) {}
    long long received = 0;

protected:
    void OnTriple(const std::string& subject, const std::string& predicate,
                  const rdf::StringObj& object) override {
        m_graph.AddTriple(subject, predicate, object);
        ++received;
    }
    void OnNamespace(const std::string& prefix, const std::string& uri) override {
        m_graph.AddNamespace(prefix, uri);
    }

private:
    rdf::CDOMRDFgraph& m_graph;
};

// The graph's count, by one aggregate request; nothing when the endpoint
// gives none.
std::optional<long long> CountGraph(StoreConnection& connection, const EndpointGraphUrl& asked) {
    const std::string query = "PREFIX gro: <" + std::string(rdf::kGroNs) + ">\nCONSTRUCT { <" +
                              asked.graphName +
                              "> gro:tripleCount ?n } WHERE { { SELECT (COUNT(*) AS ?n) WHERE { " +
                              GraphPattern(asked.graphName) + " } } }";
    rdf::CDOMRDFgraph counts;
    CDOMRDFloader loader(connection, counts);
    const std::string url = QueryUrl(asked.endpoint, query, {});
    if (!loader.Load(url, ""))
        return std::nullopt;
    return GraphTripleCount(counts, asked.graphName);
}

struct Part {
    std::string prefix;
    long long count = 0;
};

class PartFetch {
public:
    PartFetch(StoreConnection& connection, const EndpointGraphUrl& asked, std::string_view base,
              rdf::CDOMRDFgraph& graph)
        : m_connection(connection), m_asked(asked), m_base(base), m_graph(graph) {}

    // The parts one digit longer than `part`, with their counts, queued; false
    // when the counts could not be had or do not add up to the part's.
    bool Split(const Part& part) {
        const std::optional<std::string> query =
            EndpointPartCountQuery(m_asked.graphName, part.prefix);
        if (!query)
            return false;
        rdf::CDOMRDFgraph counts;
        CDOMRDFloader loader(m_connection, counts);
        ++m_requests;
        if (!loader.Load(QueryUrl(m_asked.endpoint, *query, {}), ""))
            return false;
        long long sum = 0;
        for (const char digit : kHexDigits) {
            const std::string prefix = part.prefix + digit;
            const long long count = GraphTripleCount(counts, PartCountSubject(prefix)).value_or(0);
            if (count > 0)
                m_pending.push_back({prefix, count});
            sum += count;
        }
        return sum == part.count;
    }

    // Fetches every queued part; false when the user cancelled. An endpoint
    // that keeps cutting parts short stops being asked after `maxRequests`.
    bool Run(long long capEstimate, long long maxRequests, const PartProgress& progress,
             GraphFetchReport& report) {
        while (!m_pending.empty() && m_requests < maxRequests) {
            const Part part = std::move(m_pending.front());
            m_pending.pop_front();
            const bool splittable = part.prefix.size() < kMaxHashPrefix;
            // A part counted above what one answer holds is split unasked.
            if (part.count > capEstimate && splittable) {
                Split(part);
                continue;
            }
            if (progress)
                progress(report.parts, report.parts + 1 + static_cast<int>(m_pending.size()));
            const std::optional<long long> received = FetchPart(part);
            if (m_cancelled)
                return false;
            ++report.parts;
            if (received && *received < part.count && splittable)
                Split(part);
        }
        return true;
    }

    std::string errorText;

private:
    // The part's statements into the graph, asked at most twice; how many came.
    std::optional<long long> FetchPart(const Part& part) {
        const std::optional<std::string> query = EndpointPartQuery(m_asked.graphName, part.prefix);
        if (!query)
            return std::nullopt;
        const std::string url = QueryUrl(m_asked.endpoint, *query, {});
        for (int attempt = 0; attempt < 2; ++attempt) {
            ++m_requests;
            AppendingLoader loader(m_connection, m_graph);
            if (loader.Load(url, m_base))
                return loader.received;
            if (loader.transfer.outcome == TransferOutcome::Cancelled) {
                m_cancelled = true;
                errorText = loader.errorBuffer;
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    StoreConnection& m_connection;
    const EndpointGraphUrl& m_asked;
    std::string m_base;
    rdf::CDOMRDFgraph& m_graph;
    std::deque<Part> m_pending;
    long long m_requests = 0;
    bool m_cancelled = false;
};

}  // namespace

std::string PartCountSubject(std::string_view prefix) {
    return std::string(kPartSubject) + std::string(prefix);
}

std::optional<std::string> EndpointPartCountQuery(std::string_view graphName,
                                                  std::string_view prefix) {
    if (!EndpointGraphQuery(graphName) ||
        prefix.find_first_not_of(kHexDigits) != std::string_view::npos)
        return std::nullopt;
    // The part's subject is made inside the grouped request: Virtuoso takes
    // neither an aliased GROUP BY expression nor a BIND of the grouped value.
    const std::string length = std::to_string(prefix.size() + 1);
    return "PREFIX gro: <" + std::string(rdf::kGroNs) +
           ">\nCONSTRUCT { ?part gro:tripleCount ?n } WHERE { { SELECT ?part (COUNT(*) AS ?n) "
           "WHERE { " +
           PartPattern(graphName, prefix) + " BIND(IRI(CONCAT(\"" + std::string(kPartSubject) +
           "\", SUBSTR(MD5(STR(?s)), 1, " + length + "))) AS ?part) } GROUP BY ?part } }";
}

std::optional<std::string> EndpointPartQuery(std::string_view graphName, std::string_view prefix) {
    if (!EndpointGraphQuery(graphName) ||
        prefix.find_first_not_of(kHexDigits) != std::string_view::npos)
        return std::nullopt;
    return "CONSTRUCT { ?s ?p ?o } WHERE { " + PartPattern(graphName, prefix) + " }";
}

std::optional<EndpointGraphUrl> EndpointGraphOfUrl(std::string_view url) {
    constexpr std::string_view kQuery = "?query=";
    const size_t start = url.find(kQuery);
    if (start == std::string_view::npos || url.find('?') != start)
        return std::nullopt;
    const std::optional<std::string> graph =
        GraphOfEndpointQuery(DecodeUrlEscapes(url.substr(start + kQuery.size())));
    if (!graph)
        return std::nullopt;
    return EndpointGraphUrl{std::string(url.substr(0, start)), *graph};
}

bool FetchWholeEndpointGraph(StoreConnection& connection, const EndpointGraphUrl& asked,
                             std::string_view url, std::string_view base, rdf::CDOMRDFgraph& graph,
                             GraphFetchReport& report, std::string& errorText,
                             const PartProgress& progress) {
    report = GraphFetchReport{};
    graph.BeginLoad(StripUrlPassword(url), StripUrlPassword(base));
    AppendingLoader first(connection, graph);
    const bool loaded = first.Load(url, base);
    report.first = first.transfer;
    if (!loaded) {
        errorText = first.errorBuffer;
        return false;
    }
    report.loaded = static_cast<long long>(graph.TripleCount());
    const std::optional<long long> counted = CountGraph(connection, asked);
    if (!counted)
        return true;  // nothing to compare with
    report.counted = *counted;
    if (report.loaded >= *counted)
        return true;

    // An empty first answer says nothing of the cap: the graph stays as it came.
    if (first.received > 0) {
        // Enough requests for parts a sixteenth of the cap each, and their splits.
        const long long maxRequests = 32 * (*counted / first.received + 1);
        PartFetch parts(connection, asked, base, graph);
        parts.Split(Part{"", *counted});
        if (!parts.Run(first.received, maxRequests, progress, report)) {
            errorText = parts.errorText;
            return false;
        }
    }
    report.loaded = static_cast<long long>(graph.TripleCount());
    report.warning = CapWarning(report.loaded, *counted);
    return true;
}

}  // namespace store
