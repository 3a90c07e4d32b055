/*
 * Decides from argv alone what orb does. When argv[1] names a row of the command table, that
 * subcommand runs, or its usage is printed if any later argument is -h or --help. Otherwise a help
 * or version flag anywhere prints text and exits. Otherwise the window's arguments, with Qt's own
 * options removed, are checked by ui::ParseWindowArguments, and only when they pass does RunWindow
 * start. HelpText builds the general help from the same table, so its command list and usages
 * always follow the table.
 */
#include "CommandLine.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "ui/frame/OrbApp.h"

const char kWindowUsage[] =
    "usage: orb [--store URL | --endpoint URL] [--open GRAPH-URL]... [--around IRI]\n"
    "           [CATALOG|GRAPH-URL]\n";

namespace {

constexpr const char* kWindowOptions =
    "Without a command, Orb opens its window:\n"
    "  --store URL        connect to the TarnDB store at URL (kept for the next start)\n"
    "  --endpoint URL     connect to the SPARQL 1.1 endpoint at URL instead\n"
    "  --open GRAPH-URL   open this graph once the window is up (may be repeated)\n"
    "  --around IRI       open a drawing of this resource and its neighbours in the store\n"
    "  CATALOG            the catalog file to open (default: the one used last)\n"
    "  GRAPH-URL          a graph to open: a store URL followed by ?graph=NAME, or an\n"
    "                     http(s) or file:/// address of RDF/XML, Turtle or N-Triples\n"
    "  -h, --help         print this help and exit\n"
    "  --version          print the version and exit\n"
    "Qt's own options (-platform NAME, -style NAME, -reverse, ...) are passed to Qt.\n";

constexpr const char* kFooter =
    "`orb COMMAND --help` prints one command's usage. Exit codes: 0 done, 1 failed,\n"
    "2 wrong command line. Settings live in ~/.config/TarnDB/Orb.ini.\n";

bool IsHelp(std::string_view argument) {
    return argument == "--help" || argument == "-h";
}

// The options QApplication takes for itself, and whether each takes a value.
struct QtOption {
    const char* name;
    bool takesValue;
};
// An option that takes a value matches either its bare name, with the value as the next argument,
// or name=value in one argument. A flag matches only exactly. For example, "-style=fusion" drops
// one argument, "-style fusion" drops two, and "-reverse=1" is kept as a window argument.
constexpr QtOption kQtOptions[] = {
    {"-platform", true},        {"-platformpluginpath", true},
    {"-platformtheme", true},   {"-plugin", true},
    {"-qwindowgeometry", true}, {"-qwindowicon", true},
    {"-qwindowtitle", true},    {"-session", true},
    {"-display", true},         {"-geometry", true},
    {"-style", true},           {"-stylesheet", true},
    {"-reverse", false},        {"-widgetcount", false},
};

// The window's arguments without Qt's own options, as the window will see them
// once QApplication has taken those.
QStringList WindowArgumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const QtOption* qt = nullptr;
        for (const QtOption& option : kQtOptions) {
            const std::string_view name = option.name;
            if (argument == name ||
                (option.takesValue && argument.size() > name.size() &&
                 argument.substr(0, name.size()) == name && argument[name.size()] == '='))
                qt = &option;
        }
        if (qt == nullptr) {
            // Only arguments that no entry matched reach the window parser, so it never reports
            // Qt's options as unknown.
            arguments << QString::fromLocal8Bit(argv[i]);
        } else if (qt->takesValue && argument == qt->name) {
            // Skips the value after a bare name. A bare "-style" as the last argument just ends
            // the loop.
            ++i;
        }
    }
    return arguments;
}

void PrintVersion() {
    std::printf("orb %s (Qt %s)\n", ORB_VERSION, qVersion());
}

}  // namespace

std::string HelpText(std::span<const Subcommand> commands) {
    std::string text = "Orb " ORB_VERSION ", a desktop client for RDF stores.\n\n";
    text += kWindowUsage;
    text += "       orb COMMAND ARGUMENTS...\n       orb COMMAND --help\n\n";
    text += kWindowOptions;
    text += "\nCommands, which need no display:\n";
    for (const Subcommand& command : commands) {
        // Commands with a null summary, such as layout-worker, are left out of both this list and
        // the usage block below.
        if (command.summary == nullptr)
            continue;
        std::string name = command.name;
        // Pads the name to at least 10 characters, always leaving two spaces after it: "triples"
        // (7) becomes 10 wide and "layout-worker" (13) becomes 15.
        name.resize(std::max<size_t>(name.size() + 2, 10), ' ');
        text += "  " + name + command.summary + "\n";
    }
    text += "\n";
    for (const Subcommand& command : commands) {
        if (command.summary != nullptr && command.usage != nullptr)
            text += command.usage;
    }
    text += "\n";
    text += kFooter;
    return text;
}

int RunCommandLine(int argc, char** argv, std::span<const Subcommand> commands) {
    if (argc >= 2) {
        for (const Subcommand& command : commands) {
            // Only argv[1] is compared, so "orb --store X triples" takes the window path instead.
            if (std::strcmp(argv[1], command.name) != 0)
                continue;
            for (int i = 2; i < argc; ++i) {
                // A help flag anywhere after the name wins over running the command, even when it
                // stands where an option's value would go.
                if (IsHelp(argv[i])) {
                    if (command.summary != nullptr)
                        std::printf("orb %s: %s\n\n", command.name, command.summary);
                    std::fputs(command.usage ? command.usage : "", stdout);
                    return 0;
                }
            }
            // Shifting argv by one makes the command's argv[0] its own name.
            return command.run(argc - 1, argv + 1);
        }
    }
    // Reached when argv[1] names no command. At each position help is checked before version, so
    // whichever comes first decides.
    for (int i = 1; i < argc; ++i) {
        if (IsHelp(argv[i])) {
            std::fputs(HelpText(commands).c_str(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            PrintVersion();
            return 0;
        }
    }
    // The parser sees the arguments without Qt's options, but RunWindow still gets the full argv
    // so Qt can take them there.
    const ui::WindowArguments parsed = ui::ParseWindowArguments(WindowArgumentsOf(argc, argv));
    if (!parsed.error.isEmpty()) {
        std::fprintf(stderr, "orb: %s\n%s       orb COMMAND ARGUMENTS... (orb --help lists them)\n",
                     qPrintable(parsed.error), kWindowUsage);
        // 2 is the exit code for a wrong command line.
        return 2;
    }
    return RunWindow(argc, argv);
}
