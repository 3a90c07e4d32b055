// Parse benchmark: writes RDF/XML documents of about 1 MB and 20 MB, reads
// each into a CDOMRDFgraph and times `rapper -i rdfxml -o ntriples` on the
// same file in the same run. Prints triples per second for both, their ratio
// and the resident bytes the model needs per triple.
//
// Usage: parse_bench [directory for the generated files]   (default: /tmp)
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "rdf/CDOMRDFgraph.h"
#include "rdf/CStringRDFparser.h"

namespace {

class ModelLoader : public rdf::CStringRDFparser {
public:
    explicit ModelLoader(rdf::CDOMRDFgraph& graph) : m_graph(graph) {}
    size_t triples = 0;

protected:
    void OnTriple(const std::string& s, const std::string& p, const rdf::StringObj& o) override {
        ++triples;
        m_graph.AddTriple(s, p, o);
    }
    void OnNamespace(const std::string& prefix, const std::string& uri) override {
        m_graph.AddNamespace(prefix, uri);
    }

private:
    rdf::CDOMRDFgraph& m_graph;
};

const char* const kNames[] = {"Zoë",    "Ångström", "Łukasz", "Jürgen", "Søren",  "Ana",
                              "Bjørn",  "Čapek",    "Dvořák", "Émile",  "Þórr",   "Юрий",
                              "Αλέξης", "李明",     "さくら", "Oğuz",   "Nguyễn", "José"};
const char* const kCities[] = {"Kraków", "Zürich", "Reykjavík", "São Paulo", "Москва", "東京",
                               "Genève", "Malmö",  "İstanbul",  "Århus",     "Lyon",   "Köln"};
const char* const kLangs[] = {"en", "fr", "de", "pl", "ja", "ru"};

// One document of at least `bytes` bytes: typed subjects with language-tagged
// and datatyped literals, links between subjects and blank nodes.
std::string Generate(size_t bytes, unsigned seed) {
    std::mt19937 rng(seed);
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    std::string doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"\n"
        "         xmlns:ex=\"http://example.org/vocabulary/people#\"\n"
        "         xmlns:geo=\"http://example.org/vocabulary/geo#\"\n"
        "         xml:base=\"http://example.org/data/\">\n";
    size_t subjects = 0;
    while (doc.size() < bytes) {
        const size_t id = subjects++;
        const size_t people = subjects + 1000;
        char buf[2048];
        std::snprintf(
            buf, sizeof buf,
            "  <ex:Person rdf:about=\"people/p%zu\">\n"
            "    <ex:name xml:lang=\"%s\">%s %s %zu</ex:name>\n"
            "    <ex:age rdf:datatype=\"http://www.w3.org/2001/XMLSchema#integer\">%zu</ex:age>\n"
            "    <ex:score "
            "rdf:datatype=\"http://www.w3.org/2001/XMLSchema#decimal\">%zu.%02zu</ex:score>\n"
            "    <ex:knows rdf:resource=\"people/p%zu\"/>\n"
            "    <ex:knows rdf:resource=\"people/p%zu\"/>\n"
            "    <ex:address rdf:parseType=\"Resource\">\n"
            "      <geo:city xml:lang=\"%s\">%s</geo:city>\n"
            "      <geo:postcode>%05zu</geo:postcode>\n"
            "    </ex:address>\n"
            "    <ex:note>Met %s at \"%s\" &amp; talked about item #%zu</ex:note>\n"
            "    <ex:member><rdf:Description rdf:nodeID=\"g%zu\"/></ex:member>\n"
            "  </ex:Person>\n",
            id, kLangs[pick(6)], kNames[pick(18)], kNames[pick(18)], id, 18 + pick(70), pick(100),
            pick(100), pick(people), pick(people), kLangs[pick(6)], kCities[pick(12)], pick(100000),
            kNames[pick(18)], kCities[pick(12)], pick(1000000), pick(500));
        doc += buf;
    }
    doc += "</rdf:RDF>\n";
    return doc;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

long ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

struct Figures {
    double seconds = 0;
    double triples = 0;
    double residentBytes = 0;
    double ok = 0;
};

// Reads the file into a model in a child process, so every measure starts
// from the same clean heap.
Figures ParseIntoModel(const std::string& path, const std::string& base) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        Figures f;
        std::ifstream in(path, std::ios::binary);
        std::vector<char> chunk(64 * 1024);
        const long before = ResidentBytes();
        const auto start = std::chrono::steady_clock::now();
        {
            auto* graph = new rdf::CDOMRDFgraph;  // kept alive for the resident measure
            ModelLoader loader(*graph);
            loader.Begin(base);
            bool ok = true;
            while (ok && in) {
                in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
                ok = loader.Feed(chunk.data(), static_cast<size_t>(in.gcount()), false);
            }
            ok = ok && loader.Feed(nullptr, 0, true);
            f.seconds = Seconds(std::chrono::steady_clock::now() - start);
            f.triples = static_cast<double>(loader.triples);
            f.residentBytes = static_cast<double>(ResidentBytes() - before);
            f.ok = ok ? 1 : 0;
            if (!ok)
                std::fprintf(stderr, "parse failed: %s\n", loader.ErrorText().c_str());
        }
        if (write(fds[1], &f, sizeof f) != sizeof f)
            _exit(1);
        _exit(0);
    }
    close(fds[1]);
    Figures f;
    if (read(fds[0], &f, sizeof f) != sizeof f)
        f = {};
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return f;
}

double TimeRapper(const std::string& path, const std::string& base) {
    const std::string command =
        "rapper -q -i rdfxml -o ntriples '" + path + "' '" + base + "' > /dev/null";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    return status == 0 ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "/tmp";
    const struct {
        const char* name;
        size_t bytes;
    } sizes[] = {{"1MB", 1u << 20}, {"20MB", 20u << 20}};
    std::printf("%-6s %10s %10s %14s %14s %7s %12s\n", "doc", "bytes", "triples", "orb tr/s",
                "rapper tr/s", "ratio", "bytes/triple");
    for (const auto& size : sizes) {
        const std::string path = dir + "/orb-parse-bench-" + size.name + ".rdf";
        const std::string doc = Generate(size.bytes, 42);
        std::ofstream(path, std::ios::binary) << doc;
        const std::string base = "http://example.org/bench.rdf";
        // Best of three for both, the files are then in the page cache for both.
        Figures best;
        double rapper = -1;
        for (int run = 0; run < 3; ++run) {
            const Figures f = ParseIntoModel(path, base);
            if (!f.ok)
                return 1;
            if (best.seconds == 0 || f.seconds < best.seconds)
                best = f;
            const double r = TimeRapper(path, base);
            if (r > 0 && (rapper < 0 || r < rapper))
                rapper = r;
        }
        const double orbRate = best.triples / best.seconds;
        const double rapperRate = rapper > 0 ? best.triples / rapper : 0;
        std::printf("%-6s %10zu %10.0f %14.0f %14.0f %7.2f %12.1f\n", size.name, doc.size(),
                    best.triples, orbRate, rapperRate, rapperRate > 0 ? orbRate / rapperRate : 0,
                    best.residentBytes / best.triples);
        std::remove(path.c_str());
    }
    std::printf("targets: ratio >= 1.5, bytes/triple <= 200\n");
    return 0;
}
