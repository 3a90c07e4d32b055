// orb: with a subcommand it runs headless, otherwise it opens the window.
#include <cstring>

#include "Subcommands.h"

namespace {

struct Subcommand {
    const char* name;
    int (*run)(int, char**);
};

constexpr Subcommand kSubcommands[] = {
    {"triples", RunTriplesCommand},
    {"check", RunCheckCommand},
    {"select", RunSelectCommand},
    {"render", RunRenderCommand},
    {"export", RunExportCommand},
    {"layout-worker", RunLayoutWorkerCommand},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2) {
        for (const auto& command : kSubcommands) {
            if (std::strcmp(argv[1], command.name) == 0)
                return command.run(argc - 1, argv + 1);
        }
    }
    return RunWindow(argc, argv);
}
