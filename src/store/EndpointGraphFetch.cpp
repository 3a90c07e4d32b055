#include "store/EndpointGraphFetch.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "rdf/Namespaces.h"
#include "store/CDOMRDFloader.h"
#include "store/EndpointPartRequests.h"
#include "store/EndpointRequests.h"
#include "store/StoreLists.h"
#include "store/StoreUrls.h"
#include "store/UrlParts.h"

namespace store {

namespace {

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

// What one part's answer held, kept until it is its turn to enter the graph
// (parts arrive in any order; the graph takes them in a fixed one).
struct PartAnswer {
    struct Statement {
        std::string subject;
        std::string predicate;
        rdf::StringObj object;
    };
    std::vector<Statement> statements;
    std::vector<std::pair<std::string, std::string>> namespaces;

    void AppendTo(rdf::CDOMRDFgraph& graph) const {
        for (const auto& [prefix, uri] : namespaces)
            graph.AddNamespace(prefix, uri);
        for (const Statement& statement : statements)
            graph.AddTriple(statement.subject, statement.predicate, statement.object);
    }
};

class BufferingLoader : public CStringRDFloader {
public:
    BufferingLoader(StoreConnection& connection, PartAnswer& answer)
        : CStringRDFloader(connection), m_answer(answer) {}

protected:
    void OnTriple(const std::string& subject, const std::string& predicate,
                  const rdf::StringObj& object) override {
        m_answer.statements.push_back({subject, predicate, object});
    }
    void OnNamespace(const std::string& prefix, const std::string& uri) override {
        m_answer.namespaces.emplace_back(prefix, uri);
    }

private:
    PartAnswer& m_answer;
};

// The graph's count, by one aggregate request; nothing when the endpoint
// gives none. A store counts before it answers: the reply may start late.
std::optional<long long> CountGraph(StoreConnection& connection, const EndpointGraphUrl& asked) {
    const std::optional<std::string> query = EndpointGraphCountQuery(asked.graphName);
    if (!query)
        return std::nullopt;
    rdf::CDOMRDFgraph counts;
    CDOMRDFloader loader(connection, counts);
    const StoreConnection::PatientStart patient(connection);
    if (!loader.Load(QueryUrl(asked.endpoint, *query, {}), ""))
        return std::nullopt;
    return GraphTripleCount(counts, asked.graphName);
}

// What is done with a part: its statements asked, or its count cut by
// predicate (only the whole graph) or by hash into smaller parts.
enum class Step { Fetch, ByPredicate, ByHash };

struct Part {
    CountedPart counted;
    Step step = Step::Fetch;
};

class PartFetch {
public:
    PartFetch(StoreConnection& connection, const EndpointGraphUrl& asked, std::string_view base,
              rdf::CDOMRDFgraph& graph, long long capEstimate, long long maxRequests,
              const PartProgress& progress, GraphFetchReport& report)
        : m_connection(connection),
          m_asked(asked),
          m_base(base),
          m_graph(graph),
          m_capEstimate(capEstimate),
          m_target(std::max(1LL, capEstimate * 9 / 10)),
          m_maxRequests(maxRequests),
          m_progress(progress),
          m_report(report) {}

    // Fetches the parts of the whole graph; false when the user cancelled.
    bool Run(long long count) {
        rdf::RecordingMessageSink siblingMessages;
        const std::unique_ptr<StoreConnection> sibling = m_connection.Sibling(siblingMessages);
        std::vector<Part> round{Part{{{}, count}, Step::ByPredicate}};
        while (!round.empty() && !m_cancelled) {
            m_round = std::move(round);
            m_results.assign(m_round.size(), {});
            m_nextTask = 0;
            m_nextMerge = 0;
            ShowProgress(0);
            std::thread helper([this, &sibling] { Work(*sibling); });
            Work(m_connection);
            helper.join();
            MergeDone(true);
            round = NextRound();
        }
        // The helper's messages are shown here, on the caller's thread.
        for (const auto& entry : siblingMessages.entries) {
            if (!entry.caption.empty())
                m_connection.Messages().ShowError(entry.caption, entry.text);
            else if (entry.warning)
                m_connection.Messages().ShowWarning(entry.text);
            else
                m_connection.Messages().ShowMessage(entry.text);
        }
        return !m_cancelled;
    }

    std::string errorText;

private:
    struct Result {
        bool done = false;
        std::optional<long long> received;  // a fetched part: how many statements came
        PartAnswer answer;
        std::vector<Part> subParts;  // a split part: its sub-parts with their counts
    };

    void Work(StoreConnection& via) {
        while (!m_cancelled) {
            const size_t index = m_nextTask++;
            if (index >= m_round.size() || m_requests >= m_maxRequests)
                return;
            const Part& part = m_round[index];
            Result result;
            if (part.step != Step::Fetch) {
                result.subParts = Split(via, part);
            } else {
                result.received = FetchPart(via, part, result.answer);
            }
            std::lock_guard lock(m_mutex);
            result.done = true;
            m_results[index] = std::move(result);
            MergeDone(false);
        }
    }

    // The answers that are next in the round's order enter the graph; at the
    // round's end (`all`) also those behind a part that was never asked.
    void MergeDone(bool all) {
        for (; m_nextMerge < m_results.size(); ++m_nextMerge) {
            Result& result = m_results[m_nextMerge];
            if (!result.done && !all)
                return;
            if (result.done && m_round[m_nextMerge].step == Step::Fetch) {
                result.answer.AppendTo(m_graph);
                result.answer = {};
                ++m_report.parts;
                ShowProgress(m_nextMerge + 1);
            }
        }
    }

