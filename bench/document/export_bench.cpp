// RDF/XML export benchmark: a graph of 100 000 triples (typed subjects with
// two types each, language-tagged and datatyped literals, links, blank
// nodes), built into the visual graph as a window builds it, exported to a
// file. In the same run rapper serialises the same triples as RDF/XML from
// N-Triples; its serialising time is its whole run less a parse-only run of
// the same file. Prints seconds and triples per second for both.
//
// Usage: export_bench [directory for the generated files]   (default: /tmp)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "catalog/AtomicFile.h"
#include "document/RdfXmlExport.h"
#include "layout/VisualGraphBuilder.h"
#include "rdf/Namespaces.h"
#include "store/NTriples.h"

namespace {

const std::string kEx = "http://example.org/data/";
const std::string kVoc = "http://example.org/vocabulary#";
const std::string kXsd(rdf::kXsdNs);

// About `triples` triples, 10 per subject.
rdf::CDOMRDFgraph Generate(size_t triples) {
    rdf::CDOMRDFgraph graph;
    graph.Reset();
    graph.AddNamespace("ex", kEx);
    graph.AddNamespace("voc", kVoc);
    const std::string type(rdf::kRdfType);
    // The test reads the graph's own count rather than i, so the loop stops once one more subject
    // of 10 triples would pass `triples`; with 100 000 requested and every triple new, i runs from
    // 0 to 9 999.
    for (size_t i = 0; graph.TripleCount() + 10 <= triples; ++i) {
        const std::string s = kEx + "p" + std::to_string(i);
        // Numbered from 1, so subject p0 gets genid1, p1 gets genid2, and so on; each subject has
        // its own blank name.
        const std::string blank = "genid" + std::to_string(i + 1);
        graph.AddTriple(s, type, rdf::StringObj::Resource(kVoc + "Person"));
        // The second type alternates: odd i gives Reader and even i gives Author, so every subject
        // carries Person plus one of these.
        graph.AddTriple(s, type, rdf::StringObj::Resource(kVoc + (i % 2 ? "Reader" : "Author")));
        // The language tag is fr when i is a multiple of 3 and en otherwise: i = 3 gives fr, i = 4
        // gives en.
        graph.AddTriple(s, kVoc + "name",
                        rdf::StringObj::Literal("Zoë Ångström " + std::to_string(i),
                                                kXsd + "string", i % 3 ? "en" : "fr"));
        graph.AddTriple(s, kVoc + "age",
                        rdf::StringObj::Literal(std::to_string(18 + i % 70), kXsd + "integer"));
        // This literal holds a double quote, angle brackets and an ampersand, all of which RDF/XML
        // output has to escape.
        graph.AddTriple(
            s, kVoc + "note",
            rdf::StringObj::Literal("met at \"Café <" + std::to_string(i % 97) + ">\" & talked",
                                    kXsd + "string"));
        // Targets wrap at 10 000, so they name subjects that the generator itself makes at the
        // default size; for i = 2 the two links go to p15 and p31.
        graph.AddTriple(s, kVoc + "knows",
                        rdf::StringObj::Resource(kEx + "p" + std::to_string((i * 7 + 1) % 10000)));
        graph.AddTriple(s, kVoc + "knows",
                        rdf::StringObj::Resource(kEx + "p" + std::to_string((i * 13 + 5) % 10000)));
        graph.AddTriple(s, kVoc + "address", rdf::StringObj::Resource(blank));
        graph.AddTriple(blank, kVoc + "city", rdf::StringObj::Literal("Kraków", kXsd + "string"));
        // The predicate lies outside both declared namespaces, so the export has no declared
        // prefix for it.
        graph.AddTriple(blank, "http://other.org/terms/postcode",
                        rdf::StringObj::Literal(std::to_string(10000 + i), kXsd + "string"));
    }
    return graph;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Best of three runs of `command`; -1 when it fails.
double TimeCommand(const std::string& command) {
    double best = -1;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        // Any nonzero status, such as rapper not being installed, abandons all runs and returns
        // -1, which main reports as not run.
        if (std::system(command.c_str()) != 0)
            return -1;
        const double seconds = Seconds(std::chrono::steady_clock::now() - start);
        if (best < 0 || seconds < best)
            best = seconds;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "/tmp";
    const std::string rdfPath = dir + "/orb-export-bench.rdf";
    const std::string ntPath = dir + "/orb-export-bench.nt";

    // The model holds 100 000 triples when none of them repeats.
    rdf::CDOMRDFgraph model = Generate(100000);
    const size_t triples = model.TripleCount();
    {
        // The stream closes at the end of this block, so the file is complete before rapper reads
        // it.
        std::ofstream nt(ntPath, std::ios::binary);
        for (const std::string& line : store::NTriplesLines(model))
            nt << line << '\n';
    }
    // The prefix table is copied from the model, and this copy is given to both the builder and
    // the exporter.
    rdf::PrefixTable prefixes = model.prefixes;
    layout::VisualGraph graph;
    // The visual graph is built once, outside the timed loop; each timed run covers only export to
    // text and the atomic write.
    layout::BuildVisualGraph(graph, model, prefixes, layout::FixedTextMeasurer(), 3.0f);

    double best = -1;
    size_t bytes = 0;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        std::string text;
        // A non-empty return is a refusal message; the text is then not used.
        const std::string refused = document::ExportRdfXml(graph, prefixes, text);
        const std::string failed = catalog::WriteFileAtomically(rdfPath, text);
        const double seconds = Seconds(std::chrono::steady_clock::now() - start);
        if (!refused.empty() || !failed.empty()) {
            std::fprintf(stderr, "export failed: %s%s\n", refused.c_str(), failed.c_str());
            return 1;
        }
        // The byte count of the last successful run is what gets printed.
        bytes = text.size();
        if (best < 0 || seconds < best)
            best = seconds;
    }

    const std::string rapper = "rapper -q -i ntriples ";
    // The -c run only parses and counts, so it gives the parse share that is subtracted from the
    // full serialising run.
    const double parse = TimeCommand(rapper + "-c '" + ntPath + "' 2>/dev/null");
    const double whole = TimeCommand(rapper + "-o rdfxml '" + ntPath + "' > /dev/null");
    // The difference is floored at 1e-6 so the division and ratio below stay finite when noise
    // makes the parse-only run the slower one; the result is -1 if either run failed.
    const double serialise = parse >= 0 && whole >= 0 ? std::max(whole - parse, 1e-6) : -1;

    std::printf("%-28s %10s %10s %14s\n", "export of", "triples", "seconds", "triples/s");
    std::printf("%-28s %10zu %10.3f %14.0f   (%zu bytes)\n", "orb (visual graph to file)", triples,
                best, triples / best, bytes);
    if (serialise > 0) {
        std::printf("%-28s %10zu %10.3f %14.0f   (whole run %.3f s, parse %.3f s)\n",
                    "rapper -o rdfxml (serialise)", triples, serialise, triples / serialise, whole,
                    parse);
        // Above 1 means the export ran faster than rapper's serialising.
        std::printf("ratio orb / rapper: %.2f\n", serialise / best);
    } else {
        std::printf("rapper: not run (is raptor2-utils installed?)\n");
    }
    std::printf("targets: orb under 1 s, ratio >= 1\n");
    std::remove(rdfPath.c_str());
    std::remove(ntPath.c_str());
    return 0;
}
