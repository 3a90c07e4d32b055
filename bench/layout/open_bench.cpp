// open_bench [--triples N,N,...] [--reference-timeout SECONDS] [--layouts force,energy,circular]
// Times the road of a graph from RDF/XML text to laid-out boxes on generated
// RDF-like graphs (about 63 % literal leaves, rdf:type hubs of high degree):
// parsing, building the visual graph, each 2D layout (the engine alone, then
// the overlap removal), reading the result back. For reference, Graphviz's own
// `sfdp -Goverlap=prism` (plain sfdp above 20 000 nodes) and igraph's
// Fruchterman-Reingold (up to 200 000 nodes) and DrL on the whole graph run on
// the same graph (same box sizes) in the same run. Each size ends with a table
// of the drawings' quality (LayoutQuality.h) beside the time, and the peak
// memory. Prints figures; checks nothing.
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../BenchMemory.h"
#include "LayoutQuality.h"
#include "layout/CLayout.h"
#include "layout/InProcessLayoutEngine.h"
#include "layout/OverlapRemoval.h"
#include "layout/VisualGraphBuilder.h"
#include "layout/WorkerLayoutEngine.h"
#include "layout/WorkerProtocol.h"
#include "rdf/CDOMRDFgraph.h"
#include "rdf/CStringRDFparser.h"

#ifdef ORB_HAVE_IGRAPH
#include "layout/IgraphGraph.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// About `triples` statements: per subject one rdf:type (one of 8 classes), five
// literal properties and two links to other subjects or to a few shared places.
std::string GenerateRdfXml(int triples) {
    std::mt19937 random(42);
    const int subjects = std::max(1, triples / 8);
    std::string xml =
        "<?xml version=\"1.0\"?>\n<rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"\n"
        "  xmlns:ex=\"http://bench.example.org/vocab#\">\n";
    for (int s = 0; s < subjects; ++s) {
        xml += "  <rdf:Description rdf:about=\"http://bench.example.org/id/" + std::to_string(s) +
               "\">\n";
        xml += "    <rdf:type rdf:resource=\"http://bench.example.org/vocab#Class" +
               std::to_string(s % 8) + "\"/>\n";
        xml += "    <ex:name>Name of item " + std::to_string(s) + "</ex:name>\n";
        xml += "    <ex:label>Item " + std::to_string(s) + " with a longer label text</ex:label>\n";
        xml += "    <ex:date>19" + std::to_string(10 + s % 90) + "-0" + std::to_string(1 + s % 9) +
               "-15</ex:date>\n";
        xml += "    <ex:count>" + std::to_string(random() % 1000) + "</ex:count>\n";
        xml += "    <ex:note>n" + std::to_string(s) + "</ex:note>\n";
        const int other = static_cast<int>(random() % subjects);
        xml += "    <ex:related rdf:resource=\"http://bench.example.org/id/" +
               std::to_string(other) + "\"/>\n";
        xml += "    <ex:place rdf:resource=\"http://bench.example.org/place/" +
               std::to_string(random() % 20) + "\"/>\n";
        xml += "  </rdf:Description>\n";
    }
    xml += "</rdf:RDF>\n";
    return xml;
}

class GraphParser : public rdf::CStringRDFparser {
public:
    explicit GraphParser(rdf::CDOMRDFgraph& graph) : m_graph(graph) {}

protected:
    void OnTriple(const std::string& s, const std::string& p, const rdf::StringObj& o) override {
        m_graph.AddTriple(s, p, o);
    }
    void OnNamespace(const std::string& prefix, const std::string& uri) override {
        m_graph.AddNamespace(prefix, uri);
    }

private:
    rdf::CDOMRDFgraph& m_graph;
};

// The graph in Graphviz's own format, with the same box sizes.
std::string ToDot(const layout::EngineGraph& graph) {
    std::string dot = "digraph g {\n node [shape=box, fixedsize=true, label=\"\", margin=0];\n";
    char line[128];
    for (size_t i = 0; i < graph.sizes.size(); ++i) {
        std::snprintf(line, sizeof line, " n%zu [width=%.4f, height=%.4f];\n", i,
                      graph.sizes[i].x / 72.0, graph.sizes[i].y / 72.0);
        dot += line;
    }
    for (const layout::EngineEdge& e : graph.edges) {
        std::snprintf(line, sizeof line, " n%d -> n%d;\n", e.source, e.target);
        dot += line;
    }
    return dot + "}\n";
}

