// orb layout-worker: lays out one graph and exits. The request comes on
// standard input and the reply goes to standard output, in the text protocol
// of layout/WorkerProtocol.h. Orb starts it for every layout, so a crash,
// abort() or hang of the layout engine ends this process only.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "Subcommands.h"
#include "layout/InProcessLayoutEngine.h"
#include "layout/WorkerProtocol.h"

const char kLayoutWorkerUsage[] = "usage: orb layout-worker < request > reply\n";

int RunLayoutWorkerCommand(int argc, char**) {
    if (argc != 1) {
        std::fputs(kLayoutWorkerUsage, stderr);
        return 2;
    }
    std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    layout::InProcessLayoutEngine engine;
    const std::string reply = layout::RunLayoutWorker(input, engine);
    if (std::fwrite(reply.data(), 1, reply.size(), stdout) != reply.size() ||
        std::fflush(stdout) != 0)
        return 1;
    return reply.find("\nerror ") == std::string::npos ? 0 : 1;
}
