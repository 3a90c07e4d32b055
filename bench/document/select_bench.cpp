// select_bench [NODES]     (default 100000)
// Times pattern selection (Select of the Exploration ribbon) on a generated
// visual graph: resources of a few namespaces and literals of a few datatypes.
// For reference, the C library's fnmatch(3) tests the same texts against the
// same (prefix-expanded) pattern in the same run; it only matches, it does not
// select or record. Runs of the reference that pass a time budget are stopped.
// Each figure is the best of five runs (the machine may be shared). Then the
// pathological patterns *a*a*a*a*a*b and *a*a*a*a*a*b* on texts of growing
// length. Prints figures; checks nothing.
#include <fnmatch.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/Selection.h"
#include "document/Wildcard.h"

namespace {

using Clock = std::chrono::steady_clock;
// The clock is read only once every 256 texts, so a stopped run can overrun this by up to 255
// fnmatch calls.
constexpr double kReferenceBudgetMs = 3000;
constexpr int kRuns = 5;

double MillisecondsSince(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

const std::string kPerson = "http://example.org/people/person/";
const std::string kPlace = "http://example.org/geo/place/";
const std::string kVocab = "http://example.org/vocab#";
const std::string kXsd = "http://www.w3.org/2001/XMLSchema#";

// The kind of node follows i % 5, so three fifths are resources and two fifths literals; i = 6
// gives place City6, and i = 7 gives vocab#Person because 7 % 3 is nonzero, so many nodes share
// one of two URIs.
layout::VisualGraph MakeGraph(int count) {
    layout::VisualGraph graph;
    for (int i = 0; i < count; ++i) {
        layout::CGraphNode& node = graph.emplace_back();
        const std::string n = std::to_string(i);
        switch (i % 5) {
            case 0:
                node.SetTerm(rdf::StringObj::Resource(kPerson + "p" + n));
                break;
            case 1:
                node.SetTerm(rdf::StringObj::Resource(kPlace + "City" + n));
                break;
            case 2:
                node.SetTerm(rdf::StringObj::Resource(kVocab + (i % 3 ? "Person" : "Place")));
                break;
            case 3:
                node.SetTerm(rdf::StringObj::Literal("x" + n, kXsd + "integer"));
                break;
            default:
                node.SetTerm(rdf::StringObj::Literal("Name of item " + n, kXsd + "string"));
        }
    }
    // Each node links to the next one in a chain, and the last node has no link.
    for (size_t i = 0; i + 1 < graph.size(); ++i)
        graph[i].links.emplace_back().target = &graph[i + 1];
    return graph;
}

// The reference: fnmatch over the same texts; negative when stopped at the budget.
double ReferenceMs(const layout::VisualGraph& graph, const std::string& pattern, bool literals,
                   size_t* matches) {
    const auto start = Clock::now();
    *matches = 0;
    size_t tested = 0;
    for (const layout::CGraphNode& node : graph) {
        // Only the nodes of the kind under test are matched, as SelectByPattern is asked to do
        // with its pattern kind.
        if (node.IsLiteral() != literals)
            continue;
        // Literals are matched on their value and resources on their URI; the datatype is not
        // looked at.
        const std::string& text = literals ? node.Term().Value() : node.Term().Uri();
        *matches += fnmatch(pattern.c_str(), text.c_str(), 0) == 0;
        if (++tested % 256 == 0 && MillisecondsSince(start) > kReferenceBudgetMs)
            return -1;
    }
    return MillisecondsSince(start);
}

// The first run stopped at the budget ends all runs, and times from earlier runs are discarded;
// `matches` keeps the count of the last completed run.
double BestReferenceMs(const layout::VisualGraph& graph, const std::string& pattern, bool literals,
                       size_t* matches) {
    double best = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        const double ms = ReferenceMs(graph, pattern, literals, matches);
        if (ms < 0)
            return ms;
        best = std::min(best, ms);
    }
    return best;
}

void PrintRow(const char* name, double orbMs, size_t selected, double referenceMs,
              size_t referenceMatches) {
    std::printf("  %-34s orb %8.2f ms (%6zu selected)   fnmatch ", name, orbMs, selected);
    if (referenceMs < 0)
        std::printf("stopped after %.0f ms\n", kReferenceBudgetMs);
    else
        std::printf("%8.2f ms (%6zu matches)\n", referenceMs, referenceMatches);
}

void TimeResources(layout::VisualGraph& graph, const rdf::PrefixTable& prefixes, const char* name,
                   const std::string& pattern) {
    double orbMs = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        // A fresh history each run keeps earlier runs from adding entries to it.
        document::SelectionHistory history;
        const auto start = Clock::now();
        // false replaces the selection, in contrast to the true of the add step in main.
        document::SelectByPattern(graph, history, prefixes, document::PatternKind::Resources, false,
                                  pattern);
        orbMs = std::min(orbMs, MillisecondsSince(start));
    }
    // This counts what the last run left selected.
    const size_t selected = document::SelectedCount(graph);
    size_t matches = 0;
    const double referenceMs =
        BestReferenceMs(graph, rdf::ExpandPrefixedName(pattern, prefixes), false, &matches);
    PrintRow(name, orbMs, selected, referenceMs, matches);
}