struct Loaded {
    rdf::CDOMRDFgraph model;  // kept, as a window keeps its document's graph
    layout::VisualGraph graph;
    layout::CLayout layout;
    double parseSeconds = 0, buildSeconds = 0;
    size_t triples = 0;
};

bool Load(const std::string& xml, Loaded& loaded) {
    rdf::CDOMRDFgraph& model = loaded.model;
    model.Reset();
    auto start = Clock::now();
    GraphParser parser(model);
    parser.Begin("http://bench.example.org/");
    for (size_t at = 0; at < xml.size(); at += 65536) {
        if (!parser.Feed(xml.data() + at, std::min<size_t>(65536, xml.size() - at), false))
            break;
    }
    if (!parser.Feed(nullptr, 0, true)) {
        std::fprintf(stderr, "parse failed: %s\n", parser.ErrorText().c_str());
        return false;
    }
    loaded.parseSeconds = Seconds(start);
    loaded.triples = model.TripleCount();
    rdf::PrefixTable prefixes = model.prefixes;
    rdf::MergeGlobalPrefixes(prefixes, rdf::StandardPrefixes());
    start = Clock::now();
    layout::FixedTextMeasurer measurer;
    layout::BuildVisualGraph(loaded.graph, model, prefixes, measurer, 3.0f);
    loaded.layout.BuildOgdfGraph(loaded.graph);
    loaded.buildSeconds = Seconds(start);
    return true;
}

const char* Name(layout::LayoutKind kind) {
    switch (kind) {
        case layout::kForceDirected:
            return "force-directed";
        case layout::kHierarchical:
            return "hierarchical";
        case layout::kOrthogonal:
            return "orthogonal";
        case layout::kEnergy:
            return "energy";
        default:
            return "circular";
    }
}

// The name --layouts knows a layout by.
std::string ShortName(layout::LayoutKind kind) {
    const std::string name = Name(kind);
    return name == "force-directed" ? "force" : name;
}

struct QualityRow {
    std::string layout;
    bench::Quality quality;
    double seconds = 0;
};
std::vector<QualityRow> g_rows;  // the current section's table

// One layout as the application runs it (overlap removal on), then once more
// without the removal for its overlap count; then the read-back.
// User and system time of the whole process (all threads) so far.
double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// On a huge graph (`huge`) the run without removal is left out: counting its
// overlapping pairs alone would take longer than the layout.
double RunLayout(Loaded& loaded, layout::LayoutKind kind, bool huge) {
    const layout::LayoutRequest request =
        layout::PrepareLayout(loaded.layout, loaded.graph, kind, layout::LayoutParameters{});
    layout::InProcessLayoutEngine engine;
    layout::EngineSettings raw = request.settings;
    raw.parameters.removeOverlaps = false;
    auto start = Clock::now();
    layout::EngineResult rawResult;
    if (!huge)
        rawResult = engine.Run(request.graph, request.kind, raw);
    const double rawSeconds = Seconds(start);
    start = Clock::now();
    const double cpuBefore = ProcessorSeconds();
    const layout::EngineResult result = engine.Run(request.graph, request.kind, request.settings);
    const double layoutSeconds = Seconds(start);
    // On a shared machine the wall clock says little: the processor time of
    // all threads beside it (on two free cores the wall time is at least half).
    const double layoutCpu = ProcessorSeconds() - cpuBefore;
    if (!result.ok || (!huge && !rawResult.ok)) {
        std::printf("    %-15s failed: %s\n", Name(request.kind),
                    (result.ok ? rawResult : result).error.c_str());
        return layoutSeconds;
    }
    g_rows.push_back({std::string("Orb ") +
                          (request.kind == layout::kForceDirected ? "force" : Name(request.kind)),
                      bench::MeasureQuality(request.graph, result.centres), layoutSeconds});
    const size_t overlaps = layout::CountOverlaps(result.centres, request.graph.sizes);
    start = Clock::now();
    const layout::Extent extent = layout::ReadBackLayout(loaded.graph, request.kind, result);
    const double readBackSeconds = Seconds(start);
    if (huge)
        std::printf(
            "    %-15s layout %7.3f s (%7.3f s processor)  read-back %6.3f s  overlaps %zu  "
            "extent %d x %d\n",
            Name(request.kind), layoutSeconds, layoutCpu, readBackSeconds, overlaps, extent.width,
            extent.height);
    else
        std::printf(
            "    %-15s layout %7.3f s (%7.3f s processor; %7.3f s without overlap removal)  "
            "read-back %6.3f s  overlaps %zu without removal, %zu with  extent %d x %d\n",
            Name(request.kind), layoutSeconds, layoutCpu, rawSeconds, readBackSeconds,
            layout::CountOverlaps(rawResult.centres, request.graph.sizes), overlaps, extent.width,
            extent.height);
    return layoutSeconds + readBackSeconds;
}

