// The full-query checker's speed: a generated SELECT of about 1 MB that uses
// paths, aggregates, subqueries, BIND, VALUES and MINUS, and every query of the
// W3C syntax suites in turn; beside it the CONSTRUCT checker on a CONSTRUCT of
// the same size, in the same run. Target: at least 10 MB/s.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sparql/CheckSparql.h"
#include "sparql/QueryCheck.h"

namespace {

std::string GenerateSelect(std::size_t bytes) {
    std::string text =
        "PREFIX ex: <http://example.org/ns#>\nPREFIX foaf: <http://xmlns.com/foaf/0.1/>\n"
        "SELECT ?s (COUNT(DISTINCT ?o0) AS ?n) (SAMPLE(?name) AS ?any) WHERE {\n";
    // The loop tests the size before appending, so the result overshoots `bytes` by less than one
    // block plus the closing line. Each block's variables carry its index, so block 0 supplies the
    // `?o0` counted in the header.
    for (int i = 0; bytes > text.size(); ++i) {
        const std::string n = std::to_string(i);
        // The C++ `\\\"` puts an escaped quote inside the SPARQL literal, so string escapes are
        // also checked on every block.
        text += "  ?s ex:p" + n + "/foaf:knows* ?o" + n + " . OPTIONAL { ?o" + n +
                " foaf:name ?name" + n + " FILTER(lang(?name" + n +
                ") = 'en') }\n  BIND(STRLEN(?name" + n + ") + " + n + " AS ?len" + n +
                ") MINUS { ?o" + n + " a ex:Hidden }\n" + "  { SELECT ?x" + n + " WHERE { ?x" + n +
                " ex:q \"v\\\"" + n + "\"@en } LIMIT 5 } VALUES ?v" + n + " { 1 2.5 <urn:x> }\n";
    }
    // The last triple and brace close the WHERE group opened in the header, then GROUP BY, HAVING,
    // ORDER BY and LIMIT end the query.
    return text +
           "  ?s foaf:name ?name } GROUP BY ?s HAVING(COUNT(*) > 1) ORDER BY DESC(?n) LIMIT 100";
}

std::string GenerateConstruct(std::size_t bytes) {
    std::string text = "PREFIX ex: <http://example.org/ns#>\nCONSTRUCT { ?s ex:p ?o } WHERE {\n";
    // Same growth rule as GenerateSelect: blocks are appended until the text reaches `bytes`, and
    // the closing brace comes after.
    for (int i = 0; bytes > text.size(); ++i) {
        const std::string n = std::to_string(i);
        text += "  ?s" + n + " ex:p" + n + " ?o" + n + " . OPTIONAL { ?o" + n + " ex:name \"n\\\"" +
                n + "\"@en } FILTER (?o" + n + " > " + n + ".5 && regex(str(?s" + n +
                "), \"^http\", \"i\"))\n";
    }
    return text + "}";
}

// Megabytes per second of `check` over `texts`, repeated to about 20 MB, by the
// wall clock and by the processor time of this process (which a loaded machine
// does not stretch).
struct Rates {
    double wall;
    double processor;
};

template <typename Check>
Rates Rate(const std::vector<std::string>& texts, Check check) {
    std::size_t bytes = 0;
    for (const std::string& text : texts)
        bytes += text.size();
    // Rounds bring the total to about 20 MiB. For example, a text just over 1 MiB gives 19.99
    // truncated to 19, plus 1, so 20 rounds.
    const int rounds = static_cast<int>(20.0 * 1024 * 1024 / bytes) + 1;
    const auto start = std::chrono::steady_clock::now();
    // std::clock counts processor time used by this process, so waiting on other processes does
    // not lower the second rate.
    const std::clock_t processorStart = std::clock();
    for (int i = 0; i < rounds; ++i) {
        for (const std::string& text : texts)
            check(text);
    }
    const double processor = static_cast<double>(std::clock() - processorStart) / CLOCKS_PER_SEC;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The total is in decimal megabytes (1e6), while the round count was sized in binary
    // mebibytes.
    const double megabytes = static_cast<double>(bytes) * rounds / 1e6;
    return {megabytes / seconds, megabytes / processor};
}

void PrintRate(const std::string& what, std::size_t bytes, Rates rates) {
    std::printf("%-44s %10zu %8.1f %10.1f\n", what.c_str(), bytes, rates.wall, rates.processor);
}

// Takes every `.rq` file one level inside each directory under `conformance` whose name starts
// with "sparql". Each file is read whole in binary mode, in whatever order the directory iterator
// yields.
std::vector<std::string> SuiteQueries() {
    std::vector<std::string> texts;
    const std::filesystem::path root = std::filesystem::path(ORB_SHARED_DIR) / "conformance";
    for (const auto& dir : std::filesystem::directory_iterator(root)) {
        // `rfind(prefix, 0)` only matches at position 0, so this is a starts-with test.
        if (dir.path().filename().string().rfind("sparql", 0) != 0)
            continue;
        for (const auto& file : std::filesystem::directory_iterator(dir.path())) {
            if (file.path().extension() != ".rq")
                continue;
            std::ifstream in(file.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            texts.push_back(text.str());
        }
    }
    return texts;
}

}  // namespace

int main() {
    const std::string select = GenerateSelect(1024 * 1024);
    const std::string construct = GenerateConstruct(1024 * 1024);
    const auto full = sparql::CheckQuery(select);
    // Both generated requests must be accepted before any timing, so the rates below are for input
    // that is checked to its end. On refusal, the full checker's error text is printed and the run
    // returns 1.
    if (!full.accepted || !sparql::CheckRequest(construct).accepted) {
        std::printf("a generated request was refused: %s\n", full.errorText.c_str());
        return 1;
    }
    const std::vector<std::string> suite = SuiteQueries();
    std::size_t suiteBytes = 0;
    for (const std::string& text : suite)
        suiteBytes += text.size();

    std::printf("%-44s %10s %8s %10s\n", "checked", "bytes", "MB/s", "CPU MB/s");
    // Results are thrown away; only the time of each check counts.
    PrintRate("full checker, 1 MB SELECT", select.size(),
              Rate({select}, [](const std::string& t) { sparql::CheckQuery(t); }));
    // The full checker and the CONSTRUCT checker are timed on the same CONSTRUCT text, so their
    // rows can be compared directly.
    PrintRate("full checker, 1 MB CONSTRUCT", construct.size(),
              Rate({construct}, [](const std::string& t) { sparql::CheckQuery(t); }));
    PrintRate("CONSTRUCT checker, 1 MB CONSTRUCT", construct.size(),
              Rate({construct}, [](const std::string& t) { sparql::CheckRequest(t); }));
    PrintRate("full checker, W3C suites (" + std::to_string(suite.size()) + " queries)", suiteBytes,
              Rate(suite, [](const std::string& t) { sparql::CheckQuery(t); }));
    // The suite's queries are mostly not CONSTRUCT requests, so this row mainly times refusals.
    PrintRate("CONSTRUCT checker, W3C suites (refuses most)", suiteBytes,
              Rate(suite, [](const std::string& t) { sparql::CheckRequest(t); }));
    return 0;
}
