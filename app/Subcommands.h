#pragma once
// Headless subcommands of the orb executable. Each returns the process exit code;
// argv[0] is the subcommand name. Each one's usage text (lines starting with
// "usage: orb NAME") is what it prints on a wrong command line and what
// `orb NAME --help` and `orb --help` show.

// One row of the command table in main.cpp.
struct Subcommand {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* usage;
    const char* summary;  // one line for `orb --help`; null: an internal command left out of it
};

int RunTriplesCommand(int argc, char** argv);  // orb triples URL [--base IRI] [--timeout S]
int RunCheckCommand(int argc, char** argv);    // orb check [--any-form] FILE|-
int RunRenderCommand(int argc,
                     char** argv);  // orb render URL OUT [--layout K] [--size WxH] [--timeout S]
int RunExportCommand(int argc, char** argv);        // orb export URL OUT.rdf|OUT.ttl|OUT.nt|-
int RunLayoutWorkerCommand(int argc, char** argv);  // orb layout-worker (graph in, positions out)
int RunSearchCommand(int argc, char** argv);        // orb search (--store U | --endpoint U) WORDS
int RunSelectCommand(int argc,
                     char** argv);     // orb select (--store|--endpoint) URL (--query FILE|-)
int RunWindow(int argc, char** argv);  // the desktop window

extern const char kTriplesUsage[];
extern const char kCheckUsage[];
extern const char kRenderUsage[];
extern const char kExportUsage[];
extern const char kLayoutWorkerUsage[];
extern const char kSearchUsage[];
extern const char kSelectUsage[];
extern const char kWindowUsage[];
