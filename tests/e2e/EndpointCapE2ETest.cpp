// An endpoint that caps its answers silently: Virtuoso with its
// ResultSetMaxRows left at 10000 cuts the 12 000-triple graph short and still
// answers 200. The graph list's count tells, and the warning says so; asked
// in parts, the graph comes whole.
#include <gtest/gtest.h>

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

// With ResultSetMaxRows 1000 both demo circulation graphs (10 000 and 12 000
// triples) are cut to a tenth; fetched in hash parts they come whole, the
// same statements the TarnDB store gives, and the progress names the parts.
TEST(EndpointCapE2E, AGraphCutShortComesWholeInParts) {
    if (!testsupport::VirtuosoProcess::Installed())
        GTEST_SKIP() << "virtuoso-opensource-7-bin is not installed (scripts/setup installs it)";
    testsupport::VirtuosoOptions options;
    options.resultSetMaxRows = 1000;
    options.files = {"library/circulation/2023.ttl", "library/circulation/2024.ttl"};
    testsupport::VirtuosoProcess virtuoso(options);
    testsupport::TarnStoreProcess tarn;

    rdf::RecordingMessageSink messages;
    store::StoreConnection connection(store::InternetSettings{}, messages);
    connection.SetStoreKind(store::StoreKind::SparqlEndpoint);
    store::StoreConnection tarnConnection(store::InternetSettings{}, messages);
    for (const char* name : {"http://graphs.tarndb.org/library/circulation/2023",
                             "http://graphs.tarndb.org/library/circulation/2024"}) {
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
        // Parts go out two at a time; the progress counts those in the graph
        // and never goes back.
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
        EXPECT_GE(report.parts, report.counted / 1000);  // no part above the cap
        EXPECT_EQ(lastDone, report.parts);
        EXPECT_EQ(lastKnown, report.parts);
        EXPECT_EQ(store::NTriplesLines(graph), store::NTriplesLines(expected));
    }
    EXPECT_TRUE(messages.entries.empty()) << messages.entries.front().text;
}

}  // namespace
