// orb triples URL [--base IRI] [--graph NAME]: loads an RDF document (http,
// https, file:/// or a path; RDF/XML, Turtle, TriG, N-Triples or N-Quads,
// gzip-compressed or not) exactly as a graph window would, and prints the
// triples that were stored as sorted N-Triples lines. A document with several
// graphs is printed merged, with a note naming them, unless --graph names the
// one to print ("default" for the default graph). With
// --endpoint URL and --graph NAME or --query FILE it asks a SPARQL 1.1
// endpoint instead. With --around IRI (and --store URL or --endpoint URL,
// optionally --graph NAME, --depth N, --limit N) it prints the resource's
// neighbourhood instead, and says on stderr which resources have more
// statements than were fetched. Errors go to stderr; the exit code is 0 on
// success, 1 when the load failed, 2 for a wrong command line.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AroundOption.h"
#include "EndpointOption.h"
#include "StderrMessageSink.h"
#include "Subcommands.h"
#include "TimeoutOption.h"
#include "rdf/CDOMRDFgraph.h"
#include "rdf/MessageSink.h"
#include "store/CDOMRDFloader.h"
#include "store/FileUrl.h"
#include "store/NTriples.h"
#include "store/StoreConnection.h"
#include "store/UserSettingsFile.h"

const char kTriplesUsage[] =
    "usage: orb triples URL [--base IRI] [--graph NAME|default] [--timeout SECONDS]\n"
    "       orb triples --endpoint URL (--graph NAME | --query FILE) [--base IRI] "
    "[--timeout SECONDS] [--allow-partial]\n"
    "       orb triples (--store URL | --endpoint URL) [--graph NAME] --around IRI [--depth N]\n"
    "                   [--limit N] [--timeout SECONDS]\n";