void TimeLiterals(layout::VisualGraph& graph, const rdf::PrefixTable& prefixes, const char* name,
                  const std::string& pattern, const std::string& datatype) {
    double orbMs = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        document::SelectionHistory history;
        const auto start = Clock::now();
        document::SelectByPattern(graph, history, prefixes, document::PatternKind::Literals, false,
                                  pattern, datatype);
        orbMs = std::min(orbMs, MillisecondsSince(start));
    }
    size_t matches = 0;
    // The pattern goes unexpanded, and the datatype filter is not applied, so the reference may
    // count literals of any type.
    const double referenceMs = BestReferenceMs(graph, pattern, true, &matches);
    PrintRow(name, orbMs, document::SelectedCount(graph), referenceMs, matches);
}

void TimePathological(const std::string& pattern) {
    std::printf("\n%s on one text of n letters a (no match):\n", pattern.c_str());
    for (size_t length : {16u, 128u, 1000u, 100000u, 1000000u}) {
        const std::string text(length, 'a');
        auto start = Clock::now();
        // Compiling the pattern is timed together with the match.
        const document::WildcardPattern compiled(pattern);
        const bool orb = compiled.Matches(text);
        const double orbMs = MillisecondsSince(start);
        std::printf("  n = %8zu   orb %10.4f ms (%s)   fnmatch ", length, orbMs,
                    orb ? "match" : "no match");
        start = Clock::now();
        const bool reference = fnmatch(pattern.c_str(), text.c_str(), 0) == 0;
        std::printf("%10.4f ms (%s)\n", MillisecondsSince(start), reference ? "match" : "no match");
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A missing or unreadable argument is not checked; atoi returns 0 for text it cannot read.
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    auto start = Clock::now();
    layout::VisualGraph graph = MakeGraph(count);
    std::printf("%d nodes generated in %.0f ms\n", count, MillisecondsSince(start));
    rdf::PrefixTable prefixes = rdf::StandardPrefixes();
    // The table is keyed by namespace URI, and each entry gives the prefix name.
    prefixes[kPerson] = "person";
    prefixes[kPlace] = "place";
    prefixes[kVocab] = "vocab";
    // A large table: expansion walks it once per selection.
    for (int i = 0; i < 1000; ++i)
        prefixes["http://example.org/extra" + std::to_string(i) + "/"] = "x" + std::to_string(i);

    std::printf("\nSelect (replace) on %d nodes, 1 008 prefixes:\n", count);
    TimeResources(graph, prefixes, "resource person:*", "person:*");
    TimeResources(graph, prefixes, "resource *Person", "*Person");
    TimeResources(graph, prefixes, "resource vocab:Place (equality)", "vocab:Place");
    TimeResources(graph, prefixes, "resource *e*a*e*a*y", "*e*a*e*a*y");
    TimeResources(graph, prefixes, "resource ?*/p?9*", "?*/p?9*");
    TimeLiterals(graph, prefixes, "literal x* xsd:integer", "x*", "xsd:integer");
    TimeLiterals(graph, prefixes, "literal *item 9?9* (any type)", "*item 9?9*", "");
    std::string longPattern;
    // This builds a pattern of 100 000 characters, alternating '*' and 'e'.
    for (int i = 0; i < 50000; ++i)
        longPattern += "*e";
    TimeResources(graph, prefixes, "resource (*e) x 50 000", longPattern);
    TimeResources(graph, prefixes, "resource * x 100 000", std::string(100000, '*'));

    // Add to Select on top of a large selection: the set is copied into the history.
    {
        // One history serves both selections so that SelectionBack can return to the selection of
        // all resources.
        document::SelectionHistory history;
        // "*" selects every resource, about three fifths of the nodes, giving the large starting
        // set.
        document::SelectByPattern(graph, history, prefixes, document::PatternKind::Resources, false,
                                  "*");
        start = Clock::now();
        // true adds the matching literals to the current selection instead of replacing it.
        document::SelectByPattern(graph, history, prefixes, document::PatternKind::Literals, true,
                                  "x*", "");
        std::printf("  %-34s orb %8.2f ms (%6zu selected)\n", "add literals x* to all resources",
                    MillisecondsSince(start), document::SelectedCount(graph));
        start = Clock::now();
        document::SelectionBack(graph, history);
        std::printf("  %-34s orb %8.2f ms\n", "selection back", MillisecondsSince(start));
    }
    // No text of only a's contains b, so a backtracking matcher can try many ways to split the
    // text among the stars before it fails.
    TimePathological("*a*a*a*a*a*b");
    TimePathological("*a*a*a*a*a*b*");
    return 0;
}
