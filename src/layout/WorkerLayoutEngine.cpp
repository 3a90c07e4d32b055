/*
 * Runs one layout in a child process and turns its outcome into an engine result. Run makes three
 * pipes, spawns the worker with them as its standard input, output and error, and then polls.
 * While polling it writes the encoded request as the worker reads it and collects the reply and
 * the error text. It stops once both outputs end, or on cancellation or the time limit. It then
 * reaps the child and reports cancellation, timeout, a signal, or the decoded reply.
 */
#include "layout/WorkerLayoutEngine.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>

#include "layout/WorkerProtocol.h"

extern char** environ;

namespace layout {

namespace {

void CloseFd(int& fd) {
    // Resets the descriptor to -1, so a second call does nothing; every pipe end is closed through
    // here.
    if (fd >= 0)
        close(fd);
    fd = -1;
}

// A write to the worker's pipe with SIGPIPE blocked in this thread only: a
// worker that died gives EPIPE instead of ending the program, and the signal
// the write raised is taken off the thread before it is unblocked. The
// program's own handling of SIGPIPE stays as it is.
ssize_t WriteWithoutSigpipe(int fd, const char* data, size_t size) {
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const ssize_t n = write(fd, data, size);
    const int writeError = errno;
    if (n < 0 && writeError == EPIPE) {
        const timespec noWait{0, 0};
        // With SIGPIPE blocked, a failed write leaves the signal pending; it is taken with a zero
        // timeout, retried on EINTR, so unblocking does not deliver it.
        while (sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // The mask and wait calls may change errno, so the write's own error is restored for the
    // caller.
    errno = writeError;
    return n;
}

std::string ResolveSelf(const std::string& program) {
    // Only the exact "/proc/self/exe" is resolved to the running program's real path; a failed
    // readlink keeps the command as given.
    if (program != "/proc/self/exe")
        return program;
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return program;
    return std::string(path, static_cast<size_t>(n));
}

std::string LastLine(const std::string& text) {
    // Trailing spaces and line breaks are skipped, and the line is cut to 300 bytes; e.g.
    // "a\nboom\n" gives "boom", and text of only spaces gives an empty string.
    size_t end = text.find_last_not_of("\r\n ");
    if (end == std::string::npos)
        return {};
    size_t start = text.find_last_of('\n', end);
    start = start == std::string::npos ? 0 : start + 1;
    return text.substr(start, std::min<size_t>(end + 1 - start, 300));
}

}  // namespace

std::vector<std::string> SelfWorkerCommand() {
    return {"/proc/self/exe", "layout-worker"};
}

WorkerLayoutEngine::WorkerLayoutEngine(std::vector<std::string> command, double timeoutSeconds)
    : m_command(std::move(command)), m_timeoutSeconds(timeoutSeconds) {
    if (!m_command.empty())
        m_command[0] = ResolveSelf(m_command[0]);
}

EngineResult WorkerLayoutEngine::Run(const EngineGraph& graph, LayoutKind kind,
                                     const EngineSettings& settings) {
    m_cancel = false;
    EngineResult failed;
    if (m_command.empty()) {
        failed.error = "No layout worker is configured.";
        return failed;
    }
    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    // O_CLOEXEC keeps these ends out of other children; the spawn's dup2 copies onto 0, 1 and 2
    // are not close-on-exec, so the worker keeps them.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        for (int* p : {in, out, err})
            CloseFd(p[0]), CloseFd(p[1]);
        failed.error =
            std::string("The layout worker could not be started: ") + std::strerror(errno);
        return failed;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<char*> argv;
    for (std::string& a : m_command)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes the child's ends right after spawning; while it held the write ends, its
    // reads would never see end of file.
    CloseFd(in[0]);
    CloseFd(out[1]);
    CloseFd(err[1]);
    if (spawned != 0) {
        CloseFd(in[1]), CloseFd(out[0]), CloseFd(err[0]);
        failed.error =
            "The layout worker could not be started: " + std::string(std::strerror(spawned));
        return failed;
    }
    // The request end is non-blocking, so a large request goes out in pieces as the worker drains
    // it without stalling the cancel and timeout checks.
    fcntl(in[1], F_SETFL, O_NONBLOCK);

    const std::string request = WriteLayoutRequest(graph, kind, settings);
    size_t written = 0;
    std::string reply, errors;
    const auto start = std::chrono::steady_clock::now();
    bool timedOut = false, cancelled = false;
    while (out[0] >= 0 || err[0] >= 0) {
        if (m_cancel) {
            cancelled = true;
            break;
        }
        if (m_timeoutSeconds > 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >
                m_timeoutSeconds) {
            timedOut = true;
            break;
        }
        pollfd fds[3];
        nfds_t count = 0;
        int* slots[3];
        if (in[1] >= 0)
            fds[count] = {in[1], POLLOUT, 0}, slots[count++] = &in[1];
        if (out[0] >= 0)
            fds[count] = {out[0], POLLIN, 0}, slots[count++] = &out[0];
        if (err[0] >= 0)
            fds[count] = {err[0], POLLIN, 0}, slots[count++] = &err[0];
        // The 50 ms poll bounds how late a cancel or the time limit is noticed.
        const int ready = poll(fds, count, 50);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        for (nfds_t i = 0; i < count; ++i) {
            if (!fds[i].revents)
                continue;
            int& fd = *slots[i];
            if (&fd == &in[1]) {
                const ssize_t n =
                    WriteWithoutSigpipe(fd, request.data() + written, request.size() - written);
                if (n > 0)
                    written += static_cast<size_t>(n);
                if (n < 0 && errno != EAGAIN && errno != EINTR)
                    CloseFd(fd);
                // Closing the input after the last byte gives the worker end of file on its
                // request.
                if (written == request.size())
                    CloseFd(fd);
            } else {
                char buffer[65536];
                const ssize_t n = read(fd, buffer, sizeof buffer);
                if (n > 0) {
                    // Error text stops being kept once 8192 bytes are held, but reading goes on,
                    // so the worker never blocks on a full pipe.
                    if (&fd == &out[0])
                        reply.append(buffer, static_cast<size_t>(n));
                    else if (errors.size() < 8192)
                        errors.append(buffer, static_cast<size_t>(n));
                } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    CloseFd(fd);
                }
            }
        }
    }
    if (cancelled || timedOut)
        kill(pid, SIGKILL);
    CloseFd(in[1]), CloseFd(out[0]), CloseFd(err[0]);
    int status = 0;
    // Every spawned child is reaped here, retrying on EINTR, so no zombie remains.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (cancelled) {
        failed.error = "The layout was cancelled.";
        return failed;
    }
    if (timedOut) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", m_timeoutSeconds);
        failed.error =
            std::string("The layout took longer than ") + seconds + " seconds and was stopped.";
        return failed;
    }
    if (WIFSIGNALED(status)) {
        failed.error = "The layout engine stopped unexpectedly (signal " +
                       std::to_string(WTERMSIG(status)) + ").";
        const std::string detail = LastLine(errors);
        if (!detail.empty())
            failed.error += " " + detail;
        return failed;
    }
    EngineResult result = ReadLayoutResult(reply);
    // A worker that exits with a non-zero code and writes no reply gets a message with that code;
    // a reply carrying an error line keeps that line.
    if (!result.ok && WIFEXITED(status) && WEXITSTATUS(status) != 0 && reply.empty()) {
        result.error =
            "The layout engine failed (exit code " + std::to_string(WEXITSTATUS(status)) + ").";
        const std::string detail = LastLine(errors);
        if (!detail.empty())
            result.error += " " + detail;
    }
    return result;
}

}  // namespace layout
