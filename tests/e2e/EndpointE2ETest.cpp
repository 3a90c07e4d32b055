// Orb on standard SPARQL 1.1 endpoints, end to end: a Virtuoso server of the
// machine and the bundled store's /store/sparql, both holding the demo data,
// asked through Orb's store layer as the window asks (endpoint kind, the
// graph list CONSTRUCT, a graph's CONSTRUCT, catalog requests, form POSTs),
// with the replies read by Orb's parsers as their content type says. What a
// graph holds is compared with what the bundled store's own protocol gives.
//
// Both servers start once for the whole binary (it runs as one test).
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "NoQuestionsHost.h"
#include "TarnStoreProcess.h"
#include "VirtuosoProcess.h"
#include "catalog/Catalog.h"
#include "rdf/CDOMRDFgraph.h"
#include "rdf/MessageSink.h"
#include "sparql/FormValues.h"
#include "sparql/RuleSetUse.h"
#include "store/CDOMRDFloader.h"
#include "store/EndpointRequests.h"
#include "store/NTriples.h"
#include "store/StoreLists.h"
#include "store/StoreUrls.h"

namespace {

using testsupport::TarnStoreProcess;
using testsupport::VirtuosoProcess;

// One SPARQL endpoint under test: the name used in traces, the URL asked, and whether it is
// Virtuoso, which the tests read to expect Virtuoso's system graphs and Turtle prefixes, or to
// skip the bundled store's log check.
struct Endpoint {
    std::string name;
    std::string url;
    bool isVirtuoso = false;
};

// The servers, started by the first test that needs them and kept to the end.
struct Servers {
    // Always started; its protocol gives the expected graphs, and its endpoint is its store URL
    // with "/sparql" appended.
    std::unique_ptr<TarnStoreProcess> tarn;
    // Null when Virtuoso is not installed; the tests that need Virtuoso skip on that.
    std::unique_ptr<VirtuosoProcess> virtuoso;
    // The endpoints every test loops over: the bundled store first, then Virtuoso when it runs.
    std::vector<Endpoint> endpoints;
};

// The lambda runs on the first call only, as a function-local static is initialised once, so both
// servers start once and live until the program ends; every later call returns the same object.
Servers& Shared() {
    static Servers servers = [] {
        Servers made;
        made.tarn = std::make_unique<TarnStoreProcess>();
        made.endpoints.push_back({"tarn-store", made.tarn->StoreUrl() + "/sparql", false});
        if (VirtuosoProcess::Installed()) {
            made.virtuoso = std::make_unique<VirtuosoProcess>();
            made.endpoints.push_back({"virtuoso", made.virtuoso->SparqlUrl(), true});
        } else {
            // The run goes on with one endpoint instead of failing, and says on stderr what goes
            // untested.
            std::fprintf(stderr,
                         "virtuoso-opensource-7-bin is not installed (scripts/setup installs it): "
                         "only the bundled store's endpoint is tested\n");
        }
        return made;
    }();
    return servers;
}

// Sorted N-Triples lines with every blank-node label made the same, so
// graphs read from different servers compare.
std::vector<std::string> Comparable(const rdf::CDOMRDFgraph& graph) {
    std::vector<std::string> lines;
    for (std::string line : store::NTriplesLines(graph)) {
        // Each label runs from "_:" to the next space and becomes "_:b"; the next search starts at
        // at + 3, just past the three characters written. For example "_:node12 <p> _:x ." becomes
        // "_:b <p> _:b .".
        for (size_t at = line.find("_:"); at != std::string::npos; at = line.find("_:", at + 3)) {
            const size_t end = line.find(' ', at);
            line.replace(at, end - at, "_:b");
        }
        lines.push_back(line);
    }
    // Sorting makes the order the servers list statements in irrelevant.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Each test gets a fresh message sink and a connection set to the endpoint kind, so every URL
// loaded through it is treated as an endpoint request.
class EndpointE2E : public ::testing::Test {
protected:
    EndpointE2E() : m_connection(store::InternetSettings{}, m_messages) {
        m_connection.SetStoreKind(store::StoreKind::SparqlEndpoint);
    }

    // Loads a URL as a document load does; a failure is a test failure.
    bool Load(const std::string& url, rdf::CDOMRDFgraph& graph) {
        // The error text and reply content type are copied into the fixture because the loader is
        // gone when the test checks them.
        store::CDOMRDFloader loader(m_connection, graph);
        const bool loaded = loader.Load(url, url);
        m_lastError = loader.errorBuffer;
        m_lastContentType = loader.transfer.contentType;
        return loaded;
    }

    // A graph through the bundled store's own protocol.
    rdf::CDOMRDFgraph StoreProtocolGraph(const std::string& name) {
        // A connection left at its default kind, unlike m_connection, so the graph URL is read
        // through the bundled store's own protocol; it reports into the same sink, so
        // ExpectNoMessages covers it as well.
        store::StoreConnection tarnKind(store::InternetSettings{}, m_messages);
        rdf::CDOMRDFgraph graph;
        store::CDOMRDFloader loader(tarnKind, graph);
        const std::string url = store::GraphUrl(Shared().tarn->StoreUrl(), name);
        EXPECT_TRUE(loader.Load(url, url)) << loader.errorBuffer;
        return graph;
    }

    void ExpectNoMessages() {
        for (const auto& entry : m_messages.entries)
            ADD_FAILURE() << entry.text;
        // Clearing lets the next endpoint of a loop start with an empty sink.
        m_messages.entries.clear();
    }

    // Declared before m_connection, which takes it in its constructor; members are built in
    // declaration order, so the sink exists first.
    rdf::RecordingMessageSink m_messages;
    store::StoreConnection m_connection;
    std::string m_lastError;
    std::string m_lastContentType;
};

// An endpoint gives the graph list but no rule-set list, so the rules graph stays empty; each demo
// graph's listed count must equal the statements the store protocol gives for it.
TEST_F(EndpointE2E, GraphListWithCountsAndNoRuleSets) {
    for (const Endpoint& endpoint : Shared().endpoints) {
        SCOPED_TRACE(endpoint.name);
        rdf::CDOMRDFgraph graphs;
        rdf::CDOMRDFgraph rules;
        const store::StoreListsLoaded loaded =
            store::RefreshStoreLists(m_connection, endpoint.url, graphs, rules);
        ASSERT_TRUE(loaded.graphs);
        EXPECT_FALSE(loaded.rules);
        EXPECT_TRUE(rules.items.empty());
        for (const std::string& file : testsupport::DemoDataFiles()) {
            const std::string name = testsupport::DemoGraphName(file);
            const rdf::CDOMRDFgraph expected = StoreProtocolGraph(name);
            EXPECT_EQ(store::GraphTripleCount(graphs, name),
                      static_cast<long long>(expected.TripleCount()))
                << name;
        }
        // Virtuoso lists its own system graphs too, as it has them.
        if (endpoint.isVirtuoso) {
            // Strictly greater: the demo graphs alone would only reach equality.
            EXPECT_GT(graphs.items.size(), testsupport::DemoDataFiles().size());
        }
        ExpectNoMessages();
    }
}

// Every demo graph fetched from each endpoint as Orb fetches one must hold, blank labels evened
// out, the same statements as through the bundled store's protocol.
TEST_F(EndpointE2E, EveryDemoGraphHoldsWhatTheStoreProtocolGives) {
    for (const Endpoint& endpoint : Shared().endpoints) {
        for (const std::string& file : testsupport::DemoDataFiles()) {
            const std::string name = testsupport::DemoGraphName(file);
            SCOPED_TRACE(endpoint.name + " " + name);
            std::string url = store::StoreGraphUrl(store::StoreKind::SparqlEndpoint, endpoint.url,
                                                   name, m_messages);
            const std::vector<std::string> expected = Comparable(StoreProtocolGraph(name));
            rdf::CDOMRDFgraph graph;
            ASSERT_TRUE(Load(url, graph)) << m_lastError;
            // Asked as Orb asks an endpoint (N-Triples first), every statement
            // comes back, those whose predicate RDF/XML cannot write
            // ("1st-count", "column#9a", urn: names) included.
            if (file == "samples/awkward-names.ttl") {
                // The full count of that sample, so a reply that dropped the statements named
                // above would fall short.
                EXPECT_EQ(graph.TripleCount(), 34u);
            }
            EXPECT_EQ(Comparable(graph), expected);
            ExpectNoMessages();
        }
    }
}

TEST_F(EndpointE2E, TurtleAndNTriplesRepliesGiveTheSameGraph) {
    // The catalogue graph holds blank nodes, so the labels evened out by Comparable matter here.
    const std::string name = "http://graphs.tarndb.org/library/catalogue";
    const std::vector<std::string> expected = Comparable(StoreProtocolGraph(name));
    for (const Endpoint& endpoint : Shared().endpoints) {
        const std::string url =
            store::StoreGraphUrl(store::StoreKind::SparqlEndpoint, endpoint.url, name, m_messages);
        // Both servers take a format parameter that wins over the Accept header.
        for (const char* format : {"text/turtle", "application/n-triples"}) {
            SCOPED_TRACE(endpoint.name + " " + format);
            rdf::CDOMRDFgraph graph;
            ASSERT_TRUE(Load(url + "&format=" + store::EscapeUrlText(format), graph))
                << m_lastError;
            // A match at position 0 means the content type starts with the asked format, so
            // parameters such as a charset after it still pass.
            EXPECT_EQ(m_lastContentType.rfind(format, 0), 0u) << m_lastContentType;
            EXPECT_EQ(Comparable(graph), expected);
            if (endpoint.isVirtuoso && std::string(format) == "text/turtle") {
                // The reply's prefixes reach the graph's table (the bundled
                // store's Turtle declares none).
                EXPECT_EQ(graph.prefixes.count("http://demo.tarndb.org/ns/library#"), 1u);
            }
            ExpectNoMessages();
        }
    }
}

TEST_F(EndpointE2E, VirtuosoCompressesAndOrbReadsIt) {
    if (!Shared().virtuoso)
        GTEST_SKIP() << "no Virtuoso";
    // The reply as Orb asks for it (Orb's endpoint Accept and Accept-Encoding
    // headers) comes compressed.
    const std::string url =
        store::StoreGraphUrl(store::StoreKind::SparqlEndpoint, Shared().virtuoso->SparqlUrl(),
                             "http://graphs.tarndb.org/library/circulation/2023", m_messages);
    // A plain curl request outside Orb's loader, so the reply headers can be read directly.
    CURL* curl = curl_easy_init();
    curl_slist* headers =
        curl_slist_append(nullptr, std::string(store::kEndpointAcceptHeader).c_str());
    std::string head;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // An empty string makes curl offer every encoding it supports and decode the reply itself.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    // The body is dropped: the callback reports every byte as taken. The unary plus turns each
    // captureless lambda into a plain function pointer, which curl's variadic setopt needs.
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION,
        +[](char*, size_t size, size_t count, void*) { return size * count; });
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &head);
    curl_easy_setopt(
        curl, CURLOPT_HEADERFUNCTION, +[](char* data, size_t size, size_t count, void* context) {
            static_cast<std::string*>(context)->append(data, size * count);
            return size * count;
        });
    ASSERT_EQ(curl_easy_perform(curl), CURLE_OK);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    // Header names are case-insensitive, so the text is lowercased before searching.
    std::transform(head.begin(), head.end(), head.begin(), ::tolower);
    EXPECT_NE(head.find("content-encoding: gzip"), std::string::npos) << head;

