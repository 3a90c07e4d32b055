// An endpoint that caps its answers silently: Virtuoso with its
// ResultSetMaxRows left at 10000 cuts the 12 000-triple graph short and still
// answers 200. The graph list's count tells, and the warning says so.
#include <gtest/gtest.h>

#include "VirtuosoProcess.h"
#include "rdf/CDOMRDFgraph.h"
#include "rdf/MessageSink.h"
#include "store/CDOMRDFloader.h"
#include "store/EndpointRequests.h"
#include "store/StoreLists.h"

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

}  // namespace
