/*
 * Starts and stops test child processes with fork and execv. StartChild builds argv before
 * forking, so the child makes only system calls before it sets up its standard streams and working
 * directory. StopChild signals, polls and reaps the same pid, then sets it to -1, so a second call
 * does nothing.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace testsupport {

pid_t StartChild(const std::vector<std::string>& args, int outFd, int errFd,
                 const std::string& workDir) {
    // Everything the child needs is made before the fork: after it, only
    // system calls.
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // Read before the fork so the child can tell whether its parent died before the death signal
    // was armed.
    [[maybe_unused]] const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
#ifdef __linux__
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive a crashed test
    // If the parent exited between the fork and prctl, no death signal would ever come, so the
    // child quits at once.
    if (::getppid() != parent)
        ::_exit(127);
#endif
    ::dup2(outFd, STDOUT_FILENO);
    ::dup2(errFd, STDERR_FILENO);
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0)
        ::dup2(devNull, STDIN_FILENO);
    if (!workDir.empty() && ::chdir(workDir.c_str()) != 0) {
        std::fprintf(stderr, "cannot enter %s: %s\n", workDir.c_str(), std::strerror(errno));
        ::_exit(127);
    }
    ::execv(argv[0], argv.data());
    std::fprintf(stderr, "cannot run %s: %s\n", argv[0], std::strerror(errno));
    ::_exit(127);
}

void StopChild(pid_t& pid, int patienceMs) {
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    int status = 0;
    bool gone = false;
    // Polls every 50 ms, so patienceMs 5000 gives at most 100 checks. ECHILD means the child was
    // already reaped, which also counts as gone.
    for (int waited = 0; waited < patienceMs && !gone; waited += 50) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        gone = r == pid || (r < 0 && errno == ECHILD);
        if (!gone)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!gone) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    pid = -1;
}

}  // namespace testsupport
