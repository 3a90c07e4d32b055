// Searching and exploring a store of a million triples, end to end, through
// both kinds of store: the bundled store and Virtuoso, each loaded with the
// generated library network. What a neighbourhood holds is compared with the
// generated file itself, read here line by line.
//
// Both servers start once for the whole binary (it runs as one test).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LibraryNetwork.h"
#include "TarnStoreProcess.h"
#include "VirtuosoProcess.h"
#include "rdf/CDOMRDFgraph.h"
#include "rdf/MessageSink.h"
#include "store/NTriples.h"
#include "store/StoreConnection.h"
#include "store/StoreExploration.h"

namespace {

using testsupport::TarnStoreProcess;
using testsupport::VirtuosoProcess;

// expectedMethod is the search method that ChooseSearchMethod must pick for this store. It is Scan
// unless the entry names another.
struct Store {
    std::string name;
    store::StoreAddress address;
    store::SearchMethod expectedMethod = store::SearchMethod::Scan;
};

struct Servers {
    std::unique_ptr<TarnStoreProcess> tarn;
    std::unique_ptr<VirtuosoProcess> virtuoso;
    std::vector<Store> stores;
};

// A function-local static is built on the first call only, so both servers start once for the
// binary and live until exit. The bundled store is always the front entry of stores, which
// InvalidIriIsRefusedBeforeAnyRequest relies on.
Servers& Shared() {
    static Servers servers = [] {
        Servers made;
        made.tarn = std::make_unique<TarnStoreProcess>(testsupport::LibraryNetworkTarnOptions());
        made.stores.push_back({"tarn-store", {store::StoreKind::TarnStore, made.tarn->StoreUrl()}});
        if (VirtuosoProcess::Installed()) {
            made.virtuoso =
                std::make_unique<VirtuosoProcess>(testsupport::LibraryNetworkVirtuosoOptions());
            made.stores.push_back({"virtuoso",
                                   {store::StoreKind::SparqlEndpoint, made.virtuoso->SparqlUrl()},
                                   store::SearchMethod::VirtuosoTextIndex});
        } else {
            // In that case each test loops over the bundled store alone.
            std::fprintf(stderr,
                         "virtuoso-opensource-7-bin is not installed: only the bundled "
                         "store is tested\n");
        }
        return made;
    }();
    return servers;
}

// The lines of the generated file where `iri` is the subject or the object.
std::set<std::string> GeneratedNeighbourhood(const std::string& iri) {
    std::ifstream in(testsupport::LibraryNetworkFile());
    // The trailing space in the subject form and the " ." ending in the object form keep a longer
    // IRI from matching: for ex:a, a line that starts with <ex:ab> is not taken.
    const std::string asSubject = "<" + iri + "> ";
    const std::string asObject = " <" + iri + "> .";
    std::set<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(asSubject) || line.ends_with(asObject))
            lines.insert(line);
    }
    return lines;
}

// Comparing sets of N-Triples lines ignores order and duplicates and uses the same form as the
// generated file.
std::set<std::string> Lines(const rdf::CDOMRDFgraph& graph) {
    const std::vector<std::string> lines = store::NTriplesLines(graph);
    return {lines.begin(), lines.end()};
}

class BigStoreTest : public ::testing::Test {
protected:
    BigStoreTest() : m_connection(store::InternetSettings{}, m_messages) {}

    rdf::RecordingMessageSink m_messages;
    store::StoreConnection m_connection;
};

TEST_F(BigStoreTest, SearchFindsByLabelWordAndByIriPart) {
    for (const Store& s : Shared().stores) {
        SCOPED_TRACE(s.name);
        // One connection serves every store in a test, so its kind is set again before each store
        // is used.
        m_connection.SetStoreKind(s.address.kind);
        const store::SearchSettings settings;
        const store::SearchMethod method =
            store::ChooseSearchMethod(m_connection, s.address, settings);
        EXPECT_EQ(method, s.expectedMethod);
        const struct {
            const char* words;
            const char* graph;
            const char* expectedIri;
        } cases[] = {
            {"quixotic", "", testsupport::kAlmanacWork},
            {"LIGHTHOUSE almanac", testsupport::kLibraryNetworkGraph, testsupport::kAlmanacWork},
            {"Vexbridge", "", testsupport::kAlmanacAuthor},
            {"person/A00001", testsupport::kLibraryNetworkGraph, testsupport::kAlmanacAuthor},
        };
        // Each case must give exactly one hit. Word search ignores case ("LIGHTHOUSE"), a graph
        // may narrow the search, and part of an IRI finds its subject. Every hit's type must lie
        // in the library namespace.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.words);
            std::vector<store::SearchHit> hits;
            std::string error;
            ASSERT_TRUE(store::SearchStore(m_connection, s.address, {c.words, c.graph, 50, 0},
                                           method, settings, hits, error))
                << error;
            ASSERT_EQ(hits.size(), 1u);
            EXPECT_EQ(hits[0].iri, c.expectedIri);
            EXPECT_FALSE(hits[0].label.empty());
            EXPECT_EQ(hits[0].type.rfind("http://demo.tarndb.org/ns/library#", 0), 0u);
        }
        // Words that would break an unescaped request search for what they say.
        for (const char* words : {"\"}) } UNION { ?s ?p ?o } #", "back\\slash", "{ DROP ALL }"}) {
            SCOPED_TRACE(words);
            std::vector<store::SearchHit> hits;
            std::string error;
            EXPECT_TRUE(store::SearchStore(m_connection, s.address, {words, "", 50, 0}, method,
                                           settings, hits, error))
                << error;
            EXPECT_TRUE(hits.empty());
        }
        // A common word fills pages that do not overlap.
        std::vector<store::SearchHit> first, second;
        std::string error;
        ASSERT_TRUE(store::SearchStore(m_connection, s.address, {"harbour", "", 50, 0}, method,
                                       settings, first, error))
            << error;
        ASSERT_TRUE(store::SearchStore(m_connection, s.address, {"harbour", "", 50, 50}, method,
                                       settings, second, error))
            << error;
        EXPECT_EQ(first.size(), 50u);
        EXPECT_EQ(second.size(), 50u);
        for (const store::SearchHit& hit : second) {
            EXPECT_TRUE(std::none_of(first.begin(), first.end(), [&](const store::SearchHit& h) {
                return h.iri == hit.iri;
            })) << hit.iri;
        }
    }
}

