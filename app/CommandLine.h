#pragma once
// The orb command line, read before anything graphical starts, so that
// `orb --help`, `orb --version`, `orb COMMAND --help` and a wrong option are
// answered without a display.
#include <span>
#include <string>

#include "Subcommands.h"

// Runs the subcommand argv[1] names, answers help and version, or opens the
// window; the process exit code (2 for a wrong command line).
int RunCommandLine(int argc, char** argv, std::span<const Subcommand> commands);

// The text of `orb --help`: the window's options, then every public command.
std::string HelpText(std::span<const Subcommand> commands);