    rdf::CDOMRDFgraph graph;
    // The same compressed reply, read by Orb's loader, must give all 10000 statements of the 2023
    // circulation graph.
    ASSERT_TRUE(Load(url, graph)) << m_lastError;
    EXPECT_EQ(graph.TripleCount(), 10000u);
}

TEST_F(EndpointE2E, DemoCatalogRequestsRunOrAreRefusedForRules) {
    testsupport::NoQuestionsHost host;
    catalog::Catalog demo(m_messages, host);
    ASSERT_TRUE(demo.ReadCatalog(testsupport::DemoCatalogPath()));
    for (const Endpoint& endpoint : Shared().endpoints) {
        int run = 0;
        int refused = 0;
        for (const auto& entry : demo.g_catalogRequests) {
            SCOPED_TRACE(endpoint.name + " " + entry->name);
            std::string text = entry->sparql;
            // Exactly one demo request uses rule sets; it is counted and not sent.
            if (sparql::UsesRuleSets(text)) {
                ++refused;  // the request pane refuses it for an endpoint
                continue;
            }
            if (!entry->formVars.empty()) {
                std::map<std::string, sparql::FormFieldInput> inputs;
                for (const auto& [variableName, variable] : entry->formVars)
                    inputs[variableName].text =
                        variable.datatype == "xsd:string" ? "fr" : "person:P004";
                sparql::FormValues values;
                std::string error;
                ASSERT_TRUE(sparql::ReadFormValues(entry->formVars, inputs, demo.g_globalPrefixes,
                                                   values, error))
                    << error;
                ASSERT_TRUE(sparql::ApplyFormValues(entry->formVars, text, values, &error))
                    << error;
            }
            std::vector<std::string> graphs;
            // Only entries of the request kind carry FROM graphs; the others go with none.
            if (entry->kind == catalog::kRequestKind) {
                const auto& request = static_cast<const catalog::CSparqlRequest&>(*entry);
                graphs.assign(request.fromGraphs.begin(), request.fromGraphs.end());
            }
            rdf::CDOMRDFgraph graph;
            EXPECT_TRUE(Load(store::QueryUrl(endpoint.url, text, graphs), graph)) << m_lastError;
            EXPECT_GT(graph.TripleCount(), 0u) << text;
            ++run;
        }
        EXPECT_GE(run, 3);
        EXPECT_EQ(refused, 1);
        ExpectNoMessages();
    }
}