// Centres from Graphviz's plain output ("node NAME X Y W H ...", inches, y up),
// by our node numbers ("n<i>").
bool ReadPlainCentres(const std::string& path, size_t count, std::vector<layout::PointF>& centres) {
    std::ifstream in(path);
    centres.assign(count, layout::PointF{});
    std::string line;
    size_t read = 0;
    while (std::getline(in, line)) {
        if (line.rfind("node n", 0) != 0)
            continue;
        std::istringstream fields(line.substr(6));
        size_t index = 0;
        double x = 0, y = 0;
        if (fields >> index >> x >> y && index < count) {
            centres[index] = {static_cast<float>(x * 72), static_cast<float>(-y * 72)};
            ++read;
        }
    }
    return read == count;
}

void RunReference(const Loaded& loaded, int timeoutSeconds) {
    char path[] = "/tmp/orb-open-bench-XXXXXX.dot";
    const int fd = mkstemps(path, 4);
    if (fd < 0)
        return;
    const layout::EngineGraph& graph = loaded.layout.Graph();
    const std::string dot = ToDot(graph);
    if (write(fd, dot.data(), dot.size()) != static_cast<ssize_t>(dot.size()))
        std::perror("write");
    close(fd);
    // Prism overlap removal is what sfdp offers for boxes; above 20 000 nodes
    // it takes minutes, so the big graph gets plain sfdp.
    const bool prism = graph.sizes.size() <= 20000;
    const char* options = prism ? "-Goverlap=prism" : "";
    const std::string out = std::string(path) + ".plain";
    const std::string command = "timeout " + std::to_string(timeoutSeconds) + " sfdp " + options +
                                " -Tplain -o " + out + " " + path + " 2>/dev/null";
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    const double seconds = Seconds(start);
    const std::string name = std::string("sfdp") + (prism ? " prism" : "");
    std::vector<layout::PointF> centres;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 124)
        std::printf("    reference %s: stopped after %d s\n", name.c_str(), timeoutSeconds);
    else if (status != 0 || !ReadPlainCentres(out, graph.sizes.size(), centres))
        std::printf("    reference %s: failed after %.3f s\n", name.c_str(), seconds);
    else {
        std::printf("    reference %s: %7.3f s\n", name.c_str(), seconds);
        g_rows.push_back({name, bench::MeasureQuality(graph, centres), seconds});
    }
    if (std::getenv("ORB_BENCH_KEEP_DOT"))
        std::printf("    graph kept in %s\n", path);
    else
        unlink(path);
    unlink(out.c_str());
}

// igraph's own Fruchterman-Reingold on the whole graph, as the energy layout
// calls it but without folding the leaves or removing overlaps.
void RunIgraphReference(const Loaded& loaded) {
    const layout::LayoutRequest request = layout::PrepareLayout(
        loaded.layout, loaded.graph, layout::kEnergy, layout::LayoutParameters{});
    const auto start = Clock::now();
    const layout::EngineResult result = layout::RunEnergy(request.graph, request.settings);
    const double seconds = Seconds(start);
    if (!result.ok) {
        std::printf("    reference igraph FR failed: %s\n", result.error.c_str());
        return;
    }
    std::printf("    reference igraph FR: %7.3f s\n", seconds);
    g_rows.push_back({"igraph FR", bench::MeasureQuality(request.graph, result.centres), seconds});
}

