// An endpoint that caps its answers silently: Virtuoso with its
// ResultSetMaxRows left at 10000 cuts the 12 000-triple graph short and still
// answers 200. The graph list's count tells, and the warning says so; asked
// in parts, the graph comes whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>

#include "TarnStoreProcess.h"
#include "VirtuosoProcess.h"
#include "rdf/CDOMRDFgraph.h"
#include "rdf/MessageSink.h"
#include "store/CDOMRDFloader.h"
#include "store/EndpointGraphFetch.h"
#include "store/EndpointRequests.h"
#include "store/NTriples.h"
#include "store/StoreLists.h"
#include "store/StoreUrls.h"

namespace {

TEST(EndpointCapE2E, AGraphCutShortIsToldWithBothCounts) {
    if (!testsupport::VirtuosoProcess::Installed())
        GTEST_SKIP() << "virtuoso-opensource-7-bin is not installed (scripts/setup installs it)";
    testsupport::VirtuosoOptions options;
    options.resultSetMaxRows = 10000;
    options.files = {"library/circulation/2023.ttl", "library/circulation/2024.ttl"};
    testsupport::VirtuosoProcess virtuoso(options);

    rdf::RecordingMessageSink messages;
    store::StoreConnection connection(store::InternetSettings{}, messages);
    connection.SetStoreKind(store::StoreKind::SparqlEndpoint);
    rdf::CDOMRDFgraph graphs;
    ASSERT_TRUE(
        store::LoadStoreList(connection, virtuoso.SparqlUrl(), store::StoreList::Graphs, graphs));
    const struct {
        const char* name;
        bool cut;
    } cases[] = {
        {"http://graphs.tarndb.org/library/circulation/2023", false},
        {"http://graphs.tarndb.org/library/circulation/2024", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<long long> listed = store::GraphTripleCount(graphs, c.name);
        ASSERT_TRUE(listed);
        const std::string url = store::StoreGraphUrl(store::StoreKind::SparqlEndpoint,
                                                     virtuoso.SparqlUrl(), c.name, messages);
        rdf::CDOMRDFgraph graph;
        store::CDOMRDFloader loader(connection, graph);
        ASSERT_TRUE(loader.Load(url, url)) << loader.errorBuffer;
        const auto loaded = static_cast<long long>(graph.TripleCount());
        const std::string warning = store::CapWarning(loaded, *listed);
        if (c.cut) {
            EXPECT_LT(loaded, *listed);
            EXPECT_EQ(warning, "the endpoint returned " + std::to_string(loaded) + " of " +
                                   std::to_string(*listed) + " triples; it may cap results");
        } else {
            EXPECT_EQ(loaded, *listed);
            EXPECT_EQ(warning, "");
        }
    }
    EXPECT_TRUE(messages.entries.empty());
}

// The graphs of a list with their counts.
std::map<std::string, long long> ListedCounts(const rdf::CDOMRDFgraph& list) {
    std::map<std::string, long long> counts;
    for (const auto& [name, item] : list.items) {
        const std::optional<long long> count = store::GraphTripleCount(list, name);
        counts[name] = count ? *count : -1;
    }
    return counts;
}

// The graph list is one grouped request too: an endpoint capped at 3 rows
// cuts it, and the rest comes a page at a time; the list is the uncapped one.
TEST(EndpointCapE2E, AGraphListCutShortComesWholeInPages) {
    if (!testsupport::VirtuosoProcess::Installed())
        GTEST_SKIP() << "virtuoso-opensource-7-bin is not installed (scripts/setup installs it)";
    testsupport::VirtuosoProcess uncapped;
    testsupport::VirtuosoOptions options;
    options.resultSetMaxRows = 3;
    testsupport::VirtuosoProcess capped(options);
    rdf::RecordingMessageSink messages;
    store::StoreConnection connection(store::InternetSettings{}, messages);
    connection.SetStoreKind(store::StoreKind::SparqlEndpoint);
    rdf::CDOMRDFgraph whole, cut;
    ASSERT_TRUE(
        store::LoadStoreList(connection, uncapped.SparqlUrl(), store::StoreList::Graphs, whole));
    ASSERT_TRUE(
        store::LoadStoreList(connection, capped.SparqlUrl(), store::StoreList::Graphs, cut));
    const std::map<std::string, long long> expected = ListedCounts(whole);
    EXPECT_GE(expected.size(), testsupport::DemoDataFiles().size());
    for (const std::string& file : testsupport::DemoDataFiles())
        EXPECT_GT(expected.count(testsupport::DemoGraphName(file)), 0u) << file;
    EXPECT_EQ(ListedCounts(cut), expected);
    EXPECT_TRUE(messages.entries.empty()) << messages.entries.front().text;
}

// The statements as sorted N-Triples lines, blank-node labels left out: each
// store makes its own.
std::vector<std::string> LinesWithoutBlankLabels(const rdf::CDOMRDFgraph& graph) {
    std::vector<std::string> lines = store::NTriplesLines(graph);
    for (std::string& line : lines)
        line = std::regex_replace(line, std::regex("_:[A-Za-z0-9]+"), "_:");
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Graphs cut short by the cap come whole in parts, the same statements the
// TarnDB store gives, and the progress counts the parts. Under a cap of 1 000
// the demo circulation graphs (10 000 and 12 000 triples) come packed: a few
// hundred groups of statements, each one literal, in one answer. The
// catalogue's blank nodes cannot come packed: under a cap of 20 its 234
// statements are asked the ordinary way, in parts under the cap.
TEST(EndpointCapE2E, AGraphCutShortComesWholeInParts) {
    if (!testsupport::VirtuosoProcess::Installed())
        GTEST_SKIP() << "virtuoso-opensource-7-bin is not installed (scripts/setup installs it)";
    testsupport::TarnStoreProcess tarn;
    const struct {
        long cap;
        std::vector<std::string> files;
        int minParts;
        int maxParts;
    } cases[] = {
        {1000, {"library/circulation/2023.ttl", "library/circulation/2024.ttl"}, 1, 2},
        {20, {"library/catalogue.ttl"}, 12, 40},
    };
    for (const auto& c : cases) {
        testsupport::VirtuosoOptions options;
        options.resultSetMaxRows = c.cap;
        options.files = c.files;
        testsupport::VirtuosoProcess virtuoso(options);
        rdf::RecordingMessageSink messages;
        store::StoreConnection connection(store::InternetSettings{}, messages);
        connection.SetStoreKind(store::StoreKind::SparqlEndpoint);
        store::StoreConnection tarnConnection(store::InternetSettings{}, messages);
        for (const std::string& file : c.files) {
            const std::string name = testsupport::DemoGraphName(file);
            SCOPED_TRACE(name);
            rdf::CDOMRDFgraph expected;
            store::CDOMRDFloader tarnLoader(tarnConnection, expected);
            const std::string tarnUrl = store::GraphUrl(tarn.StoreUrl(), name);
            ASSERT_TRUE(tarnLoader.Load(tarnUrl, tarnUrl)) << tarnLoader.errorBuffer;

            const std::string url = store::StoreGraphUrl(store::StoreKind::SparqlEndpoint,
                                                         virtuoso.SparqlUrl(), name, messages);
            const std::optional<store::EndpointGraphUrl> asked = store::EndpointGraphOfUrl(url);
            ASSERT_TRUE(asked);
            EXPECT_EQ(asked->graphName, name);
            rdf::CDOMRDFgraph graph;
            store::GraphFetchReport report;
            std::string error;
            // Parts go out two at a time; the progress counts those in the
            // graph and never goes back.
            int lastDone = 0;
            int lastKnown = 0;
            ASSERT_TRUE(store::FetchWholeEndpointGraph(connection, *asked, url, url, graph, report,
                                                       error,
                                                       [&](int done, int known) {
                                                           EXPECT_GE(done, lastDone);
                                                           EXPECT_GE(known, done);
                                                           lastDone = done;
                                                           lastKnown = known;
                                                       }))
                << error;
            EXPECT_EQ(report.counted, static_cast<long long>(expected.TripleCount()));
            EXPECT_EQ(report.loaded, report.counted);
            EXPECT_EQ(report.warning, "");
            EXPECT_GE(report.parts, c.minParts);
            EXPECT_LE(report.parts, c.maxParts);
            EXPECT_EQ(lastDone, report.parts);
            EXPECT_EQ(lastKnown, report.parts);
            EXPECT_EQ(LinesWithoutBlankLabels(graph), LinesWithoutBlankLabels(expected));
        }
        EXPECT_TRUE(messages.entries.empty()) << messages.entries.front().text;
    }
}

}  // namespace
