// Parse benchmark: writes RDF/XML documents of about 1 MB and 20 MB, reads
// each into a CDOMRDFgraph and times `rapper -i rdfxml -o ntriples` on the
// same file in the same run. Prints triples per second for both, their ratio
// and the resident bytes the model needs per triple.
//
// Also a realistic mix of vocabularies at 10, 50 and 200 MB (memory per
// triple) and a document whose one comment is 16 or 64 MB long, fed in
// network-sized pieces (time must grow linearly with the token).
//
// Then a 1 000 000-triple N-Triples document (and its gzip copy, and the same
// graph as Turtle) read into a model by the streaming Turtle-family reader and
// opened as a file through the loader, side by side with serdi and rapper
// reading the same file to /dev/null: CPU seconds of each, and the resident
// bytes per triple of the model.
//
// Usage: parse_bench [directory for the generated files [only documents whose name holds this]]
// (default: /tmp, all documents)
#include <sys/resource.h>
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
#include "rdf/MessageSink.h"
#include "rdf/TurtleParser.h"
#include "store/CDOMRDFloader.h"
#include "store/StoreConnection.h"

namespace {

// Passes every triple and namespace the parser reports straight into a graph it holds by
// reference, so the graph must outlive the loader.
class ModelLoader : public rdf::CStringRDFparser {
public:
    explicit ModelLoader(rdf::CDOMRDFgraph& graph) : m_graph(graph) {}
    // Counts each OnTriple call, so it is the number of statements the parser reported, whatever
    // the graph then does with them.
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

// UTF-8 names in many scripts exercise multi-byte text handling; the generators index these tables
// with pick(18), pick(12) and pick(6), literal counts that must match the sizes of kNames, kCities
// and kLangs.
const char* const kNames[] = {"Zoë",    "Ångström", "Łukasz", "Jürgen", "Søren",  "Ana",
                              "Bjørn",  "Čapek",    "Dvořák", "Émile",  "Þórr",   "Юрий",
                              "Αλέξης", "李明",     "さくら", "Oğuz",   "Nguyễn", "José"};
const char* const kCities[] = {"Kraków", "Zürich", "Reykjavík", "São Paulo", "Москва", "東京",
                               "Genève", "Malmö",  "İstanbul",  "Århus",     "Lyon",   "Köln"};
const char* const kLangs[] = {"en", "fr", "de", "pl", "ja", "ru"};

// One document of at least `bytes` bytes: typed subjects with language-tagged
// and datatyped literals, links between subjects and blank nodes.
std::string Generate(size_t bytes, unsigned seed) {
    // A fixed seed gives the same document on each call within one build, so repeated runs and
    // both sides of a comparison read identical bytes.
    std::mt19937 rng(seed);
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    std::string doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"\n"
        "         xmlns:ex=\"http://example.org/vocabulary/people#\"\n"
        "         xmlns:geo=\"http://example.org/vocabulary/geo#\"\n"
        "         xml:base=\"http://example.org/data/\">\n";
    size_t subjects = 0;
    // The size is checked before each record is appended, so the document ends with the first
    // record that reaches `bytes` (for 1 MiB, the first record that brings it to 1 048 576 or
    // more), followed by the closing tag.
    while (doc.size() < bytes) {
        const size_t id = subjects++;
        // Link targets are drawn from a range 1000 ahead of the subjects written so far, so for id
        // 0 the targets run from p0 to p1000 and may name subjects that come later or never
        // appear.
        const size_t people = subjects + 1000;
        // Each record fits well within 2048 bytes; snprintf would cut off a longer one rather than
        // overrun the buffer.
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

// A realistic mix, generated from the patterns of files found in the wild:
// SKOS thesauri (labels in several languages, broader/narrower links), FOAF
// profiles (people, accounts, blank-node friends), OWL vocabularies (classes
// and properties with long comments) and DOAP project descriptions (releases
// as blank nodes, dates, repositories). Each pattern writes its own document
// part with its own namespaces; subjects are numbered so the data grows
// without repeating.
std::string GenerateMix(size_t bytes, unsigned seed) {
    std::mt19937 rng(seed);
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    std::string doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"\n"
        "         xmlns:rdfs=\"http://www.w3.org/2000/01/rdf-schema#\"\n"
        "         xmlns:owl=\"http://www.w3.org/2002/07/owl#\"\n"
        "         xmlns:skos=\"http://www.w3.org/2004/02/skos/core#\"\n"
        "         xmlns:foaf=\"http://xmlns.com/foaf/0.1/\"\n"
        "         xmlns:doap=\"http://usefulinc.com/ns/doap#\"\n"
        "         xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
        "         xmlns:dcterms=\"http://purl.org/dc/terms/\">\n";
    // 18 words, matching the pick(18) calls below.
    const char* const words[] = {"water",   "energy",  "soil",    "forest", "river",  "climate",
                                 "library", "music",   "history", "policy", "health", "transport",
                                 "culture", "science", "school",  "market", "bridge", "harbour"};
    char buf[4096];
    for (size_t n = 0; doc.size() < bytes; ++n) {
        const char* a = words[pick(18)];
        const char* b = words[pick(18)];
        // The records rotate in a fixed order, SKOS, FOAF, OWL, DOAP, by n % 4, so each kind makes
        // up about a quarter of the records whatever the target size.
        switch (n % 4) {
            case 0:  // SKOS concept
                std::snprintf(
                    buf, sizeof buf,
                    "  <skos:Concept rdf:about=\"http://thesaurus.example.org/concept/%zu\">\n"
                    "    <skos:prefLabel xml:lang=\"en\">%s %s %zu</skos:prefLabel>\n"
                    "    <skos:prefLabel xml:lang=\"fr\">%s de %s %zu</skos:prefLabel>\n"
                    "    <skos:prefLabel xml:lang=\"de\">%s%s %zu</skos:prefLabel>\n"
                    "    <skos:altLabel xml:lang=\"en\">%s</skos:altLabel>\n"
                    "    <skos:notation>C%06zu</skos:notation>\n"
                    "    <skos:broader "
                    "rdf:resource=\"http://thesaurus.example.org/concept/%zu\"/>\n"
                    "    <skos:narrower "
                    "rdf:resource=\"http://thesaurus.example.org/concept/%zu\"/>\n"
                    "    <skos:related "
                    "rdf:resource=\"http://thesaurus.example.org/concept/%zu\"/>\n"
                    "    <skos:inScheme rdf:resource=\"http://thesaurus.example.org/scheme\"/>\n"
                    "    <skos:definition xml:lang=\"en\">The %s of %s as used in record "
                    "%zu.</skos:definition>\n"
                    "  </skos:Concept>\n",
                    n, a, b, n, a, b, n, b, a, n, a, n, n / 2, n * 2 + 1, pick(n + 1), a, b, n);
                break;
            case 1:  // FOAF person
                std::snprintf(
                    buf, sizeof buf,
                    "  <foaf:Person rdf:about=\"http://people.example.org/%zu#me\">\n"
                    "    <foaf:name>%s %s %zu</foaf:name>\n"
                    "    <foaf:nick>%s%zu</foaf:nick>\n"
                    "    <foaf:mbox_sha1sum>%08zx%08zx%08zx%08zx%08zx</foaf:mbox_sha1sum>\n"
                    "    <foaf:homepage rdf:resource=\"http://people.example.org/%zu/\"/>\n"
                    "    <foaf:img rdf:resource=\"http://people.example.org/%zu/photo.jpg\"/>\n"
                    "    <foaf:knows rdf:resource=\"http://people.example.org/%zu#me\"/>\n"
                    "    <foaf:knows><foaf:Person><foaf:name>%s %s</foaf:name>"
                    "<foaf:mbox "
                    "rdf:resource=\"mailto:%s.%s%zu@example.org\"/></foaf:Person></foaf:knows>\n"
                    "    "
                    "<foaf:account><foaf:OnlineAccount><foaf:accountName>%s%zu</foaf:accountName>"
                    "<foaf:accountServiceHomepage rdf:resource=\"http://chat.example.org/\"/>"
                    "</foaf:OnlineAccount></foaf:account>\n"
                    "  </foaf:Person>\n",
                    n, a, b, n, a, n, pick(1u << 31), pick(1u << 31), pick(1u << 31),
                    pick(1u << 31), pick(1u << 31), n, n, pick(n + 1), b, a, b, a, n, a, n);
                break;
            case 2:  // OWL class and property
                std::snprintf(
                    buf, sizeof buf,
                    "  <owl:Class rdf:about=\"http://vocab.example.org/onto#%s%zu\">\n"
                    "    <rdfs:label xml:lang=\"en\">%s %zu</rdfs:label>\n"
                    "    <rdfs:comment xml:lang=\"en\">A %s that is part of a %s; every %s "
                    "of this kind has at least one %s and is described by record %zu of the "
                    "vocabulary.</rdfs:comment>\n"
                    "    <rdfs:subClassOf rdf:resource=\"http://vocab.example.org/onto#%s%zu\"/>\n"
                    "    <rdfs:isDefinedBy rdf:resource=\"http://vocab.example.org/onto\"/>\n"
                    "  </owl:Class>\n"
                    "  <owl:ObjectProperty rdf:about=\"http://vocab.example.org/onto#has%s%zu\">\n"
                    "    <rdfs:label xml:lang=\"en\">has %s %zu</rdfs:label>\n"
                    "    <rdfs:domain rdf:resource=\"http://vocab.example.org/onto#%s%zu\"/>\n"
                    "    <rdfs:range rdf:resource=\"http://vocab.example.org/onto#%s%zu\"/>\n"
                    "  </owl:ObjectProperty>\n",
                    a, n, a, n, a, b, a, b, n, b, pick(n + 1), b, n, b, n, a, n, b, pick(n + 1));
                break;
            default:  // DOAP project
                std::snprintf(
                    buf, sizeof buf,
                    "  <doap:Project rdf:about=\"http://projects.example.org/%s-%zu\">\n"
                    "    <doap:name>%s-%s-%zu</doap:name>\n"
                    "    <doap:shortdesc xml:lang=\"en\">Tools for %s and %s</doap:shortdesc>\n"
                    "    <doap:homepage rdf:resource=\"http://projects.example.org/%s-%zu/\"/>\n"
                    "    <doap:created>20%02zu-%02zu-%02zu</doap:created>\n"
                    "    <doap:programming-language>%s</doap:programming-language>\n"
                    "    <doap:license rdf:resource=\"http://usefulinc.com/doap/licenses/gpl\"/>\n"
                    "    <doap:maintainer rdf:resource=\"http://people.example.org/%zu#me\"/>\n"
                    "    <doap:release><doap:Version><doap:revision>%zu.%zu.%zu</doap:revision>"
                    "<doap:created>20%02zu-%02zu-%02zu</doap:created></doap:Version></"
                    "doap:release>\n"
                    "    <doap:repository><doap:GitRepository><doap:location "
                    "rdf:resource=\"https://git.example.org/%s-%zu.git\"/></doap:GitRepository>"
                    "</doap:repository>\n"
                    "    <dcterms:modified>20%02zu-%02zu-%02zuT10:%02zu:00Z</dcterms:modified>\n"
                    "  </doap:Project>\n",
                    a, n, a, b, n, a, b, a, n, pick(25), 1 + pick(12), 1 + pick(28),
                    pick(2) ? "C++" : "Python", pick(n + 1), pick(5), pick(20), pick(50), pick(25),
                    1 + pick(12), 1 + pick(28), a, n, pick(25), 1 + pick(12), 1 + pick(28),
                    pick(60));
                break;
        }
        doc += buf;
    }
    doc += "</rdf:RDF>\n";
    return doc;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Reads the second field of /proc/self/statm, the resident size in pages, and converts it to
// bytes; it gives 0 when the file cannot be opened or read.
long ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// Runs `measure` in a child process, so every measure starts from the same
// clean heap, and gives back what it returned (a value of plain bytes).
template <typename Result, typename Measure>
Result InChild(Measure measure) {
    // The pipe carries the result from child to parent; if it cannot be made, the caller gets a
    // value-initialized Result and no measurement runs.
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t child = fork();
    // In the child: whatever `measure` allocates dies with this process, so nothing it leaks
    // reaches the parent or the next measure.
    if (child == 0) {
        close(fds[0]);
        const Result result = measure();
        // The result is sent as raw bytes, so Result must be a plain copyable struct with no
        // pointers or owning members.
        if (write(fds[1], &result, sizeof result) != sizeof result)
            _exit(1);
        // _exit skips exit handlers and the flushing of stdio buffers the child inherited from the
        // parent, so nothing is printed twice.
        _exit(0);
    }
    // The parent closes its write end first, so if the child dies without writing, read sees end
    // of file instead of blocking forever.
    close(fds[1]);
    Result result;
    // A short read, such as from a child that crashed, yields a value-initialized Result; for
    // Figures that means ok is 0.
    if (read(fds[0], &result, sizeof result) != sizeof result)
        result = {};
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return result;
}

// Every field is a double, including ok, which is 1 on success and 0 on failure, so the struct
// crosses the pipe as plain bytes.
struct Figures {
    double seconds = 0;
    double triples = 0;
    double residentBytes = 0;
    double ok = 0;
};

// Reads the file into a model in a child process, so every measure starts
// from the same clean heap.
Figures ParseIntoModel(const std::string& path, const std::string& base, size_t chunkBytes) {
    return InChild<Figures>([&] {
        Figures f;
        std::ifstream in(path, std::ios::binary);
        std::vector<char> chunk(chunkBytes);
        const long before = ResidentBytes();
        const auto start = std::chrono::steady_clock::now();
        // No delete follows: the graph stays counted in the second resident measure, and the
        // child's exit frees it.
        auto* graph = new rdf::CDOMRDFgraph;  // kept alive for the resident measure
        ModelLoader loader(*graph);
        loader.Begin(base);
        bool ok = true;
        // When the file is shorter than a chunk, read sets the stream's fail state, gcount still
        // gives the partial count, and the loop ends after feeding it; a file whose size is a
        // multiple of the chunk size ends with one feed of zero bytes.
        while (ok && in) {
            in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            ok = loader.Feed(chunk.data(), static_cast<size_t>(in.gcount()), false);
        }
        // The closing Feed with true marks end of input and runs only if every earlier piece was
        // accepted, so a failed parse is never asked to finish.
        ok = ok && loader.Feed(nullptr, 0, true);
        f.seconds = Seconds(std::chrono::steady_clock::now() - start);
        f.triples = static_cast<double>(loader.triples);
        // The difference of two resident sizes taken inside the child: what the parse left
        // resident, the graph included.
        f.residentBytes = static_cast<double>(ResidentBytes() - before);
        f.ok = ok ? 1 : 0;
        if (!ok)
            std::fprintf(stderr, "parse failed: %s\n", loader.ErrorText().c_str());
        return f;
    });
}

// Measures wall-clock time of the whole shell command, shell start-up included, with rapper's
// output thrown away; -1 means a nonzero exit status, which also covers rapper not being
// installed.
double TimeRapper(const std::string& path, const std::string& base) {
    const std::string command =
        "rapper -q -i rdfxml -o ntriples '" + path + "' '" + base + "' > /dev/null";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    return status == 0 ? seconds : -1;
}

// One token of `bytes` bytes (a comment) before a one-triple document: the
// parse time must grow linearly with it.
std::string GenerateLongComment(size_t bytes, unsigned) {
    std::string doc = "<?xml version=\"1.0\"?>\n<!--";
    // Feeding this comment in 16 KiB pieces splits it over 1024 pieces at 16 MiB; a reader that
    // re-examined the whole pending token on each piece would take time that grows with the square
    // of its length, which this row would show.
    doc.append(bytes, 'c');
    doc +=
        "-->\n<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
        "xmlns:ex=\"http://example.org/\"><rdf:Description rdf:about=\"http://example.org/s\" "
        "ex:p=\"v\"/></rdf:RDF>\n";
    return doc;
}

// Adds user and system time; the microsecond parts are summed separately and divided, so their
// total may pass one million without harm. With RUSAGE_CHILDREN it covers only children that have
// ended and been waited for.
double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// N-Triples of a people network: typed subjects, names and ages, language-
// tagged notes, links between people and one blank-node address each; about
// `triples` statements.
std::string GenerateNTriples(size_t triples, unsigned seed) {
    std::mt19937 rng(seed);
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    std::string doc;
    // About 110 bytes per statement, reserved up front so the string is not reallocated while it
    // grows.
    doc.reserve(triples * 110);
    char buf[2048];
    // Each person makes exactly eight statements, so 1 000 000 requested triples give 125 000
    // people and 1 000 000 lines.
    const size_t people = triples / 8;
    for (size_t id = 0; id < people; ++id) {
        std::snprintf(
            buf, sizeof buf,
            "<http://example.org/people/p%zu> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> "
            "<http://example.org/vocabulary#Person> .\n"
            "<http://example.org/people/p%zu> <http://example.org/vocabulary#name> \"%s %s %zu\" "
            ".\n"
            "<http://example.org/people/p%zu> <http://example.org/vocabulary#age> "
            "\"%zu\"^^<http://www.w3.org/2001/XMLSchema#integer> .\n"
            "<http://example.org/people/p%zu> <http://example.org/vocabulary#note> "
            "\"Met at \\\"%s\\\" about item #%zu\"@%s .\n"
            "<http://example.org/people/p%zu> <http://example.org/vocabulary#knows> "
            "<http://example.org/people/p%zu> .\n"
            "<http://example.org/people/p%zu> <http://example.org/vocabulary#knows> "
            "<http://example.org/people/p%zu> .\n"
            "<http://example.org/people/p%zu> <http://example.org/vocabulary#address> _:a%zu .\n"
            "_:a%zu <http://example.org/geo#city> \"%s\"@%s .\n",
            id, id, kNames[pick(18)], kNames[pick(18)], id, id, 18 + pick(70), id,
            kCities[pick(12)], pick(1000000), kLangs[pick(6)], id, pick(people), id, pick(people),
            id, id, id, kCities[pick(12)], kLangs[pick(6)]);
        doc += buf;
    }
    return doc;
}

// The same people network as Turtle: prefixed names, a subject's statements
// grouped with ';' and ',', the address as an unnamed node.
std::string GenerateTurtle(size_t triples, unsigned seed) {
    std::mt19937 rng(seed);
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    std::string doc =
        "@prefix p: <http://example.org/people/> .\n"
        "@prefix v: <http://example.org/vocabulary#> .\n"
        "@prefix geo: <http://example.org/geo#> .\n"
        "@prefix xsd: <http://www.w3.org/2001/XMLSchema#> .\n\n";
    // Prefixed names and grouping make Turtle shorter per statement than N-Triples, hence the
    // smaller reserve.
    doc.reserve(triples * 60);
    char buf[2048];
    const size_t people = triples / 8;
    for (size_t id = 0; id < people; ++id) {
        // The picks sit in the same argument positions as in GenerateNTriples, so with the same
        // seed and build both files describe the same names, ages, notes and links; only
        // blank-node labels differ, since [ ] leaves naming to the reader.
        std::snprintf(buf, sizeof buf,
                      "p:p%zu a v:Person ;\n"
                      "    v:name \"%s %s %zu\" ;\n"
                      "    v:age \"%zu\"^^xsd:integer ;\n"
                      "    v:note \"Met at \\\"%s\\\" about item #%zu\"@%s ;\n"
                      "    v:knows p:p%zu , p:p%zu ;\n"
                      "    v:address [ geo:city \"%s\"@%s ] .\n",
                      id, kNames[pick(18)], kNames[pick(18)], id, 18 + pick(70), kCities[pick(12)],
                      pick(1000000), kLangs[pick(6)], pick(people), pick(people), kCities[pick(12)],
                      kLangs[pick(6)]);
        doc += buf;
    }
    return doc;
}

struct ReadFigures {
    // CPU seconds of the child alone, user plus system, not wall-clock time.
    double cpu = 0;
    double triples = 0;
    double residentBytes = 0;
    bool ok = false;
};

// Reads `path` in a child process, by the reader alone or through the
// loader as a file:// URL.
ReadFigures ReadFile(const std::string& path, rdf::TurtleSyntax syntax, bool throughLoader) {
    return InChild<ReadFigures>([&] {
        ReadFigures f;
        const long before = ResidentBytes();
        const double cpuBefore = CpuSeconds(RUSAGE_SELF);
        auto* graph = new rdf::CDOMRDFgraph;  // kept alive for the resident measure
        if (throughLoader) {
            rdf::RecordingMessageSink messages;
            store::StoreConnection connection(store::InternetSettings{}, messages);
            store::CDOMRDFloader loader(connection, *graph);
            const std::string url = "file://" + path;
            f.ok = loader.Load(url, url);
            if (!f.ok)
                std::fprintf(stderr, "load failed: %s\n", loader.errorBuffer.c_str());
        } else {
            rdf::TurtleHandlers handlers;
            handlers.onTriple = [graph](const std::string& s, const std::string& p,
                                        const rdf::StringObj& o) { graph->AddTriple(s, p, o); };
            // The reader gets an empty base and reports triples only through onTriple, which adds
            // each one to the graph.
            rdf::TurtleReader reader(syntax, "", handlers);
            std::ifstream in(path, std::ios::binary);
            std::vector<char> chunk(64 * 1024);
            bool ok = true;
            while (ok && in) {
                in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
                ok = reader.Feed(chunk.data(), static_cast<size_t>(in.gcount()));
            }
            // Finish is called only after every chunk was accepted, so a failed Feed leaves ok
            // false without finishing.
            f.ok = ok && reader.Finish();
            if (!f.ok)
                std::fprintf(stderr, "parse failed: %s\n", reader.ErrorText().c_str());
        }
        f.cpu = CpuSeconds(RUSAGE_SELF) - cpuBefore;
        // Counts the graph's own triples, unlike ParseIntoModel, which counts what the parser
        // reported.
        f.triples = static_cast<double>(graph->TripleCount());
        // Taken after the reader or loader block has closed, so their objects are gone and the
        // difference covers the graph and whatever the allocator still holds.
        f.residentBytes = static_cast<double>(ResidentBytes() - before);
        return f;
    });
}

// CPU seconds of a shell command (and its children); -1 when it failed.
double CommandCpu(const std::string& command) {
    // The difference covers only children waited for during this one system call: the shell and
    // every program it ran, so a gzip | serdi pipeline is charged to both tools.
    const double before = CpuSeconds(RUSAGE_CHILDREN);
    const int status = std::system(command.c_str());
    return status == 0 ? CpuSeconds(RUSAGE_CHILDREN) - before : -1;
}

void CompareNTriples(const std::string& dir) {
    const std::string path = dir + "/orb-parse-bench-1M.nt";
    const std::string turtle = dir + "/orb-parse-bench-1M.ttl";
    // Each temporary ofstream closes at the end of its statement, so both files are complete
    // before any tool reads them.
    std::ofstream(path, std::ios::binary) << GenerateNTriples(1000000, 42);
    std::ofstream(turtle, std::ios::binary) << GenerateTurtle(1000000, 42);
    // gzip -k keeps the .nt file, -f overwrites an earlier .gz and -1 picks the fastest level; if
    // this fails, the .gz row's load fails and reports it.
    if (std::system(("gzip -kf1 '" + path + "'").c_str()) != 0)
        std::fprintf(stderr, "gzip failed\n");
    // The reference tools all run before any ReadFile child, so none of those children can fall
    // into their CPU differences.
    const double serdi = CommandCpu("serdi -i ntriples -o ntriples '" + path + "' > /dev/null");
    const double rapper =
        CommandCpu("rapper -q -i ntriples -o ntriples '" + path + "' > /dev/null");
    const double serdiGzip =
        CommandCpu("gzip -dc '" + path + ".gz' | serdi -i ntriples -o ntriples - > /dev/null");
    const double serdiTurtle =
        CommandCpu("serdi -i turtle -o ntriples '" + turtle + "' > /dev/null");
    const double rapperTurtle =
        CommandCpu("rapper -q -i turtle -o ntriples '" + turtle + "' > /dev/null");
    std::printf("\n%-22s %10s %9s %11s %11s %12s\n", "1M N-Triples", "triples", "CPU s", "/ serdi",
                "/ rapper", "bytes/triple");
    // A reference of 0 or below, a failed or missing tool, prints 0 for the ratio instead of
    // dividing by it; no triples likewise prints 0 bytes per triple.
    const auto row = [&](const char* name, const ReadFigures& f, double reference,
                         double rapperReference) {
        std::printf("%-22s %10.0f %9.2f %11.2f %11.2f %12.1f\n", name, f.triples, f.cpu,
                    reference > 0 ? f.cpu / reference : 0,
                    rapperReference > 0 ? f.cpu / rapperReference : 0,
                    f.triples > 0 ? f.residentBytes / f.triples : 0);
    };
    using rdf::TurtleSyntax;
    row("orb reader", ReadFile(path, TurtleSyntax::NTriples, false), serdi, rapper);
    row("orb file (loader)", ReadFile(path, TurtleSyntax::NTriples, true), serdi, rapper);
    // The compressed file is compared with the gzip -dc | serdi pipeline, while its rapper ratio
    // still uses rapper on the uncompressed file.
    row("orb file .gz (loader)", ReadFile(path + ".gz", TurtleSyntax::NTriples, true), serdiGzip,
        rapper);
    // The Turtle rows are compared with serdi and rapper reading the same Turtle file.
    row("orb reader, Turtle", ReadFile(turtle, TurtleSyntax::Turtle, false), serdiTurtle,
        rapperTurtle);
    row("orb file, Turtle", ReadFile(turtle, TurtleSyntax::Turtle, true), serdiTurtle,
        rapperTurtle);
    std::printf("%-22s %10s %9.2f\n%-22s %10s %9.2f\n%-22s %10s %9.2f\n", "serdi", "", serdi,
                "gzip -dc | serdi", "", serdiGzip, "rapper", "", rapper);
    std::printf("%-22s %10s %9.2f\n%-22s %10s %9.2f\n", "serdi, Turtle", "", serdiTurtle,
                "rapper, Turtle", "", rapperTurtle);
    std::printf("targets: orb CPU <= 2x serdi's (<= 1.5x for a file), <= 200 bytes per triple\n");
    // Runs on every path through the function; a failed remove is ignored.
    for (const std::string& file : {path, path + ".gz", turtle})
        std::remove(file.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "/tmp";
    // An empty filter matches every name, because find("") returns 0.
    const std::string only = argc > 2 ? argv[2] : "";  // run the documents whose name holds this
    const struct {
        const char* name;
        std::string (*generate)(size_t, unsigned);
        size_t bytes;
        int runs;      // best of this many
        size_t chunk;  // bytes fed at a time
    } documents[] = {
        {"1MB", Generate, 1u << 20, 3, 64 * 1024},
        {"20MB", Generate, 20u << 20, 3, 64 * 1024},
        {"mix10MB", GenerateMix, 10u << 20, 1, 64 * 1024},
        {"mix50MB", GenerateMix, 50u << 20, 1, 64 * 1024},
        {"mix200MB", GenerateMix, 200u << 20, 1, 64 * 1024},
        // Network-sized pieces, as a transfer hands them over.
        {"token16MB", GenerateLongComment, 16u << 20, 1, 16 * 1024},
        {"token64MB", GenerateLongComment, 64u << 20, 1, 16 * 1024},
    };
    std::printf("%-9s %10s %10s %9s %14s %14s %7s %12s\n", "doc", "bytes", "triples", "orb s",
                "orb tr/s", "rapper tr/s", "ratio", "bytes/triple");
    for (const auto& d : documents) {
        // A row runs when its name contains `only`: with "mix" the three mix rows run, with
        // "token" the two long-comment rows.
        if (std::string(d.name).find(only) == std::string::npos)
            continue;
        const std::string path = dir + "/orb-parse-bench-" + d.name + ".rdf";
        std::string doc = d.generate(d.bytes, 42);
        const size_t docBytes = doc.size();
        std::ofstream(path, std::ios::binary) << doc;
        // Drops the generated text once it is on disk, so the parent does not hold the whole
        // document in memory through the runs.
        doc = std::string();
        const std::string base = "http://example.org/bench.rdf";
        // Best of the runs for both; the files are then in the page cache for both.
        Figures best;
        double rapper = -1;
        // Runs alternate between the model and rapper on the same file, so after the first run
        // both read it from the page cache.
        for (int run = 0; run < d.runs; ++run) {
            const Figures f = ParseIntoModel(path, base, d.chunk);
            // A child that died before sending its figures also returns ok 0, ending the program
            // with status 1.
            if (!f.ok)
                return 1;
            // best.seconds is 0 only before the first run; the fastest run's triple count and
            // resident bytes are kept along with its time.
            if (best.seconds == 0 || f.seconds < best.seconds)
                best = f;
            const double r = TimeRapper(path, base);
            // Failed rapper runs (-1) never replace a time; if every run fails, rapper stays -1,
            // and the rate and ratio print as 0.
            if (r > 0 && (rapper < 0 || r < rapper))
                rapper = r;
        }
        const double orbRate = best.triples / best.seconds;
        const double rapperRate = rapper > 0 ? best.triples / rapper : 0;
        std::printf("%-9s %10zu %10.0f %9.2f %14.0f %14.0f %7.2f %12.1f\n", d.name, docBytes,
                    best.triples, best.seconds, orbRate, rapperRate,
                    rapperRate > 0 ? orbRate / rapperRate : 0, best.residentBytes / best.triples);
        std::fflush(stdout);
        std::remove(path.c_str());
    }
    std::printf(
        "targets: ratio >= 1.5, bytes/triple <= 200 (the token rows: time linear in the token)\n");
    // Uses the same filter test as the documents: "nt1M" runs when `only` is empty or part of it,
    // so "1M" runs both the 1MB row and this comparison, since no other name contains "1M".
    if (std::string("nt1M").find(only) != std::string::npos)
        CompareNTriples(dir);
    return 0;
}