namespace {

// The failure's reason on standard error, unless it was shown already; 1.
int ReportFailure(const std::string& url, const std::string& error,
                  const store::TransferResult& transfer, const StderrMessageSink& messages) {
    if (transfer.outcome == store::TransferOutcome::HttpStatus) {
        std::fprintf(stderr, "%s answered with status %ld\n", store::StripUrlPassword(url).c_str(),
                     transfer.status);
    }
    bool alreadyShown = false;
    for (const std::string& text : messages.shown)
        alreadyShown = alreadyShown || text == error;
    if (!error.empty() && !alreadyShown) {
        std::fwrite(error.data(), 1, error.size(), stderr);
        if (error.back() != '\n')
            std::fputc('\n', stderr);
    }
    return 1;
}

void PrintLines(const rdf::CDOMRDFgraph& graph) {
    for (const std::string& line : store::NTriplesLines(graph)) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
}

// The neighbourhood of the --around resource.
int PrintAround(AroundOption option, const EndpointOption& endpoint,
                const store::InternetSettings& settings) {
    option.endpoint = endpoint.endpoint;
    option.graph = endpoint.graph;
    if (!endpoint.queryFile.empty() || !CheckAroundOption(option, true)) {
        std::fputs(kTriplesUsage, stderr);
        return 2;
    }
    StderrMessageSink messages;
    store::StoreConnection connection(settings, messages);
    const store::StoreAddress address = option.Address();
    connection.SetStoreKind(address.kind);
    rdf::CDOMRDFgraph graph;
    graph.Reset();
    std::vector<store::WaitingStatements> waiting;
    std::string error;
    if (!store::FetchAround(connection, address, option.iri, option.graph, option.depth,
                            option.limit, graph, waiting, error)) {
        if (!error.empty())
            std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    PrintLines(graph);
    for (const store::WaitingStatements& more : waiting)
        std::fprintf(stderr, "%lld more statements of %s\n", more.waiting, more.iri.c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int RunTriplesCommand(int argc, char** argv) {
    std::string url;
    std::string base;
    bool baseGiven = false;
    // The settings file the window keeps; --timeout wins over its deadline.
    store::InternetSettings settings = store::LoadUserSettings().internetSettings;
    EndpointOption endpoint;
    AroundOption around;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        bool bad = false;
        if (TakeEndpointArgument(argc, argv, i, endpoint)) {
            continue;
        } else if (TakeAroundArgument(argc, argv, i, around, bad, false)) {
            if (bad) {
                std::fputs(kTriplesUsage, stderr);
                return 2;
            }
        } else if (argument == "--timeout" && i + 1 < argc) {
            if (!ParseTimeout(argv[++i], settings.timeoutSeconds)) {
                std::fprintf(stderr, "bad timeout: %s (expected whole seconds, 1 or more)\n%s",
                             argv[i], kTriplesUsage);
                return 2;
            }
        } else if (argument == "--base" && i + 1 < argc) {
            base = argv[++i];
            baseGiven = true;
        } else if (argument.rfind("--base=", 0) == 0) {
            base = std::string(argument.substr(7));
            baseGiven = true;
        } else if (url.empty() && !argument.empty() && argument[0] != '-') {
            url = std::string(argument);
        } else {
            std::fputs(kTriplesUsage, stderr);
            return 2;
        }
    }
    if (!around.iri.empty() || !around.storeUrl.empty()) {
        if (!url.empty() || baseGiven) {
            std::fputs(kTriplesUsage, stderr);
            return 2;
        }
        return PrintAround(around, endpoint, settings);
    }
    // --graph with a document (no endpoint) picks one of its graphs.
    std::optional<std::string> graphFilter;
    if (!url.empty() && endpoint.endpoint.empty() && endpoint.queryFile.empty() &&
        !endpoint.graph.empty()) {
        graphFilter = endpoint.graph == "default" ? std::string() : endpoint.graph;
        endpoint.graph.clear();
    }
    if (endpoint.Given()) {
        if (!url.empty()) {
            std::fputs(kTriplesUsage, stderr);
            return 2;
        }
        const std::optional<std::string> asked = EndpointRequestUrl(endpoint);
        if (!asked) {
            std::fputs(kTriplesUsage, stderr);
            return 2;
        }
        url = *asked;
    } else if (url.empty()) {
        std::fputs(kTriplesUsage, stderr);
        return 2;
    } else {
        url = store::UrlOfPathOrUrl(url);
    }
    if (!baseGiven)
        base = url;

    StderrMessageSink messages;
    store::StoreConnection connection(settings, messages);
    if (endpoint.Given())
        connection.SetStoreKind(store::StoreKind::SparqlEndpoint);
    rdf::CDOMRDFgraph graph;
    graph.Reset();
    // A graph of an endpoint comes whole, in parts when the endpoint caps
    // its answers.
    if (endpoint.Given() && !endpoint.graph.empty()) {
        store::GraphFetchReport report;
        std::string error;
        const store::EndpointGraphUrl asked{endpoint.endpoint, endpoint.graph};
        if (!store::FetchWholeEndpointGraph(connection, asked, url, base, graph, report, error,
                                            PartsNotice()))
            return ReportFailure(url, error, report.first, messages);
        if (const int code = PartialGraphExitCode(report, endpoint, messages); code != 0)
            return code;
        PrintLines(graph);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    store::CDOMRDFloader loader(connection, graph);
    loader.graphFilter = graphFilter;
    if (!loader.Load(url, base))
        return ReportFailure(url, loader.errorBuffer, loader.transfer, messages);
    if (graphFilter) {
        // A document of triples alone has the default graph only.
        const auto& seen = loader.graphsSeen;
        const bool found = seen.empty()
                               ? graphFilter->empty()
                               : std::find(seen.begin(), seen.end(), *graphFilter) != seen.end();
        if (!found) {
            std::fprintf(stderr, "%s has no graph %s\n", store::StripUrlPassword(url).c_str(),
                         graphFilter->empty() ? "default" : graphFilter->c_str());
            return 1;
        }
    } else if (loader.graphsSeen.size() > 1) {
        std::string names;
        for (const std::string& name : loader.graphsSeen)
            names += (names.empty() ? "" : ", ") + (name.empty() ? "default" : name);
        std::fprintf(stderr, "note: %zu graphs merged (%s); --graph NAME prints one of them\n",
                     loader.graphsSeen.size(), names.c_str());
    }
    PrintLines(graph);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
