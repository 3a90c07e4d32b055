#pragma once
// The --endpoint URL option of the headless commands, with --graph NAME (the
// graph's CONSTRUCT, as Load Graph asks an endpoint) or --query FILE (a
// CONSTRUCT request read from a file, as the request pane sends it). The
// result is the URL to load; the store connection is then told it speaks to a
// SPARQL endpoint, so a long request goes as a form POST. A graph that an
// endpoint cuts short is fetched in parts; one that stays short fails the
// command unless --allow-partial is given.
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "rdf/MessageSink.h"
#include "sparql/RuleSetUse.h"
#include "store/EndpointGraphFetch.h"
#include "store/EndpointRequests.h"
#include "store/StoreUrls.h"

struct EndpointOption {
    std::string endpoint;
    std::string graph;
    std::string queryFile;
    bool allowPartial = false;  // a graph short of its count is still used

    bool Given() const { return !endpoint.empty() || !graph.empty() || !queryFile.empty(); }
};

// Takes argv[i] (and its value) when it is one of the four options.
inline bool TakeEndpointArgument(int argc, char** argv, int& i, EndpointOption& option) {
    const std::string_view argument = argv[i];
    if (argument == "--allow-partial") {
        option.allowPartial = true;
        return true;
    }
    std::string* target = argument == "--endpoint" ? &option.endpoint
                          : argument == "--graph"  ? &option.graph
                          : argument == "--query"  ? &option.queryFile
                                                   : nullptr;
    if (target == nullptr || i + 1 >= argc)
        return false;
    *target = argv[++i];
    return true;
}

// The URL the options ask for; nothing, after saying why on standard error,
// when they do not fit together or the request cannot be sent.
inline std::optional<std::string> EndpointRequestUrl(const EndpointOption& option) {
    if (option.endpoint.empty() || option.graph.empty() == option.queryFile.empty()) {
        std::fputs("--endpoint URL needs either --graph NAME or --query FILE\n", stderr);
        return std::nullopt;
    }
    if (!option.graph.empty()) {
        const std::optional<std::string> query = store::EndpointGraphQuery(option.graph);
        if (!query) {
            std::fprintf(stderr, "the graph name %s cannot be put in a request\n",
                         option.graph.c_str());
            return std::nullopt;
        }
        return store::QueryUrl(option.endpoint, *query, {});
    }
    std::ifstream in(option.queryFile, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", option.queryFile.c_str());
        return std::nullopt;
    }
    std::stringstream content;
    content << in.rdbuf();
    std::string text;
    for (char c : content.str()) {
        if (c != '\r')
            text += c;
    }
    if (sparql::UsesRuleSets(text)) {
        std::fprintf(stderr, "%s\n", std::string(sparql::kRuleSetsRefused).c_str());
        return std::nullopt;
    }
    return store::QueryUrl(option.endpoint, text, {});
}

// Says once on standard error that the graph comes in parts.
inline store::PartProgress PartsNotice() {
    return [told = false](int, int known) mutable {
        if (told)
            return;
        told = true;
        std::fprintf(stderr, "the endpoint caps its answers: fetching the graph in parts (%d)\n",
                     known);
    };
}

// The exit code after a graph was fetched: 0 when it is whole; otherwise the
// warning, and 1 unless --allow-partial was given.
inline int PartialGraphExitCode(const store::GraphFetchReport& report, const EndpointOption& option,
                                rdf::MessageSink& messages) {
    if (report.warning.empty())
        return 0;
    messages.ShowWarning(report.warning);
    if (option.allowPartial)
        return 0;
    std::fputs("the graph is incomplete (--allow-partial uses it anyway)\n", stderr);
    return 1;
}
