// The class overview of the generated library network (1.1 million triples)
// through both kinds of store, side by side in one run: the bundled store and
// Virtuoso. The floor is the store's own time for the grouped request, sent
// with libcurl and its answer thrown away; Orb's figure is what the window
// does: the same request, its results read, the overview drawing built and
// laid out.
//
//   target: Orb at most 2 s above the store's own time
//
// Usage: class_overview_bench [runs]   (default 3). Loading the stores takes
// minutes; Virtuoso is left out when virtuoso-opensource-7-bin is not installed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../BenchTiming.h"
#include "CurlTiming.h"
#include "LibraryNetwork.h"
#include "document/COrbDoc.h"
#include "document/ClassOverviewLoader.h"
#include "document/StoreGraphLoader.h"
#include "rdf/MessageSink.h"
#include "store/ClassOverviewRequest.h"
#include "store/StoreConnection.h"

namespace {

using bench::Median;

using Clock = std::chrono::steady_clock;

struct Store {
    const char* name;
    store::StoreAddress address;
};

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string graph = testsupport::kLibraryNetworkGraph;
    std::fprintf(stderr, "starting the stores (the network loads for a while)...\n");
    testsupport::TarnStoreProcess tarn(testsupport::LibraryNetworkTarnOptions());
    std::unique_ptr<testsupport::VirtuosoProcess> virtuoso;
    std::vector<Store> stores = {{"tarn-store", {store::StoreKind::TarnStore, tarn.StoreUrl()}}};
    if (testsupport::VirtuosoProcess::Installed()) {
        virtuoso = std::make_unique<testsupport::VirtuosoProcess>(
            testsupport::LibraryNetworkVirtuosoOptions());
        stores.push_back({"virtuoso", {store::StoreKind::SparqlEndpoint, virtuoso->SparqlUrl()}});
    }

    rdf::RecordingMessageSink messages;
    // A grouped request over a million triples sends nothing until it is done.
    store::InternetSettings settings;
    settings.stallSeconds = 1200;
    store::StoreConnection connection(settings, messages);
    const rdf::PrefixTable prefixes = rdf::StandardPrefixes();
    std::printf("class overview of %lld triples, %d run(s), median seconds\n",
                testsupport::kLibraryNetworkTriples, runs);
    std::printf("%-12s %10s %10s %10s %8s %s\n", "store", "curl", "orb", "orb-curl", "groups",
                "target (orb-curl <= 2 s)");
    bool allMet = true;
    for (const Store& s : stores) {
        connection.SetStoreKind(s.address.kind);
        const std::string url = document::StoreOverviewUrl(s.address, graph);
        std::vector<double> curlSeconds, orbSeconds;
        size_t groups = 0;
        // A first request warms the store's caches for both; then the two
        // take turns at going first.
        size_t bytes = 0;
        CurlSeconds(url, store::kResultsAcceptHeader, bytes);
        for (int run = 0; run < runs; ++run) {
            if (run % 2 == 0)
                curlSeconds.push_back(CurlSeconds(url, store::kResultsAcceptHeader, bytes));

            document::StoreGraphLoader graphs(connection);
            document::ClassOverviewLoader loader(connection, graphs);
            document::COrbDoc doc(loader, prefixes);
            const auto start = Clock::now();
            if (!doc.OnOpenDocument(url) || !doc.ApplyLayout(layout::kForceDirected)) {
                std::fprintf(stderr, "%s: the overview failed: %s\n", s.name,
                             doc.LastError().c_str());
                return 1;
            }
            orbSeconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            groups = doc.m_graph.size();
            if (run % 2 == 1)
                curlSeconds.push_back(CurlSeconds(url, store::kResultsAcceptHeader, bytes));
        }
        for (int run = 0; run < runs; ++run)
            std::printf("  %s run %d: curl %.3f s, orb %.3f s\n", s.name, run + 1,
                        curlSeconds[static_cast<size_t>(run)],
                        orbSeconds[static_cast<size_t>(run)]);
        const double curl = Median(curlSeconds);
        const double orb = Median(orbSeconds);
        const bool met = orb - curl <= 2.0;
        allMet = allMet && met;
        std::printf("%-12s %10.3f %10.3f %10.3f %8zu %s\n", s.name, curl, orb, orb - curl, groups,
                    met ? "met" : "MISSED");
    }
    return allMet ? 0 : 1;
}
