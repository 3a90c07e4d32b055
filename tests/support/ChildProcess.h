#pragma once
// Small pieces shared by the test support that runs servers as child processes
// and waits for them on loopback ports.
#include <sys/types.h>

namespace testsupport {

// Asks child `pid` to stop (SIGTERM), waits up to `patienceMs` for it, then
// kills it; `pid` becomes -1. Nothing happens when `pid` is not positive.
void StopChild(pid_t& pid, int patienceMs);

// In a forked child: standard output and error to `outPath` (opened with
// `openFlags`), standard input from /dev/null, then runs `argv`; never returns.
// A TCP connection to 127.0.0.1:`port`; the socket, or -1 when nobody answers.
int ConnectToLoopback(int port);

[[noreturn]] void ExecWithOutputTo(const char* outPath, int openFlags, char* const* argv);

}  // namespace testsupport
