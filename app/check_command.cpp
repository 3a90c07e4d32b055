#include <cstdio>

#include "Subcommands.h"

int RunCheckCommand(int, char**) {
    std::fprintf(stderr, "This command is not available yet.\n");
    return 2;
}
