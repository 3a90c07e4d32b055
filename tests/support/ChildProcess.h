#pragma once
// Starting and stopping the servers that tests run as child processes.
#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// Runs `args` (the program's path first) as a child process that ends when this
// process dies: standard output to `outFd`, errors to `errFd`, input from
// /dev/null, working folder `workDir` unless empty. The child's pid, or -1 when
// it could not be forked. A program that cannot be run writes why to `errFd`
// and exits with 127.
pid_t StartChild(const std::vector<std::string>& args, int outFd, int errFd,
                 const std::string& workDir = {});

// Asks child `pid` to stop (SIGTERM), waits up to `patienceMs` for it, then
// kills it; `pid` becomes -1. Nothing happens when `pid` is not positive.
void StopChild(pid_t& pid, int patienceMs);

}  // namespace testsupport
