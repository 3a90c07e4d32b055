#pragma once
// The options that start from one resource of a store: --store URL (a TarnDB
// store) or --endpoint URL (a SPARQL 1.1 endpoint), --graph NAME, --around IRI,
// --depth N and --limit N (statements per resource). Shared by `orb search`,
// `orb triples --around` and `orb render --around`.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "store/Neighbourhood.h"
#include "store/StoreExploration.h"

struct AroundOption {
    std::string storeUrl;  // --store
    std::string endpoint;  // --endpoint
    std::string graph;     // --graph
    std::string iri;       // --around
    int depth = 1;
    int limit = 50;

    store::StoreAddress Address() const {
        return endpoint.empty() ? store::StoreAddress{store::StoreKind::TarnStore, storeUrl}
                                : store::StoreAddress{store::StoreKind::SparqlEndpoint, endpoint};
    }
};

// A whole number from 1 to `most`; nothing otherwise.
inline std::optional<int> ParseCount(std::string_view text, int most) {
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > most)
        return std::nullopt;
    return value;
}

// Takes argv[i] and its value when it is one of the options (--endpoint and
// --graph only when `withEndpoint`: a command that reads them as EndpointOption
// hands them over with FromEndpointOption). False when it is none of them;
// `bad` is set when it is one but its value is wrong (after saying so on
// standard error).
inline bool TakeAroundArgument(int argc, char** argv, int& i, AroundOption& option, bool& bad,
                               bool withEndpoint = true) {
    const std::string_view argument = argv[i];
    if (i + 1 >= argc)
        return false;
    std::string* text = argument == "--store"                      ? &option.storeUrl
                        : argument == "--endpoint" && withEndpoint ? &option.endpoint
                        : argument == "--graph" && withEndpoint    ? &option.graph
                        : argument == "--around"                   ? &option.iri
                                                                   : nullptr;
    if (text != nullptr) {
        *text = argv[++i];
        return true;
    }
    int* number = argument == "--depth"   ? &option.depth
                  : argument == "--limit" ? &option.limit
                                          : nullptr;
    if (number == nullptr)
        return false;
    const std::optional<int> value = ParseCount(argv[++i], argument == "--depth" ? 5 : 100000);
    if (!value) {
        std::fprintf(stderr, "bad %s: %s\n", argv[i - 1], argv[i]);
        bad = true;
    } else {
        *number = *value;
    }
    return true;
}

// Exactly one of --store and --endpoint, and an --around IRI (when `needsIri`)
// that can be put in a request; otherwise false after saying why.
inline bool CheckAroundOption(const AroundOption& option, bool needsIri) {
    if (option.storeUrl.empty() == option.endpoint.empty()) {
        std::fputs("give one of --store URL and --endpoint URL\n", stderr);
        return false;
    }
    if (needsIri && !store::IsRequestableIri(option.iri)) {
        std::fprintf(stderr, "not a valid IRI: %s\n", option.iri.c_str());
        return false;
    }
    if (!option.graph.empty() && !store::IsRequestableIri(option.graph)) {
        std::fprintf(stderr, "the graph name %s cannot be put in a request\n",
                     option.graph.c_str());
        return false;
    }
    return true;
}