    // Parts in the graph, and those plus the round's parts still to come.
    void ShowProgress(size_t from) {
        if (!m_progress)
            return;
        int left = 0;
        for (size_t i = from; i < m_round.size(); ++i)
            left += m_round[i].step == Step::Fetch ? 1 : 0;
        if (m_report.parts + left > 0)  // a round that only counts has nothing to show yet
            m_progress(m_report.parts, m_report.parts + left);
    }

    // A part counted above what one answer holds is cut unasked; one that
    // came back short of its count is cut after.
    std::vector<Part> NextRound() const {
        std::vector<Part> next;
        for (size_t i = 0; i < m_results.size(); ++i) {
            const Part& part = m_round[i];
            const Result& result = m_results[i];
            if (!result.done)
                continue;  // not asked: cancelled or out of requests
            if (part.step != Step::Fetch) {
                next.insert(next.end(), result.subParts.begin(), result.subParts.end());
            } else if (result.received && *result.received < part.counted.count &&
                       Divisible(part.counted.range)) {
                next.push_back({part.counted, Step::ByHash});
            }
        }
        return next;
    }

    static bool Divisible(const PartRange& range) {
        return std::max(range.from.size(), range.to.size()) < kMaxHashPrefix;
    }

    Part Next(CountedPart counted) const {
        const Step step =
            counted.count > m_target && Divisible(counted.range) ? Step::ByHash : Step::Fetch;
        return {std::move(counted), step};
    }

    // The smaller parts of `part`, with their counts; none when the counts
    // could not be had or do not add up to the part's. A graph whose
    // predicates cannot be counted whole is cut by hash instead.
    std::vector<Part> Split(StoreConnection& via, const Part& part) {
        const bool byPredicate = part.step == Step::ByPredicate;
        const PartRange& range = part.counted.range;
        const size_t digits = CountDigits(range, part.counted.count, m_target, m_capEstimate);
        const std::optional<std::string> query =
            byPredicate ? EndpointPredicateCountQuery(m_asked.graphName)
                        : EndpointPartCountQuery(m_asked.graphName, range, digits);
        if (!query)
            return {};
        rdf::CDOMRDFgraph counts;
        CDOMRDFloader loader(via, counts);
        ++m_requests;
        const StoreConnection::PatientStart patient(via);
        if (!loader.Load(QueryUrl(m_asked.endpoint, *query, {}), "")) {
            NoteCancel(loader);
            return {};
        }
        // The counted subjects, in the graph's (sorted) order.
        const std::string groupSubject = PartCountSubject("");
        std::vector<std::pair<std::string, long long>> groups;
        long long sum = 0;
        for (const auto& [subject, item] : counts.items) {
            const std::optional<long long> count = GraphTripleCount(counts, subject);
            if (!count || *count <= 0)
                continue;
            if (byPredicate)
                groups.emplace_back(subject, *count);
            else if (subject.starts_with(groupSubject))
                groups.emplace_back(subject.substr(groupSubject.size()), *count);
            else
                continue;
            sum += *count;
        }
        std::vector<Part> parts;
        if (sum != part.counted.count) {
            if (byPredicate)
                parts.push_back({part.counted, Step::ByHash});
            return parts;
        }
        for (CountedPart& counted : byPredicate ? PackPredicates(groups, m_target)
                                                : PackHashGroups(range, groups, m_target))
            parts.push_back(Next(std::move(counted)));
        return parts;
    }

    // The part's statements, asked at most twice; how many came.
    std::optional<long long> FetchPart(StoreConnection& via, const Part& part, PartAnswer& answer) {
        const std::optional<std::string> query =
            EndpointPartQuery(m_asked.graphName, part.counted.range);
        if (!query)
            return std::nullopt;
        const std::string url = QueryUrl(m_asked.endpoint, *query, {});
        for (int attempt = 0; attempt < 2 && !m_cancelled; ++attempt) {
            ++m_requests;
            answer = {};
            BufferingLoader loader(via, answer);
            if (loader.Load(url, m_base))
                return static_cast<long long>(answer.statements.size());
            NoteCancel(loader);
        }
        answer = {};
        return std::nullopt;
    }

    void NoteCancel(const CStringRDFloader& loader) {
        if (loader.transfer.outcome != TransferOutcome::Cancelled)
            return;
        std::lock_guard lock(m_mutex);
        if (!m_cancelled)
            errorText = loader.errorBuffer;
        m_cancelled = true;
    }

    StoreConnection& m_connection;
    const EndpointGraphUrl& m_asked;
    std::string m_base;
    rdf::CDOMRDFgraph& m_graph;
    const long long m_capEstimate;
    const long long m_target;  // statements a part is packed to: a margin under the cap
    const long long m_maxRequests;
    const PartProgress& m_progress;
    GraphFetchReport& m_report;

    std::mutex m_mutex;  // guards the graph, the report, m_results and errorText
    std::vector<Part> m_round;
    std::vector<Result> m_results;
    std::atomic<size_t> m_nextTask = 0;
    size_t m_nextMerge = 0;
    std::atomic<long long> m_requests = 0;
    std::atomic<bool> m_cancelled = false;
};

}  // namespace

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
        PartFetch parts(connection, asked, base, graph, first.received, maxRequests, progress,
                        report);
        if (!parts.Run(*counted)) {
            errorText = parts.errorText;
            return false;
        }
    }
    report.loaded = static_cast<long long>(graph.TripleCount());
    report.warning = CapWarning(report.loaded, *counted);
    return true;
}

}  // namespace store
