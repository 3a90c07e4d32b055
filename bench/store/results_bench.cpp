// Reading a 100 000-row SELECT result (the demo's 10 000-triple circulation
// graph times ten) from the bundled store's query service, side by side in
// one run with the transfer alone: the same request made with libcurl, the
// body thrown away. Orb's figure is what the window waits for before it shows
// the table: transfer, parse of the JSON it is sent, the rows in the request's
// column order. Prints the median of several runs and Orb / transfer
// (target: at most 1.5). Then the XML reader alone on the same rows, asked
// with the store's format parameter and read from memory. Virtuoso answers the same request too
// slowly (about a minute) to be timed here; the end-to-end test reads it once.
//
// Usage: results_bench [runs]   (default 3).
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../BenchTiming.h"
#include "CurlTiming.h"
#include "TarnStoreProcess.h"
#include "rdf/MessageSink.h"
#include "sparql/QueryCheck.h"
#include "store/ResultsReader.h"
#include "store/ResultsRequest.h"
#include "store/StoreUrls.h"

namespace {

using bench::Median;

using Clock = std::chrono::steady_clock;

const char* const kQuery =
    "SELECT ?s ?p ?o ?n WHERE { GRAPH <http://graphs.tarndb.org/library/circulation/2023> "
    "{ ?s ?p ?o } VALUES ?n { 1 2 3 4 5 6 7 8 9 10 } }";

class QuietSink : public rdf::MessageSink {
public:
    void ShowMessage(std::string_view text) override {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
    void ShowWarning(std::string_view text) override { ShowMessage(text); }
};

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    testsupport::TarnStoreProcess tarn;
    const std::string endpoint = store::StoreSparqlUrl(tarn.StoreUrl());
    const std::vector<std::string> columns = sparql::CheckQuery(kQuery).columns;
    QuietSink messages;
    store::StoreConnection connection(store::InternetSettings{}, messages);
    connection.SetStoreKind(store::StoreKind::SparqlEndpoint);

    std::printf("%-10s %10s %10s %10s %10s %8s\n", "format", "rows", "MB", "curl s", "orb s",
                "ratio");
    {
        const std::string url = store::QueryUrl(endpoint, kQuery, {});
        std::vector<double> curlTimes;
        std::vector<double> orbTimes;
        size_t bytes = 0;
        size_t rows = 0;
        for (int run = 0; run < runs; ++run) {
            curlTimes.push_back(CurlSeconds(url, store::kResultsAcceptHeader, bytes));
            const auto start = Clock::now();
            store::ResultsReply reply =
                store::FetchResults(connection, endpoint, std::string(kQuery), {});
            if (!reply.ok) {
                std::fprintf(stderr, "orb failed: %s\n", reply.error.c_str());
                return 1;
            }
            store::OrderColumns(reply.result, columns);
            orbTimes.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            rows = reply.result.rows.size();
        }
        const double curl = Median(curlTimes);
        const double orb = Median(orbTimes);
        std::printf("%-10s %10zu %10.1f %10.2f %10.2f %8.2f\n", "json", rows, bytes / 1e6, curl,
                    orb, orb / curl);
    }
    {
        // The format parameter wins over the Accept header at this store.
        std::string body;
        CURL* curl = curl_easy_init();
        const std::string url =
            store::QueryUrl(endpoint, kQuery, {}) + "&format=application%2Fsparql-results%2Bxml";
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(
            curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* context) {
                static_cast<std::string*>(context)->append(data, size * count);
                return size * count;
            });
        curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        std::vector<double> times;
        size_t rows = 0;
        for (int run = 0; run < runs; ++run) {
            const auto start = Clock::now();
            store::ResultsReader reader("application/sparql-results+xml");
            for (size_t at = 0; at < body.size(); at += 16384)
                reader.Feed(body.data() + at, std::min<size_t>(16384, body.size() - at));
            if (!reader.Finish()) {
                std::fprintf(stderr, "xml: %s\n", reader.Error().c_str());
                return 1;
            }
            times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            rows = reader.Result().rows.size();
        }
        std::printf("%-10s %10zu %10.1f %10s %10.2f %8s   (reader alone, from memory)\n", "xml",
                    rows, body.size() / 1e6, "-", Median(times), "-");
    }
    return 0;
}
