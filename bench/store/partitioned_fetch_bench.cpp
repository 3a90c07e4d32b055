// A whole graph from an endpoint that caps its answers: Virtuoso with
// ResultSetMaxRows 1000 serving the demo circulation graphs (10 000 and
// 12 000 triples), fetched by Orb in hash parts, side by side in one run with
// one uncapped request for the same graph made by libcurl (Orb's endpoint
// Accept and compression, the body thrown away) to a second Virtuoso without
// the cap. Prints the median of several runs of each and the ratio (target:
// at most 2).
//
// With --network also the generated library network (1.1 million triples);
// Virtuoso answers at most a million rows, so its uncapped side is two
// requests (the rdf:type statements and the rest), their times added.
//
// Usage: partitioned_fetch_bench [runs] [--network]   (default 5 runs). Needs
// virtuoso-opensource-7-bin.
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../BenchTiming.h"
#include "CurlTiming.h"
#include "LibraryNetwork.h"
#include "VirtuosoProcess.h"
#include "rdf/CDOMRDFgraph.h"
#include "rdf/MessageSink.h"
#include "store/EndpointGraphFetch.h"
#include "store/EndpointRequests.h"
#include "store/StoreUrls.h"

namespace {

using bench::Median;

using Clock = std::chrono::steady_clock;

double PartitionedSeconds(const std::string& url, long long& triples, int& parts) {
    rdf::RecordingMessageSink messages;
    store::StoreConnection connection(store::InternetSettings{}, messages);
    connection.SetStoreKind(store::StoreKind::SparqlEndpoint);
    rdf::CDOMRDFgraph graph;
    graph.Reset();
    store::GraphFetchReport report;
    std::string error;
    const auto start = Clock::now();
    const bool fetched = store::FetchWholeEndpointGraph(connection, *store::EndpointGraphOfUrl(url),
                                                        url, url, graph, report, error);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!fetched || !report.warning.empty()) {
        std::fprintf(stderr, "the partitioned fetch of %s failed: %s%s\n", url.c_str(),
                     error.c_str(), report.warning.c_str());
        std::exit(1);
    }
    triples = report.loaded;
    parts = report.parts;
    return seconds;
}

// The uncapped requests that together give the graph: one, or for a graph
// above Virtuoso's own limit of a million rows an answer, its rdf:type
// statements and the rest.
std::vector<std::string> UncappedUrls(const std::string& endpoint, const std::string& graph,
                                      bool split) {
    rdf::RecordingMessageSink messages;
    if (!split)
        return {store::StoreGraphUrl(store::StoreKind::SparqlEndpoint, endpoint, graph, messages)};
    std::vector<std::string> urls;
    for (const char* test : {"=", "!="})
        urls.push_back(store::QueryUrl(
            endpoint,
            "CONSTRUCT { ?s ?p ?o } WHERE { GRAPH <" + graph + "> { ?s ?p ?o FILTER(?p " + test +
                " <http://www.w3.org/1999/02/22-rdf-syntax-ns#type>) } }",
            {}));
    return urls;
}

double UncappedSeconds(const std::vector<std::string>& urls) {
    double seconds = 0;
    size_t bytes = 0;
    for (const std::string& url : urls)
        seconds += CurlSeconds(url, store::kEndpointAcceptHeader, bytes);
    return seconds;
}

// One graph: the median of `runs` uncapped requests and partitioned fetches.
double Compare(const char* label, const testsupport::VirtuosoProcess& uncapped,
               const testsupport::VirtuosoProcess& capped, const std::string& graph, int runs,
               bool splitUncapped = false) {
    rdf::RecordingMessageSink messages;
    const std::vector<std::string> whole = UncappedUrls(uncapped.SparqlUrl(), graph, splitUncapped);
    const std::string cut =
        store::StoreGraphUrl(store::StoreKind::SparqlEndpoint, capped.SparqlUrl(), graph, messages);
    long long triples = 0;
    int parts = 0;
    if (runs > 1) {  // one of each first, to warm caches on both sides
        UncappedSeconds(whole);
        PartitionedSeconds(cut, triples, parts);
    }
    std::vector<double> transfer, partitioned;
    for (int run = 0; run < runs; ++run) {
        transfer.push_back(UncappedSeconds(whole));
        partitioned.push_back(PartitionedSeconds(cut, triples, parts));
    }
    const double ratio = Median(partitioned) / Median(transfer);
    std::printf("%-8s %8lld %6d %16.1f %18.1f %6.2fx\n", label, triples, parts,
                Median(transfer) * 1000, Median(partitioned) * 1000, ratio);
    std::fflush(stdout);
    return ratio;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    bool network = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--network") == 0)
            network = true;
        else
            runs = std::max(1, std::atoi(argv[i]));
    }
    if (!testsupport::VirtuosoProcess::Installed()) {
        std::printf("virtuoso-opensource-7-bin is not installed: nothing to measure\n");
        return 0;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::printf("%-8s %8s %6s %16s %18s %7s\n", "graph", "triples", "parts", "uncapped curl ms",
                "partitioned Orb ms", "ratio");
    double worst = 0;
    {
        testsupport::VirtuosoOptions options;
        options.files = {"library/circulation/2023.ttl", "library/circulation/2024.ttl"};
        testsupport::VirtuosoProcess uncapped(options);
        options.resultSetMaxRows = 1000;
        testsupport::VirtuosoProcess capped(options);
        for (const char* year : {"2023", "2024"}) {
            const std::string graph =
                std::string("http://graphs.tarndb.org/library/circulation/") + year;
            worst = std::max(worst, Compare(year, uncapped, capped, graph, runs));
        }
    }
    if (network) {
        testsupport::VirtuosoOptions options = testsupport::LibraryNetworkVirtuosoOptions();
        testsupport::VirtuosoProcess uncapped(options);
        options.resultSetMaxRows = 1000;
        testsupport::VirtuosoProcess capped(options);
        worst =
            std::max(worst, Compare("network", uncapped, capped, testsupport::kLibraryNetworkGraph,
                                    std::min(runs, 3), true));
    }
    std::printf("worst partitioned fetch / one uncapped request: %.2fx (target 2x)\n", worst);
    return 0;
}
