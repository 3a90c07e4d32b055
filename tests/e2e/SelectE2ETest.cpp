// SELECT, ASK and DESCRIBE against both kinds of SPARQL endpoint, end to end:
// Virtuoso and the bundled store's /store/sparql, both holding the demo data.
// Results are asked and read as the window and `orb select` ask and read them
// (FetchResults), and `orb select` itself prints the W3C CSV and TSV text.
// Both servers start once for the whole binary (it runs as one test).
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Subcommands.h"
#include "TarnStoreProcess.h"
#include "VirtuosoProcess.h"
#include "rdf/CDOMRDFgraph.h"
#include "rdf/MessageSink.h"
#include "sparql/FormValues.h"
#include "sparql/QueryCheck.h"
#include "store/CDOMRDFloader.h"
#include "store/ResultsRequest.h"
#include "store/ResultsText.h"
#include "store/StoreUrls.h"

namespace {

using testsupport::TarnStoreProcess;
using testsupport::VirtuosoProcess;

// One server under test: `name` labels each failure through SCOPED_TRACE, and `url` is the SPARQL
// address that queries are sent to.
struct Endpoint {
    std::string name;
    std::string url;
};

// Holding the process objects here keeps both servers running for as long as the static in Shared
// lives. `endpoints` always lists tarn-store first and Virtuoso second, and Virtuoso is present
// only when it is installed.
struct Servers {
    std::unique_ptr<TarnStoreProcess> tarn;
    std::unique_ptr<VirtuosoProcess> virtuoso;
    std::vector<Endpoint> endpoints;
};

// The function-local static is built on the first call only, so each test that calls Shared reuses
// the same two running servers. This starts them once for the whole binary, not once per test.
Servers& Shared() {
    static Servers servers = [] {
        Servers made;
        made.tarn = std::make_unique<TarnStoreProcess>();
        // The bundled store is asked at the SPARQL address that StoreSparqlUrl derives from its
        // base URL, not at the base URL itself.
        made.endpoints.push_back({"tarn-store", store::StoreSparqlUrl(made.tarn->StoreUrl())});
        // A machine without Virtuoso still runs every test, against tarn-store alone, rather than
        // failing.
        if (VirtuosoProcess::Installed()) {
            made.virtuoso = std::make_unique<VirtuosoProcess>();
            made.endpoints.push_back({"virtuoso", made.virtuoso->SparqlUrl()});
        } else {
            std::cerr << "virtuoso-opensource-7-bin is not installed: tarn-store only\n";
        }
        return made;
    }();
    return servers;
}

// Keeps messages and warnings in one list, so Ask can fold both kinds into the reply's error text.
class RecordingSink : public rdf::MessageSink {
public:
    void ShowMessage(std::string_view text) override { shown.emplace_back(text); }
    void ShowWarning(std::string_view text) override { shown.emplace_back(text); }
    std::vector<std::string> shown;
};

// Runs a query the way the window does: a SPARQL-endpoint connection, then FetchResults, then the
// query checker. Its column list is used to reorder the result, so tests can index cells in the
// order the query names its variables, whatever order the server sends. Every query given here
// must also pass CheckQuery.
store::ResultsReply Ask(const Endpoint& endpoint, const std::string& text) {
    RecordingSink messages;
    store::InternetSettings settings;
    // Virtuoso works out the 100 000-row join for about a minute before its
    // first byte: longer than a window waits for a silent store by default.
    settings.stallSeconds = 300;
    store::StoreConnection connection(settings, messages);
    // Both servers are treated as plain SPARQL endpoints, the bundled store included.
    connection.SetStoreKind(store::StoreKind::SparqlEndpoint);
    store::ResultsReply reply = store::FetchResults(connection, endpoint.url, text);
    // Appending the messages makes any `ASSERT_TRUE(reply.ok) << reply.error` print what the
    // connection reported.
    for (const std::string& message : messages.shown)
        reply.error += message;  // a connection failure is told to the sink
    const sparql::QueryCheckResult check = sparql::CheckQuery(text);
    EXPECT_TRUE(check.accepted) << check.errorText;
    // Reorders the result's columns to `check.columns`, the order CheckQuery found in the query
    // text.
    store::OrderColumns(reply.result, check.columns);
    return reply;
}

// TarnStoreE2E expects this graph to hold 10 000 triples.
const char* const kCirculation2023 = "http://graphs.tarndb.org/library/circulation/2023";

// The 10 000 triples joined with the 10 values of ?n give 10 000 × 10 = 100 000 rows. Every row is
// checked for four cells and an IRI subject.
TEST(SelectE2E, AHundredThousandRows) {
    const std::string text = std::string("SELECT ?s ?p ?o ?n WHERE { GRAPH <") + kCirculation2023 +
                             "> { ?s ?p ?o } VALUES ?n { 1 2 3 4 5 6 7 8 9 10 } }";
    for (const Endpoint& endpoint : Shared().endpoints) {
        SCOPED_TRACE(endpoint.name);
        // The time is only printed, for information; no test depends on it.
        const auto start = std::chrono::steady_clock::now();
        const store::ResultsReply reply = Ask(endpoint, text);
        std::cerr << endpoint.name << ": 100 000 rows in "
                  << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
                  << " s\n";
        ASSERT_TRUE(reply.ok) << reply.error;
        EXPECT_EQ(reply.result.variables, (std::vector<std::string>{"s", "p", "o", "n"}));
        ASSERT_EQ(reply.result.rows.size(), 100000u);
        // The ASSERTs stop at the first bad row, so a broken reply reports once instead of 100 000
        // times.
        for (const auto& row : reply.result.rows) {
            ASSERT_EQ(row.size(), 4u);
            ASSERT_EQ(row[0].kind, store::TermKind::Iri);
        }
    }
}

TEST(SelectE2E, AskAnswersBothWays) {
    for (const Endpoint& endpoint : Shared().endpoints) {
        SCOPED_TRACE(endpoint.name);
        // Each pair is a query and its expected answer. The title property occurs in the demo
        // data, and the second property IRI occurs nowhere, so it gives false.
        for (const auto& [text, answer] :
             {std::pair{"ASK { ?s <http://demo.tarndb.org/ns/library#title> ?t }", true},
              std::pair{"ASK { ?s <urn:orb:no-such-property> ?o }", false}}) {
            const store::ResultsReply reply = Ask(endpoint, text);
            ASSERT_TRUE(reply.ok) << reply.error;
            EXPECT_TRUE(reply.result.isBoolean);
            EXPECT_EQ(reply.result.boolean, answer) << text;
        }
    }
}

// One row that holds each kind of cell: IRI, blank node, language-tagged literal, typed integer, a
// plain literal with a comma and quotes, and an OPTIONAL variable left unbound. The row is then
// checked in both W3C text formats.
TEST(SelectE2E, EveryKindOfTermAndAnUnboundCell) {
    // In the SPARQL text the plain literal is written `"a,\"b\""`, so its value is `a,"b"`. That
    // value needs quoting in CSV and escaping in TSV.
    const std::string text =
        "SELECT ?iri ?blank ?lang ?typed ?plain ?none WHERE {"
        " ?iri <http://demo.tarndb.org/ns/library#publication> ?blank ."
        " ?blank <http://www.w3.org/2000/01/rdf-schema#label> \"Tamsin Press\" ."
        " BIND(\"chat\"@fr AS ?lang) BIND(5 AS ?typed) BIND(\"a,\\\"b\\\"\" AS ?plain)"
        " OPTIONAL { ?iri <urn:orb:no-such-property> ?none } }";
    for (const Endpoint& endpoint : Shared().endpoints) {
        SCOPED_TRACE(endpoint.name);
        const store::ResultsReply reply = Ask(endpoint, text);
        ASSERT_TRUE(reply.ok) << reply.error;
        ASSERT_EQ(reply.result.rows.size(), 1u);
        const auto& row = reply.result.rows[0];
        ASSERT_EQ(row.size(), 6u);
        EXPECT_EQ(row[0].kind, store::TermKind::Iri);
        EXPECT_EQ(row[1].kind, store::TermKind::Blank);
        EXPECT_EQ(row[2].language, "fr");
        EXPECT_EQ(row[3].datatype, "http://www.w3.org/2001/XMLSchema#integer");
        EXPECT_EQ(row[4].value, "a,\"b\"");
        EXPECT_EQ(row[5].kind, store::TermKind::Unbound);
        // The W3C text formats of the row; the blank node's label is the
        // store's own.
        const std::string blank = "_:" + row[1].value;
        const std::string iri = row[0].value;
        // In CSV the header has bare names, lines end in CRLF, IRIs and literals appear as bare
        // values (`chat`, `5`), and `a,"b"` is quoted with its quotes doubled. The unbound cell is
        // the empty field at the end.
        EXPECT_EQ(store::ResultsAsCsv(reply.result), "iri,blank,lang,typed,plain,none\r\n" + iri +
                                                         "," + blank +
                                                         ",chat,5,\"a,\"\"b\"\"\",\r\n");
        const std::string tsv = store::ResultsAsTsv(reply.result);
        // In TSV the header names carry `?`, IRIs are in angle brackets, and literals keep their
        // language tag or datatype with their quotes backslash-escaped. Lines end in LF only, and
        // the unbound cell is an empty last field.
        EXPECT_EQ(tsv,
                  "?iri\t?blank\t?lang\t?typed\t?plain\t?none\n"
                  "<" +
                      iri + ">\t" + blank +
                      "\t\"chat\"@fr\t\"5\"^^<http://www.w3.org/2001/XMLSchema#integer>\t"
                      "\"a,\\\"b\\\"\"\t\n");
    }
}

// `$work` is a form variable. CheckQuery must report it, and ApplyFormValues writes the given IRI
// into `text` in place before the query goes to each endpoint.
TEST(SelectE2E, FormVariablesInASelect) {
    std::string text =
        "SELECT ?title WHERE { $work <http://demo.tarndb.org/ns/library#title> ?title } "
        "ORDER BY ?title";
    const sparql::QueryCheckResult check = sparql::CheckQuery(text);
    ASSERT_TRUE(check.accepted) << check.errorText;
    ASSERT_EQ(check.formVariables, (std::set<std::string>{"work"}));
    sparql::FormVariables variables{{"work", {"Work", ""}}};
    ASSERT_TRUE(sparql::ApplyFormValues(variables, text,
                                        {{"work", "http://demo.tarndb.org/id/work/W0009"}}));
    for (const Endpoint& endpoint : Shared().endpoints) {
        SCOPED_TRACE(endpoint.name);
        const store::ResultsReply reply = Ask(endpoint, text);
        ASSERT_TRUE(reply.ok) << reply.error;
        // A set of value@language pairs makes the check independent of row order and of how each
        // server sorts the two titles.
        std::set<std::string> titles;
        for (const auto& row : reply.result.rows)
            titles.insert(row[0].value + "@" + row[0].language);
        EXPECT_EQ(titles,
                  (std::set<std::string>{"Les rivières se souviennent@fr", "Rivers Remember@en"}));
    }
}

// A DESCRIBE result is loaded through CDOMRDFloader, the way RDF is loaded into a graph. QueryUrl
// gets no graph names. Only "more than three triples" is checked, since each store chooses what a
// description holds.
TEST(SelectE2E, DescribeDrawsAGraph) {
    for (const Endpoint& endpoint : Shared().endpoints) {
        SCOPED_TRACE(endpoint.name);
        RecordingSink messages;
        store::StoreConnection connection(store::InternetSettings{}, messages);
        connection.SetStoreKind(store::StoreKind::SparqlEndpoint);
        rdf::CDOMRDFgraph graph;
        // Reset is called before the graph takes any triples, as RdfLikeModel in the layout
        // fixtures also does.
        graph.Reset();
        store::CDOMRDFloader loader(connection, graph);
        const std::string url =
            store::QueryUrl(endpoint.url, "DESCRIBE <http://demo.tarndb.org/id/work/W0009>", {});
        ASSERT_TRUE(loader.Load(url, url)) << loader.errorBuffer;
        EXPECT_GT(graph.TripleCount(), 3u);
    }
}

TEST(SelectE2E, OrbSelectPrintsCsvAndTsvAndReportsRefusals) {
    // endpoints[0] is tarn-store on every machine, because Shared pushes it first.
    const Endpoint& endpoint = Shared().endpoints[0];
    const std::string request =
        "SELECT ?title WHERE { <http://demo.tarndb.org/id/work/W0009> "
        "<http://demo.tarndb.org/ns/library#title> ?title FILTER(lang(?title) = 'en') }";
    // Runs `orb select` in-process. "select" is placed as the first argv entry. std::cin is given
    // the `input` text, so the "-" argument reads the query from it, and stdout and stderr are
    // captured. The pointers in `argv` point into `arguments`, which outlives the call. cin's
    // buffer is put back before returning.
    auto run = [](std::vector<std::string> arguments, const std::string& input) {
        arguments.insert(arguments.begin(), "select");
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        std::istringstream in(input);
        std::streambuf* saved = std::cin.rdbuf(in.rdbuf());
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int code = RunSelectCommand(static_cast<int>(argv.size()), argv.data());
        std::string out = ::testing::internal::GetCapturedStdout();
        std::string err = ::testing::internal::GetCapturedStderr();
        std::cin.rdbuf(saved);
        return std::tuple{code, out, err};
    };
    const std::string storeUrl = Shared().tarn->StoreUrl();
    // With --store and no --format the output is CSV: a bare header, CRLF line ends, and the
    // literal's value without its language tag.
    EXPECT_EQ(run({"--store", storeUrl, "-"}, request),
              std::tuple(0, std::string("title\r\nRivers Remember\r\n"), std::string()));
    // The same query through --endpoint with `--format tsv` keeps the `@en` tag and prints the
    // header as `?title`.
    EXPECT_EQ(run({"--endpoint", endpoint.url, "--format", "tsv", "-"}, request),
              std::tuple(0, std::string("?title\n\"Rivers Remember\"@en\n"), std::string()));
    // The checker speaks first; then the store's own refusal, cleaned.
    EXPECT_EQ(run({"--store", storeUrl, "-"}, "SELECT * { ?s lib:x ?o }"),
              std::tuple(1, std::string(),
                         std::string("prefix 'lib' not declared\r\n\"SELECT * { ?s lib:x\"\n")));
    // The query passes the checker, but the store refuses the SERVICE call with status 400. Only
    // the start of the message is fixed, so the rest of the store's wording may vary.
    const auto [code, out, err] =
        run({"--store", storeUrl, "-"}, "SELECT * { SERVICE <http://127.0.0.1:1/> { ?s ?p ?o } }");
    EXPECT_EQ(code, 1);
    // `rfind(prefix, 0) == 0` checks whether `err` begins with that prefix.
    EXPECT_EQ(err.rfind("the store answered with status 400: ", 0), 0u) << err;
}

}  // namespace
