// orb: with a subcommand it runs headless, otherwise it opens the window.
#include "CommandLine.h"
#include "Subcommands.h"

namespace {

// Every headless command: its name, entry function, usage and the line
// `orb --help` gives it (none for the internal ones).
constexpr Subcommand kSubcommands[] = {
    {"triples", RunTriplesCommand, kTriplesUsage,
     "print the triples of an RDF document or an endpoint's graph as sorted N-Triples"},
    {"check", RunCheckCommand, kCheckUsage,
     "check a CONSTRUCT request (any query with --any-form) and list its form variables"},
    {"render", RunRenderCommand, kRenderUsage, "lay out a graph and draw it as PNG or SVG"},
    {"export", RunExportCommand, kExportUsage,
     "write the graph Orb would draw as RDF/XML, Turtle or N-Triples"},
    {"layout-worker", RunLayoutWorkerCommand, kLayoutWorkerUsage, nullptr},
    {"search", RunSearchCommand, kSearchUsage,
     "search the store for resources whose label or IRI holds the words"},
    {"select", RunSelectCommand, kSelectUsage,
     "run a SELECT or ASK request and print its result as CSV or TSV"},
};

}  // namespace

int main(int argc, char** argv) {
    return RunCommandLine(argc, argv, kSubcommands);
}
