#pragma once
// Headless subcommands of the orb executable. Each returns the process exit code;
// argv[0] is the subcommand name.

int RunTriplesCommand(int argc, char** argv);  // orb triples URL [--base IRI] [--timeout S]
int RunCheckCommand(int argc, char** argv);    // orb check FILE|-
int RunRenderCommand(int argc,
                     char** argv);  // orb render URL OUT [--layout K] [--size WxH] [--timeout S]
int RunExportCommand(int argc, char** argv);        // orb export URL OUT.rdf|OUT.ttl|OUT.nt|-
int RunLayoutWorkerCommand(int argc, char** argv);  // orb layout-worker (graph in, positions out)
int RunWindow(int argc, char** argv);               // the desktop window
