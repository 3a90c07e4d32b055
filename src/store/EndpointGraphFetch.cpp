#include "store/EndpointGraphFetch.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "rdf/Namespaces.h"
#include "store/CDOMRDFloader.h"
#include "store/EndpointPartRequests.h"
#include "store/EndpointRequests.h"
#include "store/PackedStatements.h"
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
    using Statement = PackedStatement;  // a statement as read, packed or not
    std::vector<Statement> statements;
    std::vector<std::pair<std::string, std::string>> namespaces;

    void Append(std::vector<Statement>&& packed) {
        statements.insert(statements.end(), std::make_move_iterator(packed.begin()),
                          std::make_move_iterator(packed.end()));
    }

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

// Reads a packed answer (see PackedStatements.h): every group's statements
// into the answer, their counts summed; `malformed` when a group could not
// be taken.
class PackedLoader : public CStringRDFloader {
public:
    PackedLoader(StoreConnection& connection, const std::vector<std::string>& predicates,
                 PartAnswer& answer)
        : CStringRDFloader(connection), m_predicates(predicates), m_answer(answer) {}
    long long received = 0;
    bool malformed = false;

protected:
    void OnTriple(const std::string& subject, const std::string& predicate,
                  const rdf::StringObj& object) override {
        if (malformed)
            return;
        std::optional<std::vector<PackedStatement>> group;
        if (predicate == kPackedStatementsPredicate && subject.starts_with(PartCountSubject("")))
            group = DecodePackedGroup(object.value, m_predicates);
        if (!group) {
            malformed = true;
            return;
        }
        received += static_cast<long long>(group->size());
        m_answer.Append(std::move(*group));
    }

private:
    const std::vector<std::string>& m_predicates;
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

// What is done with a part: its statements asked (or asked packed), or its
// count cut by predicate (only the whole graph) or by hash into smaller parts.
enum class Step { Fetch, FetchPacked, ByPredicate, ByHash };

struct Part {
    CountedPart counted;
    Step step = Step::Fetch;
    // A packed request: its unit (an index into PartFetch's units), whether
    // it is the unit's last request (the unit's requests follow each other).
    size_t unit = 0;
    bool lastOfUnit = false;
};

bool Fetches(Step step) {
    return step == Step::Fetch || step == Step::FetchPacked;
}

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
        // Packed requests go quietly: one that fails is asked again the
        // ordinary way, whose failures are shown.
        rdf::RecordingMessageSink quietMessages[2];
        const std::unique_ptr<StoreConnection> quiet[2] = {m_connection.Sibling(quietMessages[0]),
                                                           m_connection.Sibling(quietMessages[1])};
        std::vector<Part> round{Part{{{}, count}, Step::ByPredicate}};
        while (!round.empty() && !m_cancelled) {
            m_round = std::move(round);
            m_results.assign(m_round.size(), {});
            m_nextTask = 0;
            m_nextMerge = 0;
            ShowProgress(0);
            std::thread helper([this, &sibling, &quiet] { Work(*sibling, *quiet[1]); });
            Work(m_connection, *quiet[0]);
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

    void Work(StoreConnection& via, StoreConnection& quiet) {
        while (!m_cancelled) {
            const size_t index = m_nextTask++;
            if (index >= m_round.size() || m_requests >= m_maxRequests)
                return;
            const Part& part = m_round[index];
            Result result;
            if (part.step == Step::FetchPacked)
                result.received = FetchPacked(quiet, part, result.answer);
            else if (part.step == Step::Fetch)
                result.received = FetchPart(via, part, result.answer);
            else
                result.subParts = Split(via, part);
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
            const Part& part = m_round[m_nextMerge];
            if (part.step == Step::FetchPacked) {
                if (part.lastOfUnit)
                    MergeUnit(m_nextMerge);
            } else if (result.done && part.step == Step::Fetch) {
                result.answer.AppendTo(m_graph);
                result.answer = {};
                ++m_report.parts;
                ShowProgress(m_nextMerge + 1);
            }
        }
    }

    // The answers of the packed unit whose last request is `last` enter the
    // graph when every request came and their groups add up to the unit's
    // count; else the unit is fetched the ordinary way next round.
    void MergeUnit(size_t last) {
        const size_t unit = m_round[last].unit;
        size_t first = last;
        while (first > 0 && m_round[first - 1].step == Step::FetchPacked &&
               m_round[first - 1].unit == unit)
            --first;
        long long received = 0;
        bool whole = true;
        for (size_t i = first; i <= last; ++i) {
            const Result& result = m_results[i];
            whole = whole && result.done && result.received;
            received += whole ? *result.received : 0;
        }
        if (!whole || received != m_units[unit].count) {
            if (!m_cancelled)
                m_failedUnits.push_back(unit);
            for (size_t i = first; i <= last; ++i)
                m_results[i].answer = {};
            return;
        }
        for (size_t i = first; i <= last; ++i) {
            m_results[i].answer.AppendTo(m_graph);
            m_results[i].answer = {};
            ++m_report.parts;
        }
        ShowProgress(last + 1);
    }

    // Parts in the graph, and those plus the round's parts still to come.
    void ShowProgress(size_t from) {
        if (!m_progress)
            return;
        int left = 0;
        for (size_t i = from; i < m_round.size(); ++i)
            left += Fetches(m_round[i].step) ? 1 : 0;
        if (m_report.parts + left > 0)  // a round that only counts has nothing to show yet
            m_progress(m_report.parts, m_report.parts + left);
    }

    // A part counted above what one answer holds is cut unasked; one that
    // came back short of its count is cut after.
    std::vector<Part> NextRound() {
        std::vector<Part> next;
        for (const size_t unit : std::exchange(m_failedUnits, {}))
            next.push_back(Next({{m_units[unit].predicates, "", ""}, m_units[unit].count}));
        for (size_t i = 0; i < m_results.size(); ++i) {
            const Part& part = m_round[i];
            const Result& result = m_results[i];
            if (!result.done)
                continue;  // not asked: cancelled or out of requests
            if (!Fetches(part.step)) {
                next.insert(next.end(), result.subParts.begin(), result.subParts.end());
            } else if (part.step == Step::Fetch && result.received &&
                       *result.received < part.counted.count && Divisible(part.counted.range)) {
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
        if (byPredicate) {
            std::vector<PackedUnit> units = PlanPackedUnits(groups, m_capEstimate);
            if (!units.empty())
                return PackedParts(std::move(units));
        }
        for (CountedPart& counted : byPredicate ? PackPredicates(groups, m_target)
                                                : PackHashGroups(range, groups, m_target))
            parts.push_back(Next(std::move(counted)));
        return parts;
    }

    // A part per request of each unit, the units kept for the merge.
    std::vector<Part> PackedParts(std::vector<PackedUnit> units) {
        std::lock_guard lock(m_mutex);
        std::vector<Part> parts;
        for (PackedUnit& unit : units) {
            for (const PartRange& request : unit.requests)
                parts.push_back({{request, 0}, Step::FetchPacked, m_units.size(), false});
            parts.back().lastOfUnit = true;
            m_units.push_back(std::move(unit));
        }
        return parts;
    }

    // A packed request's statements, asked once; how many came. Nothing when
    // it failed or a group could not be taken: the unit is then asked the
    // ordinary way.
    std::optional<long long> FetchPacked(StoreConnection& via, const Part& part,
                                         PartAnswer& answer) {
        const PackedUnit& unit = m_units[part.unit];
        const std::optional<std::string> query =
            EndpointPackedPartQuery(m_asked.graphName, part.counted.range, unit.digits);
        if (!query || m_cancelled)
            return std::nullopt;
        ++m_requests;
        PackedLoader loader(via, unit.predicates, answer);
        // The store joins every group before it answers.
        const StoreConnection::PatientStart patient(via);
        if (!loader.Load(QueryUrl(m_asked.endpoint, *query, {}), m_base) || loader.malformed) {
            NoteCancel(loader);
            answer = {};
            return std::nullopt;
        }
        return loader.received;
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

    std::mutex m_mutex;  // guards the graph, the report, m_results, the units and errorText
    std::vector<PackedUnit> m_units;  // made in one round, asked in the next
    std::vector<size_t> m_failedUnits;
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
