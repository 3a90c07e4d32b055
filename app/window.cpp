#include <cstdio>

#include "Subcommands.h"

int RunWindow(int, char**) {
    std::printf("Orb's window is not available yet.\n");
    return 0;
}
