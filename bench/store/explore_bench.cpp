// Search and expansion on the generated library network (1.1 million triples)
// through both kinds of store, side by side in one run: the bundled store and
// Virtuoso (text index). For each step the floor is the same requests made
// with libcurl, bodies thrown away; Orb's figure is the library call a window
// task makes (requests, reading the results, the statements stored in a graph).
//
//   search      a word of one label                   (target: at most 1 s)
//   expand      a work with its loans, under 100 statements  (at most 0.5 s)
//   hub page    the first 50 of a branch's 100 002 statements (at most 1 s)
// and Orb's own share of each, (Orb - curl) / Orb (target: at most half).
// Drawing the new nodes is measured by the layout and render benchmarks.
//
// Usage: explore_bench [runs]   (default 5). Loading the stores takes a minute
// or more; Virtuoso is left out when virtuoso-opensource-7-bin is not installed.
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../BenchTiming.h"
#include "LibraryNetwork.h"
#include "rdf/CDOMRDFgraph.h"
#include "rdf/MessageSink.h"
#include "store/SparqlResults.h"
#include "store/SparqlSelect.h"
#include "store/StoreExploration.h"
#include "store/StoreUrls.h"

namespace {

using bench::Median;
using bench::Seconds;

// One GET with libcurl and the given Accept line, body thrown away.
void CurlGet(const std::string& url, std::string_view accept) {
    CURL* curl = curl_easy_init();
    curl_slist* headers = curl_slist_append(nullptr, std::string(accept).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION,
        +[](char*, size_t size, size_t count, void*) { return size * count; });
    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK) {
        std::fprintf(stderr, "curl failed on %s: %s\n", url.c_str(), curl_easy_strerror(code));
        std::exit(1);
    }
}

void Fail(const char* what, const std::string& error) {
    std::fprintf(stderr, "%s failed: %s\n", what, error.c_str());
    std::exit(1);
}

struct Step {
    const char* name;
    double target;
    std::function<void()> orb;
    std::function<void()> curl;
};

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::fprintf(stderr, "loading the library network into the stores...\n");
    testsupport::TarnStoreProcess tarn(testsupport::LibraryNetworkTarnOptions());
    std::unique_ptr<testsupport::VirtuosoProcess> virtuoso;
    if (testsupport::VirtuosoProcess::Installed())
        virtuoso = std::make_unique<testsupport::VirtuosoProcess>(
            testsupport::LibraryNetworkVirtuosoOptions());

    std::vector<std::pair<std::string, store::StoreAddress>> stores = {
        {"TarnDB store", {store::StoreKind::TarnStore, tarn.StoreUrl()}}};
    if (virtuoso)
        stores.push_back({"Virtuoso", {store::StoreKind::SparqlEndpoint, virtuoso->SparqlUrl()}});

    rdf::RecordingMessageSink messages;
    std::printf("%-13s %-9s %-26s %9s %9s %8s %8s\n", "store", "step", "way", "curl ms", "Orb ms",
                "target", "Orb part");
    bool allMet = true;
    for (const auto& [name, address] : stores) {
        store::StoreConnection connection(store::InternetSettings{}, messages);
        connection.SetStoreKind(address.kind);
        const std::string endpoint = store::SparqlEndpointUrl(address.kind, address.url);
        const store::SearchSettings settings;
        const store::SearchMethod method = store::ChooseSearchMethod(connection, address, settings);
        std::string error;

        const store::SearchRequest search{"quixotic", "", 50, 0};
        const std::string searchText = *store::SearchQuery(search, method, settings, error);
        auto pageSteps = [&](const char* stepName, double target, const char* iri) {
            const store::NeighbourhoodPage page{iri, testsupport::kLibraryNetworkGraph, 50, 0};
            const std::string countUrl =
                store::QueryUrl(endpoint, *store::NeighbourCountQuery(page.iri, page.graph), {});
            const std::string pageUrl =
                store::QueryUrl(endpoint, *store::NeighbourhoodQuery(page), {});
            return Step{stepName, target,
                        [&connection, &address, page] {
                            rdf::CDOMRDFgraph graph;
                            graph.Reset();
                            store::NeighbourCounts counts;
                            std::string failure;
                            if (!store::FetchNeighbourhoodPage(connection, address, page, graph,
                                                               counts, failure))
                                Fail("a neighbourhood page", failure);
                        },
                        [countUrl, pageUrl, &address] {
                            CurlGet(countUrl, store::kResultsAcceptHeader);
                            CurlGet(pageUrl, store::AcceptHeaderFor(address.kind));
                        }};
        };
        const std::vector<Step> steps = {
            {"search", 1.0,
             [&] {
                 std::vector<store::SearchHit> hits;
                 if (!store::SearchStore(connection, address, search, method, settings, hits,
                                         error) ||
                     hits.empty())
                     Fail("the search", error);
             },
             [&] {
                 CurlGet(store::QueryUrl(endpoint, searchText, {}), store::kResultsAcceptHeader);
             }},
            pageSteps("expand", 0.5, testsupport::kAlmanacWork),
            pageSteps("hub page", 1.0, testsupport::kHubBranch),
        };
        for (const Step& step : steps) {
            step.curl();  // one of each first, to warm caches on both sides
            step.orb();
            std::vector<double> floor, orb;
            for (int run = 0; run < runs; ++run) {
                floor.push_back(Seconds(step.curl));
                orb.push_back(Seconds(step.orb));
            }
            const double orbSeconds = Median(orb);
            const double share = std::max(0.0, orbSeconds - Median(floor)) / orbSeconds;
            allMet = allMet && orbSeconds <= step.target && share <= 0.5;
            std::printf("%-13s %-9s %-26s %9.1f %9.1f %7.1fs %7.0f%%\n", name.c_str(), step.name,
                        std::string(store::SearchMethodLabel(method)).c_str(), Median(floor) * 1000,
                        orbSeconds * 1000, step.target, share * 100);
        }
    }
    std::printf("%s%s\n", allMet ? "every target met" : "some target missed",
                virtuoso ? "" : "; Virtuoso not installed, left out");
    return 0;
}