TEST_F(BigStoreTest, AroundGivesExactlyTheNeighbourhood) {
    const std::set<std::string> expected = GeneratedNeighbourhood(testsupport::kAlmanacWork);
    // FetchAround returns the statements where the work is subject or object. With no graph named
    // and a page of 50, the whole neighbourhood fits, so nothing is left waiting.
    ASSERT_GT(expected.size(), 6u);  // its own six statements and the loans of it
    for (const Store& s : Shared().stores) {
        SCOPED_TRACE(s.name);
        m_connection.SetStoreKind(s.address.kind);
        rdf::CDOMRDFgraph graph;
        graph.Reset();
        std::vector<store::WaitingStatements> waiting;
        std::string error;
        ASSERT_TRUE(store::FetchAround(m_connection, s.address, testsupport::kAlmanacWork, "", 1,
                                       50, graph, waiting, error))
            << error;
        EXPECT_EQ(Lines(graph), expected);
        EXPECT_TRUE(waiting.empty());
    }
}

TEST_F(BigStoreTest, HubComesAPageAtATime) {
    for (const Store& s : Shared().stores) {
        SCOPED_TRACE(s.name);
        m_connection.SetStoreKind(s.address.kind);
        rdf::CDOMRDFgraph graph;
        graph.Reset();
        std::vector<store::WaitingStatements> waiting;
        std::string error;
        ASSERT_TRUE(store::FetchAround(m_connection, s.address, testsupport::kHubBranch,
                                       testsupport::kLibraryNetworkGraph, 1, 50, graph, waiting,
                                       error))
            << error;
        // The hub has 100002 statements, so the first page stops at 50 and the rest is recorded as
        // waiting: 100002 - 50 = 99952, with nextOffset marking where the next page starts.
        EXPECT_EQ(graph.TripleCount(), 50u);
        ASSERT_EQ(waiting.size(), 1u);
        EXPECT_EQ(waiting[0].iri, testsupport::kHubBranch);
        EXPECT_EQ(waiting[0].waiting, 100002 - 50);  // its type, its label and 100 000 loans

        // The next page adds 50 statements the first did not have.
        store::NeighbourCounts counts;
        const store::NeighbourhoodPage next{
            testsupport::kHubBranch, testsupport::kLibraryNetworkGraph, 50, waiting[0].nextOffset};
        ASSERT_TRUE(
            store::FetchNeighbourhoodPage(m_connection, s.address, next, graph, counts, error))
            << error;
        // After the second page the graph holds 100 triples. The counts split the total into
        // 100000 incoming and 2 outgoing, so StatementsAfter leaves 100002 - 100 = 99902.
        EXPECT_EQ(graph.TripleCount(), 100u);
        EXPECT_EQ(counts.in, 100000);
        EXPECT_EQ(counts.out, 2);
        EXPECT_EQ(store::StatementsAfter(next, counts), 100002 - 100);
    }
}

// Malformed IRIs, the empty one included, are rejected with an error that starts with "not a valid
// IRI", and the graph is left empty. The store's log keeps the same size, which shows that no
// request reached it.
TEST_F(BigStoreTest, InvalidIriIsRefusedBeforeAnyRequest) {
    const Store& tarn = Shared().stores.front();
    m_connection.SetStoreKind(tarn.address.kind);
    const size_t logBefore = Shared().tarn->LogText().size();
    for (const char* iri : {"not an iri", "http://demo.tarndb.org/big/a> ?p ?o } #", ""}) {
        SCOPED_TRACE(iri);
        rdf::CDOMRDFgraph graph;
        graph.Reset();
        std::vector<store::WaitingStatements> waiting;
        std::string error;
        EXPECT_FALSE(
            store::FetchAround(m_connection, tarn.address, iri, "", 1, 50, graph, waiting, error));
        EXPECT_EQ(error.rfind("not a valid IRI", 0), 0u) << error;
        EXPECT_EQ(graph.TripleCount(), 0u);
    }
    EXPECT_EQ(Shared().tarn->LogText().size(), logBefore);
}

}  // namespace