TEST_F(EndpointE2E, ARequestOf20000CharactersGoesByPost) {
    // A long request, as a long form or a generated one makes it: a VALUES
    // list of many IRIs.
    std::string values;
    for (int i = 0; values.size() < 20000; ++i)
        values += " <http://demo.tarndb.org/id/person/P" + std::to_string(1000 + i) + ">";
    std::string listed;
    for (size_t at = values.find(" <"); at != std::string::npos; at = values.find(" <", at + 1))
        listed += (listed.empty() ? "" : ", ") + values.substr(at + 1, values.find('>', at) - at);
    const std::string request =
        "CONSTRUCT { ?s ?p ?o } WHERE { ?s ?p ?o FILTER(?s NOT IN (" + listed + ")) }";
    ASSERT_GE(request.size(), 20000u);
    for (const Endpoint& endpoint : Shared().endpoints) {
        SCOPED_TRACE(endpoint.name);
        const std::string url =
            store::QueryUrl(endpoint.url, request, {"http://graphs.tarndb.org/library/people"});
        // The URL is longer than a GET may be, so Load must send the request by POST.
        ASSERT_GT(url.size(), store::kMaxGetUrlBytes);
        rdf::CDOMRDFgraph graph;
        ASSERT_TRUE(Load(url, graph)) << m_lastError;
        // The expected graph is the whole people graph, so the filter must leave every statement
        // in.
        EXPECT_EQ(Comparable(graph),
                  Comparable(StoreProtocolGraph("http://graphs.tarndb.org/library/people")));
        if (!endpoint.isVirtuoso) {
            const std::string log = Shared().tarn->LogText();
            // For the bundled store its request log shows the POST reached the endpoint path.
            EXPECT_NE(log.rfind("POST /store/sparql"), std::string::npos) << log.substr(0, 2000);
        }
        ExpectNoMessages();
    }
}

TEST_F(EndpointE2E, AnHtmlOrUnreadableAnswerIsNamed) {
    if (!Shared().virtuoso)
        GTEST_SKIP() << "no Virtuoso";
    const std::string url =
        store::StoreGraphUrl(store::StoreKind::SparqlEndpoint, Shared().virtuoso->SparqlUrl(),
                             "http://graphs.tarndb.org/library/people", m_messages);
    // An HTML page and a format Orb cannot read both fail, each with an error that begins with the
    // given text.
    const struct {
        const char* format;
        const char* messageStart;
    } cases[] = {
        {"text/html",
         "the store answered with an HTML page, not RDF (status 200, content type "
         "text/html"},
        {"application/ld+json", "the store answered with content type application/ld+json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // Cleared per case so the sink holds only this case's message, which must be the error
        // itself.
        m_messages.entries.clear();
        rdf::CDOMRDFgraph graph;
        EXPECT_FALSE(Load(url + "&format=" + store::EscapeUrlText(c.format), graph));
        EXPECT_EQ(m_lastError.rfind(c.messageStart, 0), 0u) << m_lastError;
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{m_lastError});
    }
    m_messages.entries.clear();
}

}  // namespace
