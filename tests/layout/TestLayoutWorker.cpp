// A layout worker for the tests: the real protocol over the in-process engine,
// plus ways to misbehave (abort, hang, garbage, exit code).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

#include "layout/InProcessLayoutEngine.h"
#include "layout/WorkerProtocol.h"

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "normal";
    if (mode == "abort") {
        std::fprintf(stderr, "engine: assertion failed\n");
        std::abort();
    }
    if (mode == "hang") {
        for (;;)
            pause();
    }
    if (mode == "fail") {
        std::fprintf(stderr, "out of memory\n");
        return 3;
    }
    std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    if (mode == "garbage") {
        std::fputs("hello\n", stdout);
        return 0;
    }
    layout::InProcessLayoutEngine engine;
    const std::string reply = layout::RunLayoutWorker(input, engine);
    std::fwrite(reply.data(), 1, reply.size(), stdout);
    return 0;
}
