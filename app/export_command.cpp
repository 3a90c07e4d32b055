// orb export URL OUT.rdf|OUT.ttl|OUT.nt|OUT.nq|OUT.trig|- [--format rdf|ttl|nt|nq|trig]:
// loads an RDF document (http, https, file:/// or a path) through the same
// pipeline as a graph window and writes the graph it would draw as RDF/XML,
// Turtle, N-Triples, or with its graph names as N-Quads or TriG (told by OUT's
// ending, RDF/XML otherwise, or by --format), to OUT
// (replaced in one step) or to standard output. Needs no display. Exit code 0 on success, 1 when
// loading, exporting or writing failed, 2 for a wrong command line.
#include <cstdio>
#include <string>
#include <string_view>

#include "StderrMessageSink.h"
#include "Subcommands.h"
#include "catalog/AtomicFile.h"
#include "document/COrbDoc.h"
#include "document/RdfXmlExport.h"
#include "document/StoreGraphLoader.h"
#include "document/TextRdfExport.h"
#include "store/FileUrl.h"
#include "store/StoreConnection.h"
#include "store/UserSettingsFile.h"

const char kExportUsage[] =
    "usage: orb export URL OUT.rdf|OUT.ttl|OUT.nt|OUT.nq|OUT.trig|- "
    "[--format rdf|ttl|nt|nq|trig]\n";

namespace {

constexpr const char* kUsage = kExportUsage;

}  // namespace

int RunExportCommand(int argc, char** argv) {
    std::string url, out, format;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--format" && i + 1 < argc) {
            format = argv[++i];
            if (format != "rdf" && format != "ttl" && format != "nt" && format != "nq" &&
                format != "trig") {
                std::fputs(kUsage, stderr);
                return 2;
            }
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            std::fputs(kUsage, stderr);
            return 2;
        }
        if (url.empty())
            url = arg;
        else if (out.empty())
            out = arg;
        else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (url.empty() || out.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    StderrMessageSink messages;
    store::StoreConnection connection(store::LoadUserSettings().internetSettings, messages);
    document::StoreGraphLoader loader(connection);
    const rdf::PrefixTable globalPrefixes = rdf::StandardPrefixes();
    document::COrbDoc doc(loader, globalPrefixes);
    if (!doc.OnOpenDocument(store::UrlOfPathOrUrl(url))) {
        if (!doc.LastError().empty() || !messages.ShownAny())
            std::fprintf(stderr, "%s: %s\n", document::kOpenGraphErrorCaption,
                         doc.LastError().empty() ? "the document could not be loaded"
                                                 : doc.LastError().c_str());
        return 1;
    }

    document::GraphTextSyntax syntax = document::GraphTextSyntax::Turtle;
    const bool asText =
        format.empty() ? document::GraphTextSyntaxOfPath(out, syntax) : format != "rdf";
    if (!format.empty())
        document::GraphTextSyntaxOfPath("." + format, syntax);
    std::string text;
    if (asText) {
        document::ExportGraphText(doc.m_graph, doc.m_graphPrefixes, syntax, text);
    } else if (const std::string error =
                   document::ExportRdfXml(doc.m_graph, doc.m_graphPrefixes, text);
               !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (out == "-") {
        const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        return written && std::fflush(stdout) == 0 ? 0 : 1;
    }
    const std::string failure = catalog::WriteFileAtomically(out, text);
    if (!failure.empty()) {
        std::fprintf(stderr, "could not create '%s': %s\n", out.c_str(), failure.c_str());
        return 1;
    }
    return 0;
}
