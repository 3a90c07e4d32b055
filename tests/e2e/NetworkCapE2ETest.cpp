// The generated library network (1.1 million statements) from Virtuoso
// capped at 1 000 rows an answer: fetched in packed parts (a few dozen
// answers of grouped statements) it comes whole, the same statements as the
// generated file.
#include <gtest/gtest.h>

#include <algorithm>

#include "LibraryNetwork.h"
#include "VirtuosoProcess.h"
#include "rdf/CDOMRDFgraph.h"
#include "rdf/MessageSink.h"
#include "store/CDOMRDFloader.h"
#include "store/EndpointGraphFetch.h"
#include "store/EndpointRequests.h"
#include "store/NTriples.h"
#include "store/StoreUrls.h"

namespace {

TEST(NetworkCapE2E, AMillionStatementsComeWholeFromAnEndpointCappedAtAThousand) {
    if (!testsupport::VirtuosoProcess::Installed())
        GTEST_SKIP() << "virtuoso-opensource-7-bin is not installed (scripts/setup installs it)";
    // Text indexing is off and each answer is capped at 1000 rows, far under the graph's size, so
    // one plain CONSTRUCT cannot bring it whole.
    testsupport::VirtuosoOptions options = testsupport::LibraryNetworkVirtuosoOptions();
    options.textIndex = false;
    options.resultSetMaxRows = 1000;
    testsupport::VirtuosoProcess virtuoso(options);

    rdf::RecordingMessageSink messages;
    store::StoreConnection connection(store::InternetSettings{}, messages);
    connection.SetStoreKind(store::StoreKind::SparqlEndpoint);
    const std::string url =
        store::StoreGraphUrl(store::StoreKind::SparqlEndpoint, virtuoso.SparqlUrl(),
                             testsupport::kLibraryNetworkGraph, messages);
    // The graph name is read back out of the built URL; the whole fetch needs it to ask the graph
    // in parts.
    const std::optional<store::EndpointGraphUrl> asked = store::EndpointGraphOfUrl(url);
    ASSERT_TRUE(asked);
    rdf::CDOMRDFgraph graph;
    store::GraphFetchReport report;
    std::string error;
    ASSERT_TRUE(store::FetchWholeEndpointGraph(connection, *asked, url, url, graph, report, error))
        << error;
    // counted is the endpoint's own count; loaded equal to it with no warning means the cap cut
    // nothing.
    EXPECT_EQ(report.counted, testsupport::kLibraryNetworkTriples);
    EXPECT_EQ(report.loaded, report.counted);
    EXPECT_EQ(report.warning, "");
    // At least two parts shows the cap was met and the graph was asked in pieces.
    EXPECT_GE(report.parts, 2);
    EXPECT_TRUE(messages.entries.empty()) << messages.entries.front().text;
    const std::vector<std::string> fetched = store::NTriplesLines(graph);
    // Emptying the fetched graph leaves only its lines held while the file's million statements
    // load.
    graph = {};

    rdf::CDOMRDFgraph expected;
    store::StoreConnection files(store::InternetSettings{}, messages);
    store::CDOMRDFloader loader(files, expected);
    const std::string file = "file://" + testsupport::LibraryNetworkFile();
    ASSERT_TRUE(loader.Load(file, file)) << loader.errorBuffer;
    const std::vector<std::string> lines = store::NTriplesLines(expected);
    EXPECT_EQ(fetched.size(), lines.size());
    // The first few differences, when there are any.
    int shown = 0;
    // At most five mismatching lines are reported, so a wrong fetch cannot flood the output; the
    // loop stops at the shorter list.
    for (size_t i = 0; i < std::min(fetched.size(), lines.size()) && shown < 5; ++i) {
        if (fetched[i] != lines[i]) {
            ADD_FAILURE() << "fetched: " << fetched[i] << "\nfile:    " << lines[i];
            ++shown;
        }
    }
}

}  // namespace
