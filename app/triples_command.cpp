// orb triples URL [--base IRI]: loads an RDF document (http, https or
// file:///; RDF/XML, Turtle or N-Triples) exactly as a graph window would, and
// prints the triples that were stored as sorted N-Triples lines. With
// --endpoint URL and --graph NAME or --query FILE it asks a SPARQL 1.1
// endpoint instead. Errors go to stderr; the exit code is 0 on
// success, 1 when the load failed, 2 for a wrong command line.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

namespace {

constexpr const char* kUsage =
    "usage: orb triples URL [--base IRI] [--timeout SECONDS]\n"
    "       orb triples --endpoint URL (--graph NAME | --query FILE) [--base IRI] "
    "[--timeout SECONDS] [--allow-partial]\n";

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

int PrintSorted(const rdf::CDOMRDFgraph& graph) {
    for (const std::string& line : store::NTriplesLines(graph)) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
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
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (TakeEndpointArgument(argc, argv, i, endpoint)) {
            continue;
        } else if (argument == "--timeout" && i + 1 < argc) {
            if (!ParseTimeout(argv[++i], settings.timeoutSeconds)) {
                std::fprintf(stderr, "bad timeout: %s (expected whole seconds, 1 or more)\n%s",
                             argv[i], kUsage);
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
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (endpoint.Given()) {
        if (!url.empty()) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        const std::optional<std::string> asked = EndpointRequestUrl(endpoint);
        if (!asked) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        url = *asked;
    } else if (url.empty()) {
        std::fputs(kUsage, stderr);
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
        return PrintSorted(graph);
    }
    store::CDOMRDFloader loader(connection, graph);
    if (!loader.Load(url, base))
        return ReportFailure(url, loader.errorBuffer, loader.transfer, messages);
    return PrintSorted(graph);
}
