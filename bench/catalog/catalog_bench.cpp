// Reads and writes a generated catalog of 10 000 entries and prints the times
// (target: each under 100 ms); then reads catalogs holding one XML comment of
// 10 and 50 MB (target: linear in the size, well under a second).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "NoQuestionsHost.h"
#include "catalog/Catalog.h"
#include "catalog/CatalogWriter.h"

namespace {

// Fills the catalog with 50 prefixes, `entries` requests and 20 draw styles. Names and comments
// hold <, &, quotes and line breaks.
void Fill(catalog::Catalog& catalog, int entries) {
    for (int i = 0; i < 50; ++i) {
        catalog.g_globalPrefixes["http://example.org/ns" + std::to_string(i) + "#"] =
            "p" + std::to_string(i);
    }
    for (int i = 0; i < entries; ++i) {
        std::unique_ptr<catalog::CSparqlStruct> entry;
        // Even indices get a full struct and odd ones a request with a category and two graphs.
        // For example, i = 39 gives "Category 2" (39 % 37) and graph 6 (39 % 11).
        if (i % 2 == 0) {
            entry = std::make_unique<catalog::CFullSparqlStruct>();
        } else {
            auto request = std::make_unique<catalog::CSparqlRequest>();
            request->category = "Category " + std::to_string(i % 37);
            request->fromGraphs = {"http://example.org/graph/" + std::to_string(i % 11),
                                   "http://example.org/graph/common"};
            entry = std::move(request);
        }
        entry->name = "Request " + std::to_string(i) + " <people & places>";
        entry->comment = i % 3 == 0 ? "Finds the people\nwho know \"someone\"" : "Plain comment";
        entry->sparql =
            "PREFIX foaf: <http://xmlns.com/foaf/0.1/>\n"
            "CONSTRUCT {\n  ?s foaf:knows ?o .\n  ?s a $type .\n}\nWHERE {\n"
            "  ?s foaf:knows ?o .\n  ?s a $type .\n  FILTER(?o != $who)\n}";
        entry->formVars["type"] = {"Type of person", ""};
        entry->formVars["who"] = {"Who", "xsd:string"};
        catalog.AddRequest(std::move(entry));
    }
    for (int i = 0; i < 20; ++i) {
        style::CDrawStyle& style =
            style::DrawStyleFor(catalog.g_drawStyles, "Style " + std::to_string(i));
        // Each style gets a distinct fill, e.g. style 5 gets 0xFF000005.
        style.resources.fill = 0xFF000000u + static_cast<unsigned>(i);
    }
}

// Wall-clock and CPU time of one step: on a busy machine the CPU time tells
// the work done apart from the waiting.
class Stopwatch {
public:
    // Timing starts at construction. Stop must run before Print, or Print shows zeros.
    Stopwatch() : m_wall(std::chrono::steady_clock::now()), m_cpu(std::clock()) {}
    void Stop() {
        m_wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_wall)
                .count();
        // The clock ticks divided by CLOCKS_PER_SEC give CPU seconds, and the factor 1000 turns
        // them into milliseconds.
        m_cpuMs = 1000.0 * static_cast<double>(std::clock() - m_cpu) / CLOCKS_PER_SEC;
    }
    void Print(const char* what) const {
        std::printf("  %-22s: %8.2f ms wall, %8.2f ms CPU\n", what, m_wallMs, m_cpuMs);
    }

private:
    std::chrono::steady_clock::time_point m_wall;
    std::clock_t m_cpu;
    double m_wallMs = 0;
    double m_cpuMs = 0;
};

// A catalog whose requests follow one long comment: its reading time should
// grow with the comment's size, not with its square.
bool ReadLongComments(const std::filesystem::path& path) {
    // Each size writes its own file and times a fresh catalog reading it, so the two times can be
    // compared for linear growth.
    for (const size_t megabytes : {10, 50}) {
        {
            std::FILE* file = std::fopen(path.string().c_str(), "wb");
            if (file == nullptr)
                return false;
            std::fputs("<?xml version=\"1.0\"?>\n<tarnClient><!--", file);
            // A chunk is 1 << 20 = 1 048 576 bytes, so the 50 MB case writes a 52 428 800-byte
            // comment plus the XML around it.
            const std::string chunk(1 << 20, 'c');
            for (size_t i = 0; i < megabytes; ++i)
                std::fwrite(chunk.data(), 1, chunk.size(), file);
            std::fputs("--></tarnClient>\n", file);
            std::fclose(file);
        }
        rdf::RecordingMessageSink sink;
        testsupport::NoQuestionsHost host;
        catalog::Catalog catalog(sink, host);
        Stopwatch read;
        const bool readOk = catalog.ReadCatalog(path.string());
        read.Stop();
        // The file is removed right after the read, whether the read succeeded or not, before the
        // next size rewrites it.
        std::filesystem::remove(path);
        if (!readOk) {
            std::fprintf(stderr, "catalog_bench: the %zu MB comment was not read\n", megabytes);
            return false;
        }
        const std::string what = "read, " + std::to_string(megabytes) + " MB comment";
        read.Print(what.c_str());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for a non-numeric argument, which runs the benchmark with no entries.
    const int entries = argc > 1 ? std::atoi(argv[1]) : 10000;
    rdf::RecordingMessageSink sink;
    testsupport::NoQuestionsHost host;
    catalog::Catalog catalog(sink, host);
    Fill(catalog, entries);
    const auto path = std::filesystem::temp_directory_path() / "orb-catalog-bench.xml";

    // The text is built once without writing, so its time shows how much of WriteCatalog's time is
    // spent building rather than on the file.
    Stopwatch build;
    const std::string text = catalog::CatalogText(catalog);
    build.Stop();
    Stopwatch write;
    const bool written = catalog.WriteCatalog(path.string());
    write.Stop();
    catalog::Catalog second(sink, host);
    Stopwatch read;
    const bool readOk = second.ReadCatalog(path.string());
    read.Stop();
    // Setting ORB_BENCH_KEEP leaves the written catalog in the temporary directory.
    // ReadLongComments later overwrites and removes that same path.
    if (std::getenv("ORB_BENCH_KEEP") == nullptr)
        std::filesystem::remove(path);
    // A run counts only if writing and reading both succeed and every request comes back. On
    // failure the sink's last message is shown, or "?" when it holds none.
    if (!written || !readOk || second.g_catalogRequests.size() != static_cast<size_t>(entries)) {
        std::fprintf(stderr, "catalog_bench: failed (%s)\n",
                     sink.entries.empty() ? "?" : sink.entries.back().text.c_str());
        return 1;
    }
    std::printf("catalog of %d entries, %zu bytes (target: write and read each < 100 ms)\n",
                entries, text.size());
    build.Print("text built in memory");
    write.Print("build + write + fsync");
    read.Print("read");
    // The long-comment reads run only after the main figures are printed, and their result alone
    // decides the exit code from here.
    return ReadLongComments(path) ? 0 : 1;
}
