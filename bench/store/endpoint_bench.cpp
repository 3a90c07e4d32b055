// Opening the two circulation graphs of the demo (10 000 and 12 000 triples)
// through each kind of store and each reply format, side by side in one run:
// the bundled store's own protocol (RDF/XML), its SPARQL endpoint and
// Virtuoso's (RDF/XML, Turtle, N-Triples, chosen with a format parameter).
// The floor is the transfer alone: the same request made with libcurl (Orb's
// Accept and compression), the body thrown away. Orb's open is the load a
// window makes: transfer, parse and the triples stored in the graph model.
// Prints the median of several runs of each and Orb's open / transfer ratio
// (target: at most 1.5).
//
// Usage: endpoint_bench [runs]   (default 7). Virtuoso is left out when
// virtuoso-opensource-7-bin is not installed.
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../BenchTiming.h"
#include "CurlTiming.h"
#include "TarnStoreProcess.h"
#include "VirtuosoProcess.h"
#include "rdf/CDOMRDFgraph.h"
#include "rdf/MessageSink.h"
#include "store/CDOMRDFloader.h"
#include "store/EndpointRequests.h"
#include "store/StoreUrls.h"

namespace {

using bench::Median;

using Clock = std::chrono::steady_clock;

// Orb's open, in seconds; the triples stored in `triples`.
double OrbSeconds(store::StoreConnection& connection, const std::string& url, size_t& triples) {
    rdf::CDOMRDFgraph graph;
    graph.Reset();
    store::CDOMRDFloader loader(connection, graph);
    const auto start = Clock::now();
    const bool loaded = loader.Load(url, url);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!loaded) {
        std::fprintf(stderr, "Orb could not open %s: %s\n", url.c_str(),
                     loader.errorBuffer.c_str());
        std::exit(1);
    }
    triples = graph.TripleCount();
    return seconds;
}

struct Row {
    std::string kind;
    std::string format;
    std::string url;
    store::StoreKind storeKind;
};

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    testsupport::TarnStoreProcess tarn;
    std::unique_ptr<testsupport::VirtuosoProcess> virtuoso;
    if (testsupport::VirtuosoProcess::Installed()) {
        testsupport::VirtuosoOptions options;
        options.files = {"library/circulation/2023.ttl", "library/circulation/2024.ttl"};
        virtuoso = std::make_unique<testsupport::VirtuosoProcess>(options);
    }
    rdf::RecordingMessageSink messages;

    const std::vector<std::string> formats = {"application/rdf+xml", "text/turtle",
                                              "application/n-triples"};
    std::printf("%-10s %-24s %-22s %7s %9s %10s %10s %7s\n", "graph", "store", "format", "triples",
                "KiB", "curl ms", "Orb ms", "ratio");
    double worst = 0;
    for (const char* year : {"2023", "2024"}) {
        const std::string graph =
            std::string("http://graphs.tarndb.org/library/circulation/") + year;
        std::vector<Row> rows;
        rows.push_back({"TarnDB store", "application/rdf+xml",
                        store::GraphUrl(tarn.StoreUrl(), graph), store::StoreKind::TarnStore});
        auto endpointRows = [&](const std::string& kind, const std::string& endpoint) {
            const std::string url =
                store::StoreGraphUrl(store::StoreKind::SparqlEndpoint, endpoint, graph, messages);
            for (const std::string& format : formats)
                rows.push_back({kind, format, url + "&format=" + store::EscapeUrlText(format),
                                store::StoreKind::SparqlEndpoint});
        };
        endpointRows("tarn-store endpoint", tarn.StoreUrl() + "/sparql");
        if (virtuoso)
            endpointRows("Virtuoso endpoint", virtuoso->SparqlUrl());
        for (const Row& row : rows) {
            store::StoreConnection connection(store::InternetSettings{}, messages);
            connection.SetStoreKind(row.storeKind);
            std::vector<double> transfer, open;
            size_t bytes = 0, triples = 0;
            // One of each first, to warm caches on both sides.
            CurlSeconds(row.url, store::AcceptHeaderFor(row.storeKind), bytes);
            OrbSeconds(connection, row.url, triples);
            for (int run = 0; run < runs; ++run) {
                transfer.push_back(
                    CurlSeconds(row.url, store::AcceptHeaderFor(row.storeKind), bytes));
                open.push_back(OrbSeconds(connection, row.url, triples));
            }
            const double ratio = Median(open) / Median(transfer);
            worst = std::max(worst, ratio);
            std::printf("%-10s %-24s %-22s %7zu %9.0f %10.1f %10.1f %6.2fx\n", year,
                        row.kind.c_str(), row.format.c_str(), triples, bytes / 1024.0,
                        Median(transfer) * 1000, Median(open) * 1000, ratio);
        }
    }
    std::printf("worst Orb open / transfer: %.2fx (target 1.5x)%s\n", worst,
                virtuoso ? "" : "; Virtuoso not installed, left out");
    return 0;
}
