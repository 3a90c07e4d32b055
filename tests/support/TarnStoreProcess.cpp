/*
 * Runs the bundled store as a child process and waits until it is reachable. The constructor
 * starts it on port 0, sends its standard error to a temporary log file and its standard output to
 * a pipe. It then reads the first line, which is the store's URL, and checks that the port in it
 * accepts connections. Every failure reads the log before Stop, so the exception carries it. Stop
 * and the destructor both go through StopChild, which leaves m_pid at -1, so repeated stops are
 * harmless.
 */
#include "TarnStoreProcess.h"

#include "ChildProcess.h"
#include "LoopbackSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {
namespace {

std::string StoreDir() {
    return std::string(ORB_SOURCE_DIR_SUPPORT) + "/tools/tarn-store";
}

// Generous: the store loads the demo data in well under a second, but a
// machine busy with a build can be slow. Only a guard against a hang.

bool Answers(int port) {
    const int fd = ConnectToLoopback(port);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

}  // namespace

std::string DemoDataDir() {
    return StoreDir() + "/demo/data";
}
std::string DemoRulesDir() {
    return StoreDir() + "/demo/rules";
}
std::string DemoCatalogPath() {
    return StoreDir() + "/demo/demo-catalog.xml";
}
std::string TarnStoreExecutable() {
    return StoreDir() + "/tarn-store";
}

TarnStoreProcess::TarnStoreProcess() : TarnStoreProcess(TarnStoreOptions{}) {}

TarnStoreProcess::TarnStoreProcess(TarnStoreOptions options) {
    char logTemplate[] = "/tmp/tarn-store-log-XXXXXX";
    // mkostemp replaces the XXXXXX in place, so logTemplate holds the real path afterwards.
    const int logFd = ::mkostemp(logTemplate, O_CLOEXEC);
    if (logFd < 0)
        throw std::runtime_error("tarn-store: cannot create a log file");
    m_logPath = logTemplate;

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(logFd);
        throw std::runtime_error("tarn-store: cannot create a pipe");
    }

    std::vector<std::string> args = {TarnStoreExecutable(), "--port", "0", "--data",
                                     options.dataDir};
    if (!options.rulesDir.empty()) {
        args.push_back("--rules");
        args.push_back(options.rulesDir);
    }
    args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
    // The child keeps its own copies of the pipe's write end and the log. The parent closes its
    // copies, so if the child dies, read sees end of file instead of waiting forever.
    m_pid = StartChild(args, out[1], logFd);
    ::close(out[1]);
    ::close(logFd);
    if (m_pid < 0) {
        ::close(out[0]);
        throw std::runtime_error("tarn-store: fork failed");
    }
    m_stdout = out[0];

    // The store prints its URL once it listens.
    std::string line;
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(options.startupTimeoutMs);
    while (line.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{m_stdout, POLLIN, 0};
        // Each pass waits only for the time left before the deadline. Once that runs out, ready is
        // 0, n is 0 and the start counts as failed, just as end of file from a dead child does.
        int ready = left.count() > 0 ? ::poll(&p, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        char buf[256];
        ssize_t n = ready > 0 ? ::read(m_stdout, buf, sizeof buf) : 0;
        if (n <= 0) {
            std::string log = LogText();
            Stop();
            throw std::runtime_error(
                "tarn-store did not start (run scripts/setup for its npm packages):\n" + log);
        }
        line.append(buf, static_cast<size_t>(n));
    }
    m_storeUrl = line.substr(0, line.find('\n'));
    auto colon = m_storeUrl.rfind(':');
    m_port = std::atoi(m_storeUrl.c_str() + colon + 1);
    if (m_storeUrl.rfind("http://127.0.0.1:", 0) != 0 || m_port <= 0 || !Answers(m_port)) {
        std::string log = LogText();
        Stop();
        throw std::runtime_error("tarn-store printed '" + m_storeUrl + "' but does not answer:\n" +
                                 log);
    }
}

TarnStoreProcess::~TarnStoreProcess() {
    Stop();
    if (!m_logPath.empty())
        ::unlink(m_logPath.c_str());
}

std::string TarnStoreProcess::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

std::string TarnStoreProcess::LogText() const {
    std::ifstream in(m_logPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void TarnStoreProcess::Stop() {
    StopChild(m_pid, 5000);  // up to 5 s to stop cleanly
    if (m_stdout >= 0) {
        ::close(m_stdout);
        m_stdout = -1;
    }
}

}  // namespace testsupport
