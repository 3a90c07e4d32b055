#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace testsupport {

void StopChild(pid_t& pid, int patienceMs) {
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    int status = 0;
    bool gone = false;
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

void ExecWithOutputTo(const char* outPath, int openFlags, char* const* argv) {
    const int out = ::open(outPath, openFlags, 0600);
    if (out >= 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
    }
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0)
        ::dup2(devNull, STDIN_FILENO);
    ::execv(argv[0], argv);
    ::_exit(127);
}

}  // namespace testsupport