// The process's peak resident memory so far, in megabytes.
double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// igraph's DrL on the whole graph, the layout it offers for very big graphs.
// Its coordinates have no unit: they are scaled so that the median link is as
// long as the one our force layout aims at (a typical box side and the unit
// edge length).
void RunDrlReference(const Loaded& loaded) {
#ifdef ORB_HAVE_IGRAPH
    const layout::EngineGraph& graph = loaded.layout.Graph();
    const auto start = Clock::now();
    const igraph_integer_t n = static_cast<igraph_integer_t>(graph.sizes.size());
    igraph_t g;
    layout::MakeIgraph(graph, &g);
    igraph_matrix_t positions;
    igraph_matrix_init(&positions, n, 2);
    igraph_layout_drl_options_t options;
    igraph_layout_drl_options_init(&options, IGRAPH_LAYOUT_DRL_DEFAULT);
    igraph_rng_seed(igraph_rng_default(), 1);
    const igraph_error_t status = igraph_layout_drl(&g, &positions, false, &options, nullptr);
    const double seconds = Seconds(start);
    if (status != IGRAPH_SUCCESS) {
        std::printf("    reference igraph DrL failed: %s\n", igraph_strerror(status));
    } else {
        std::vector<layout::PointF> centres(graph.sizes.size());
        for (igraph_integer_t i = 0; i < n; ++i)
            centres[i] = {static_cast<float>(MATRIX(positions, i, 0)),
                          static_cast<float>(MATRIX(positions, i, 1))};
        std::vector<float> lengths, sides;
        for (const layout::EngineEdge& e : graph.edges)
            lengths.push_back(std::hypot(centres[e.source].x - centres[e.target].x,
                                         centres[e.source].y - centres[e.target].y));
        for (layout::PointF s : graph.sizes)
            sides.push_back(std::sqrt(s.x * s.y));
        auto median = [](std::vector<float>& v) {
            std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
            return v.empty() ? 1.0f : v[v.size() / 2];
        };
        const float wanted = median(sides) + layout::LayoutParameters{}.unitEdgeLength;
        const float factor = lengths.empty() ? 1.0f : wanted / std::max(median(lengths), 1e-6f);
        for (layout::PointF& c : centres)
            c = {c.x * factor, c.y * factor};
        std::printf("    reference igraph DrL: %7.3f s\n", seconds);
        g_rows.push_back({"igraph DrL", bench::MeasureQuality(graph, centres), seconds});
    }
    igraph_matrix_destroy(&positions);
    igraph_destroy(&g);
#else
    (void)loaded;
#endif
}

// Runs `reference` (which adds at most one row to the table) in a child
// process, stopped after `timeoutSeconds`; its row comes back through a pipe.
void InChildWithin(int timeoutSeconds, const char* name, const std::function<void()>& reference) {
    std::fflush(stdout);
    int ends[2];
    if (pipe(ends) != 0)
        return;
    const size_t rowsBefore = g_rows.size();
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        reference();
        std::fflush(stdout);
        if (g_rows.size() > rowsBefore) {
            const QualityRow& row = g_rows.back();
            const std::string line =
                std::to_string(row.quality.overlaps) + " " + std::to_string(row.quality.crossings) +
                " " + std::to_string(row.quality.crossingsEstimated) + " " +
                std::to_string(row.quality.areaPerNode) + " " +
                std::to_string(row.quality.edgeLength) + " " + std::to_string(row.seconds) + "\n";
            if (write(ends[1], line.data(), line.size()) < 0)
                _exit(1);
        }
        _exit(0);
    }
    close(ends[1]);
    pollfd wait{ends[0], POLLIN, 0};
    std::string text;
    const auto start = Clock::now();
    for (;;) {
        const int left = timeoutSeconds * 1000 - static_cast<int>(Seconds(start) * 1000);
        if (left <= 0 || poll(&wait, 1, left) <= 0) {
            kill(child, SIGKILL);
            std::printf("    reference %s: stopped after %d s\n", name, timeoutSeconds);
            break;
        }
        char buffer[256];
        const ssize_t got = read(ends[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, static_cast<size_t>(got));
    }
    close(ends[0]);
    waitpid(child, nullptr, 0);
    std::istringstream in(text);
    QualityRow row;
    row.layout = name;
    int estimated = 0;
    if (in >> row.quality.overlaps >> row.quality.crossings >> estimated >>
        row.quality.areaPerNode >> row.quality.edgeLength >> row.seconds) {
        row.quality.crossingsEstimated = estimated != 0;
        g_rows.push_back(row);
    }
}

