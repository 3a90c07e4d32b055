// orb search (--store URL | --endpoint URL) [--graph NAME] [--limit N]
// [--offset N] [--timeout S] WORDS...: finds resources whose label or IRI
// holds every word, as the window's search box does, and prints one hit per
// line: IRI, a tab, the label, a tab, the type. The way the store was searched
// goes to standard error. Exit code 0 on success (no hits included), 1 when
// the search failed, 2 for a wrong command line.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "AroundOption.h"
#include "StderrMessageSink.h"
#include "Subcommands.h"
#include "TimeoutOption.h"
#include "store/ResourceSearch.h"
#include "store/StoreConnection.h"
#include "store/StoreExploration.h"
#include "store/UserSettingsFile.h"

const char kSearchUsage[] =
    "usage: orb search (--store URL | --endpoint URL) [--graph NAME] [--limit N] [--offset N]\n"
    "                  [--timeout SECONDS] WORDS...\n";

namespace {

// Tabs and line breaks of a label would break the line format.
std::string OneField(std::string text) {
    for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

}  // namespace

int RunSearchCommand(int argc, char** argv) {
    AroundOption option;
    store::InternetSettings settings = store::LoadUserSettings().internetSettings;
    std::string words;
    int offset = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        bool bad = false;
        if (TakeAroundArgument(argc, argv, i, option, bad)) {
            if (bad || argument == "--around" || argument == "--depth") {
                std::fputs(kSearchUsage, stderr);
                return 2;
            }
        } else if (argument == "--offset" && i + 1 < argc) {
            const std::optional<int> value = ParseCount(argv[++i], 100000000);
            if (!value && std::string_view(argv[i]) != "0") {
                std::fprintf(stderr, "bad --offset: %s\n%s", argv[i], kSearchUsage);
                return 2;
            }
            offset = value.value_or(0);
        } else if (argument == "--timeout" && i + 1 < argc) {
            if (!ParseTimeout(argv[++i], settings.timeoutSeconds)) {
                std::fprintf(stderr, "bad timeout: %s (expected whole seconds, 1 or more)\n%s",
                             argv[i], kSearchUsage);
                return 2;
            }
        } else if (!argument.empty() && argument[0] != '-') {
            words += (words.empty() ? "" : " ") + std::string(argument);
        } else {
            std::fputs(kSearchUsage, stderr);
            return 2;
        }
    }
    if (words.empty() || !CheckAroundOption(option, false)) {
        std::fputs(kSearchUsage, stderr);
        return 2;
    }

    StderrMessageSink messages;
    store::StoreConnection connection(settings, messages);
    const store::StoreAddress address = option.Address();
    connection.SetStoreKind(address.kind);
    const store::SearchSettings search = store::LoadUserSearchSettings();
    const store::SearchMethod method = store::ChooseSearchMethod(connection, address, search);
    std::vector<store::SearchHit> hits;
    std::string error;
    const store::SearchRequest request{words, option.graph, option.limit, offset};
    if (!store::SearchStore(connection, address, request, method, search, hits, error)) {
        if (!error.empty())
            std::fprintf(stderr, "search failed: %s\n", error.c_str());
        return 1;
    }
    for (const store::SearchHit& hit : hits) {
        const std::string line =
            hit.iri + "\t" + OneField(hit.label) + "\t" + OneField(hit.type) + "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    std::fprintf(stderr, "%zu hits by %s\n", hits.size(),
                 std::string(store::SearchMethodLabel(method)).c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
}
