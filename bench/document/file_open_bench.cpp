// Opening RDF files and saved drawings, side by side with a reference in one run:
//
//   N-Triples   the generated library network (1.1 million triples, see
//               tools/library-network) read as Open RDF File reads it: parsed
//               and stored in the graph model. Reference: serdi reading the
//               same file and writing it to /dev/null.     (target: at most 1.5x)
//   gzip        the same file gzip-compressed, inflated on the way; serdi
//               reads the output of gzip -dc.              (target: at most 1.5x)
//   drawing     a saved drawing of 10 000 boxes and 15 000 links read and
//               shown as the window does (no layout).      (target: under 1 s)
//
// Prints the median of several runs of each, wall-clock and processor time
// (user and system; for serdi, of the commands it ran), since a loaded machine
// stretches the first.
// Usage: file_open_bench [runs]   (default 5)
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../BenchTiming.h"
#include "LibraryNetwork.h"
#include "catalog/AtomicFile.h"
#include "document/COrbDoc.h"
#include "document/DrawingFile.h"
#include "rdf/CDOMRDFgraph.h"
#include "rdf/MessageSink.h"
#include "store/CDOMRDFloader.h"
#include "store/StoreConnection.h"

namespace {

using bench::Median;
using bench::Seconds;

namespace fs = std::filesystem;
// Processor seconds used so far by this process (RUSAGE_SELF) or by the
// commands it waited for (RUSAGE_CHILDREN).
double ProcessorSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Timing {
    std::vector<double> wall;
    std::vector<double> processor;
    void Add(int who, const std::function<void()>& step) {
        const double before = ProcessorSeconds(who);
        wall.push_back(Seconds(step));
        processor.push_back(ProcessorSeconds(who) - before);
    }
};

class StderrSink : public rdf::MessageSink {
public:
    void ShowMessage(std::string_view text) override {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
    void ShowWarning(std::string_view text) override { ShowMessage(text); }
};

// The gzip copy of `path` beside it, made when missing.
std::string GzipCopy(const std::string& path) {
    const std::string gz = path + ".gz";
    if (fs::exists(gz) && fs::last_write_time(gz) >= fs::last_write_time(path))
        return gz;
    std::ifstream in(path, std::ios::binary);
    gzFile out = gzopen((gz + ".part").c_str(), "wb6");
    std::vector<char> buffer(1 << 20);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
        gzwrite(out, buffer.data(), static_cast<unsigned>(in.gcount()));
    gzclose(out);
    fs::rename(gz + ".part", gz);
    return gz;
}

// Orb's open of a file as the window makes it; the triples stored in `triples`.
void OrbOpen(store::StoreConnection& connection, const std::string& path, size_t& triples,
             Timing& timing) {
    rdf::CDOMRDFgraph graph;
    graph.Reset();
    store::CDOMRDFloader loader(connection, graph);
    const std::string url = "file://" + path;
    bool loaded = false;
    timing.Add(RUSAGE_SELF, [&] { loaded = loader.Load(url, url); });
    if (!loaded) {
        std::fprintf(stderr, "Orb could not open %s: %s\n", path.c_str(),
                     loader.errorBuffer.c_str());
        std::exit(1);
    }
    triples = graph.TripleCount();
}

void Shell(const std::string& command, Timing& timing) {
    int status = 0;
    timing.Add(RUSAGE_CHILDREN, [&] { status = std::system(command.c_str()); });
    if (status != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
}

void PrintRow(const char* name, const Timing& orb, const Timing& serdi) {
    const double orbWall = Median(orb.wall), serdiWall = Median(serdi.wall);
    const double orbCpu = Median(orb.processor), serdiCpu = Median(serdi.processor);
    std::printf("%-16s %8.3f %8.3f %6.2f   %8.3f %8.3f %6.2f   (target: ratio at most 1.5)\n", name,
                orbWall, serdiWall, orbWall / serdiWall, orbCpu, serdiCpu, orbCpu / serdiCpu);
}

// Builds nothing from the network: a grid of `nodes` boxes, each linked to
// its right and lower neighbour (about 1.5 links a box), with routes.
class GridLoader : public document::GraphLoader {
public:
    explicit GridLoader(int side) : m_side(side) {}
    bool Load(const std::string&, rdf::CDOMRDFgraph& g, std::string&) override {
        const auto name = [](int i) { return "http://example.org/grid/n" + std::to_string(i); };
        for (int i = 0; i < m_side * m_side; ++i) {
            if (i % m_side + 1 < m_side)
                g.AddTriple(name(i), "http://example.org/v#right",
                            rdf::StringObj::Resource(name(i + 1)));
            if (i + m_side < m_side * m_side && i % 2 == 0)
                g.AddTriple(name(i), "http://example.org/v#down",
                            rdf::StringObj::Resource(name(i + m_side)));
        }
        return true;
    }

private:
    int m_side;
};

std::string SavedDrawing(const fs::path& dir, size_t& nodes, size_t& links) {
    GridLoader loader(100);
    const rdf::PrefixTable prefixes = rdf::StandardPrefixes();
    document::COrbDoc doc(loader, prefixes);
    doc.OnOpenDocument("grid");
    // Positions as a layout leaves them: a grid, straight routes.
    for (size_t i = 0; i < doc.m_graph.size(); ++i) {
        layout::CGraphNode& node = doc.m_graph[i];
        node.left = static_cast<float>(i % 100) * 140.5f;
        node.top = static_cast<float>(i / 100) * 60.25f;
    }
    links = 0;
    for (layout::CGraphNode& node : doc.m_graph)
        for (layout::CGraphLink& link : node.links) {
            link.points = {{node.left + node.width, node.top + node.height / 2},
                           {link.target->left, link.target->top + link.target->height / 2}};
            ++links;
        }
    nodes = doc.m_graph.size();
    const std::string path = (dir / "grid.orb").string();
    if (const std::string failure =
            catalog::WriteFileAtomically(path, document::WriteDrawing(doc, {}));
        !failure.empty()) {
        std::fprintf(stderr, "could not write %s: %s\n", path.c_str(), failure.c_str());
        std::exit(1);
    }
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string plain = testsupport::LibraryNetworkFile();
    const std::string gz = GzipCopy(plain);

    StderrSink sink;
    store::InternetSettings settings;
    settings.maxReplyMegabytes = 0;  // the whole inflated file
    store::StoreConnection connection(settings, sink);

    Timing orbPlain, orbGz, serdiPlain, serdiGz;
    std::vector<double> drawing;
    size_t triples = 0;
    for (int run = 0; run < runs; ++run) {
        OrbOpen(connection, plain, triples, orbPlain);
        Shell("serdi -q -i ntriples -o ntriples '" + plain + "' > /dev/null", serdiPlain);
        OrbOpen(connection, gz, triples, orbGz);
        Shell("gzip -dc '" + gz + "' | serdi -q -i ntriples -o ntriples - > /dev/null", serdiGz);
    }

    size_t nodes = 0, links = 0;
    const std::string drawingPath = SavedDrawing(fs::path(plain).parent_path(), nodes, links);
    GridLoader unused(1);
    const rdf::PrefixTable prefixes = rdf::StandardPrefixes();
    for (int run = 0; run < runs; ++run) {
        drawing.push_back(Seconds([&] {
            std::string error;
            std::optional<document::SavedDrawing> saved =
                document::ReadDrawingFile(drawingPath, error);
            if (!saved) {
                std::fprintf(stderr, "%s\n", error.c_str());
                std::exit(1);
            }
            document::COrbDoc doc(unused, prefixes);
            doc.OpenDrawing(std::move(*saved), "file://" + drawingPath);
        }));
    }

    std::printf("Opening files, median of %d runs (%zu triples)\n", runs, triples);
    std::printf("%-16s %8s %8s %6s   %8s %8s %6s\n", "", "Orb s", "serdi s", "ratio", "Orb cpu",
                "serdi cpu", "ratio");
    PrintRow("N-Triples", orbPlain, serdiPlain);
    PrintRow("N-Triples, gzip", orbGz, serdiGz);
    std::printf(
        "Saved drawing of %zu boxes and %zu links (%.1f MB): reopened in %.3f s   "
        "(target: under 1 s)\n",
        nodes, links, static_cast<double>(fs::file_size(drawingPath)) / 1e6, Median(drawing));
    return 0;
}