void Section(int triples, const std::vector<layout::LayoutKind>& kinds, int referenceTimeout,
             bool worker) {
    // Above this the figures are those of one run, as a window would make it.
    const bool big = triples > 300000;
    worker = worker && !big;
    std::string xml = GenerateRdfXml(triples);
    if (std::getenv("ORB_BENCH_KEEP_DOT"))
        std::ofstream("/tmp/orb-open-bench-" + std::to_string(triples) + ".rdf") << xml;
    // Memory from here on: the RDF graph, the drawing and the layout (the
    // text is let go once read).
    const double before = bench::StatusBytes("VmRSS");
    bench::ResetPeakMemory();
    Loaded loaded;
    if (!Load(xml, loaded))
        return;
    const double xmlBytes = static_cast<double>(xml.capacity());
    std::string().swap(xml);
    std::printf("%zu triples, %zu nodes, %zu links (%.1f MB of RDF/XML)\n", loaded.triples,
                loaded.graph.size(), loaded.layout.Graph().edges.size(), xmlBytes / 1e6);
    std::printf("    parse %.3f s  build %.3f s\n", loaded.parseSeconds, loaded.buildSeconds);
    const double perTriple = 1.0 / std::max<size_t>(loaded.triples, 1);
    const double readPeak = bench::StatusBytes("VmHWM") - before;
    std::printf(
        "    memory: peak while reading %.0f B per triple (the %.0f MB text included); "
        "held after reading %.0f B per triple\n",
        readPeak * perTriple, xmlBytes / 1e6, (bench::StatusBytes("VmRSS") - before) * perTriple);
    for (const layout::LayoutKind kind : kinds) {
        bench::ResetPeakMemory();
        const double seconds = RunLayout(loaded, kind, big);
        std::printf("    memory: peak of graph + drawing + %s layout %.0f B per triple\n",
                    Name(kind), (bench::StatusBytes("VmHWM") - before) * perTriple);
        if (kind == layout::kForceDirected)
            std::printf("    parse + build + force-directed layout: %.3f s\n",
                        loaded.parseSeconds + loaded.buildSeconds + seconds);
    }
    if (worker) {
        layout::WorkerLayoutEngine engine({"/proc/self/exe", "--layout-worker"});
        const layout::LayoutRequest request = layout::PrepareLayout(
            loaded.layout, loaded.graph, layout::kForceDirected, layout::LayoutParameters{});
        const auto start = Clock::now();
        const layout::EngineResult result =
            engine.Run(request.graph, request.kind, request.settings);
        std::printf("    force-directed in a worker process, overlap removal included: %.3f s%s\n",
                    Seconds(start), result.ok ? "" : (" failed: " + result.error).c_str());
    }
    std::printf("    peak memory so far: %.0f MB (%.0f B per triple)\n", PeakMegabytes(),
                PeakMegabytes() * 1048576.0 / std::max<size_t>(loaded.triples, 1));
    if (referenceTimeout > 0) {
        RunReference(loaded, referenceTimeout);
        // Fruchterman-Reingold grows as n^2 per pass: only where it ends in minutes.
        if (loaded.graph.size() <= 200000)
            RunIgraphReference(loaded);
        InChildWithin(referenceTimeout, "igraph DrL", [&] { RunDrlReference(loaded); });
    }
    if (!g_rows.empty()) {
        const std::string graphName =
            triples >= 1000 ? std::to_string(triples / 1000) + "k" : std::to_string(triples);
        bench::PrintQualityHeader();
        for (const QualityRow& row : g_rows)
            bench::PrintQualityRow(graphName, row.layout, row.quality, row.seconds);
        g_rows.clear();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--layout-worker") {
        std::string input((std::istreambuf_iterator<char>(std::cin)),
                          std::istreambuf_iterator<char>());
        layout::InProcessLayoutEngine engine;
        std::cout << layout::RunLayoutWorker(input, engine);
        return 0;
    }
    std::vector<int> sizes{1000, 10000, 100000};
    int referenceTimeout = 120;
    std::vector<layout::LayoutKind> big{layout::kForceDirected, layout::kEnergy, layout::kCircular};
    bool small = true;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--triples") {
            sizes.clear();
            for (const char* p = argv[i + 1]; *p;) {
                char* end = nullptr;
                sizes.push_back(static_cast<int>(std::strtol(p, &end, 10)));
                p = *end == ',' ? end + 1 : end;
            }
        } else if (option == "--reference-timeout") {
            referenceTimeout = std::atoi(argv[i + 1]);
        } else if (option == "--layouts") {
            // Only these of the big-graph layouts, and not the small-graph ones.
            big.clear();
            small = false;
            const std::string list = std::string(",") + argv[i + 1] + ",";
            for (auto kind : {layout::kForceDirected, layout::kEnergy, layout::kCircular})
                if (list.find("," + ShortName(kind) + ",") != std::string::npos)
                    big.push_back(kind);
        }
    }
    for (int triples : sizes) {
        Section(triples, big, referenceTimeout, true);
        std::fflush(stdout);
    }
    if (!small)
        return 0;
    // The layouts that only run on small graphs, at their largest allowed size.
    std::printf("-- at the largest sizes the hierarchical and orthogonal layouts accept:\n");
    Section(620, {layout::kHierarchical}, 0, false);  // just under 500 nodes
    Section(100, {layout::kOrthogonal}, 0, false);    // just under 100 nodes
    return 0;
}
