/*
 * Runs a Virtuoso server as a child process in a temporary directory and loads test data into it.
 * The constructor picks two free ports and writes a virtuoso.ini naming them and the directories
 * the server may read. It then starts the server and polls its SPARQL endpoint until it answers.
 * Finally it builds one SQL script from the options and runs it through the isql client. Every
 * failure path calls Stop, which stops the server and deletes the whole directory, so logs are
 * read before it.
 */
#include "VirtuosoProcess.h"

#include "ChildProcess.h"
#include "LoopbackSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "TarnStoreProcess.h"

namespace testsupport {
namespace {

namespace fs = std::filesystem;

constexpr const char* kServer = "/usr/bin/virtuoso-t";
constexpr const char* kSqlClient = "/usr/bin/isql-vt";
// A machine busy with a build can be slow; only a guard against a hang.
constexpr int kStartupTimeoutMs = 120000;

// A port nobody listens on now: listened on, read back, let go.
int FreePort() {
    int port = 0;
    const int fd = ListenOnLoopback(1, port);
    if (fd < 0)
        throw std::runtime_error("virtuoso: no free port");
    ::close(fd);
    return port;
}

// True once the HTTP server answers a request for /sparql with a status line.
bool EndpointAnswers(int port) {
    const int fd = ConnectToLoopback(port);
    if (fd < 0)
        return false;
    bool ok = false;
    // The query is ASK {} with its braces percent-encoded. HTTP/1.0 asks for a single reply
    // without keep-alive.
    const std::string request = "GET /sparql?query=ASK%7B%7D HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
        static_cast<ssize_t>(request.size())) {
        char reply[64] = {};
        ssize_t got = ::recv(fd, reply, sizeof reply - 1, 0);
        // A status line reads 'HTTP/1.1 200 OK', with the code at offset 9, so at least 13 bytes
        // must arrive first. Any other status keeps the caller waiting.
        ok = got > 12 && std::strncmp(reply + 9, "200", 3) == 0;
    }
    ::close(fd);
    return ok;
}

// Runs a program with its output into `log`; its exit status (-1 when it could not run).
int RunProgram(const std::vector<std::string>& args, const std::string& log) {
    // Appended, not truncated, so several runs into one log keep all their output. Standard output
    // and errors share this descriptor.
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (out < 0)
        return -1;
    const pid_t pid = StartChild(args, out, out);
    ::close(out);
    if (pid < 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal reports -1, the same as one that could not start.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A text as an SQL string literal.
std::string SqlString(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        // Each quote is doubled: it's becomes 'it''s'.
        if (c == '\'')
            out += '\'';
        out += c;
    }
    return out + "'";
}

// ", DIR" for each directory the bulk loads read from.
std::string BulkDirectories(const VirtuosoOptions& options) {
    std::string list;
    for (const VirtuosoOptions::BulkLoad& load : options.bulkLoads)
        list += ", " + fs::path(load.path).parent_path().string();
    return list;
}

}  // namespace

std::string DemoGraphName(const std::string& relativePath) {
    std::string name = relativePath.substr(0, relativePath.rfind('.'));
    return "http://graphs.tarndb.org/" + name;
}

std::vector<std::string> DemoDataFiles() {
    std::vector<std::string> files;
    const fs::path root = DemoDataDir();
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        const std::string extension = entry.path().extension().string();
        if (extension == ".ttl" || extension == ".nt" || extension == ".rdf" ||
            extension == ".owl" || extension == ".xml")
            files.push_back(fs::relative(entry.path(), root).string());
    }
    // Sorted, so the load order does not depend on the order of directory iteration.
    std::sort(files.begin(), files.end());
    return files;
}

bool VirtuosoProcess::Installed() {
    return ::access(kServer, X_OK) == 0 && ::access(kSqlClient, X_OK) == 0;
}

VirtuosoProcess::VirtuosoProcess() : VirtuosoProcess(VirtuosoOptions{}) {}

VirtuosoProcess::VirtuosoProcess(VirtuosoOptions options) {
    char dirTemplate[] = "/tmp/orb-virtuoso-XXXXXX";
    if (::mkdtemp(dirTemplate) == nullptr)
        throw std::runtime_error("virtuoso: cannot make a temporary directory");
    m_dir = dirTemplate;
    m_sqlPort = FreePort();
    m_httpPort = FreePort();
    // Two calls can return the same port once the first socket is closed, so the HTTP port is
    // drawn again until it differs.
    while (m_httpPort == m_sqlPort)
        m_httpPort = FreePort();

    const std::string& d = m_dir;
    std::ofstream ini(d + "/virtuoso.ini");
    // DirsAllowed lists the temporary directory, the demo data and each bulk-load directory: the
    // places the load script reads files from.
    ini << "[Database]\nDatabaseFile = " << d << "/virtuoso.db\nErrorLogFile = " << d
        << "/virtuoso.log\nLockFile = " << d << "/virtuoso.lck\nTransactionFile = " << d
        << "/virtuoso.trx\nxa_persistent_file = " << d
        << "/virtuoso.pxa\nErrorLogLevel = 7\nFileExtend = 200\nMaxCheckpointRemap = 2000\n"
           "Striping = 0\nTempStorage = TempDatabase\n\n"
           "[TempDatabase]\nDatabaseFile = "
        << d << "/virtuoso-temp.db\nTransactionFile = " << d
        << "/virtuoso-temp.trx\nMaxCheckpointRemap = 2000\nStriping = 0\n\n"
           "[Parameters]\nServerPort = 127.0.0.1:"
        << m_sqlPort
        << "\nDisableUnixSocket = 1\nServerThreads = 10\nCheckpointInterval = 0\n"
           "NumberOfBuffers = 20000\nMaxDirtyBuffers = 15000\nDirsAllowed = ., "
        << d << ", " << DemoDataDir() << BulkDirectories(options)
        << "\n\n[HTTPServer]\nServerPort = 127.0.0.1:" << m_httpPort << "\nServerRoot = " << d
        << "\nServerThreads = 4\nEnabledGzipContent = 1\n\n"
           "[SPARQL]\nResultSetMaxRows = "
        << options.resultSetMaxRows
        << "\nMaxQueryExecutionTime = 120\nMaxQueryCostEstimationTime = 0\n";
    ini.close();

    const std::string outPath = d + "/server.out";
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        Stop();
        throw std::runtime_error("virtuoso: cannot create " + outPath);
    }
    // Started in the temporary directory, with both output streams in server.out. LogText reads
    // that file together with virtuoso.log.
    m_pid = StartChild({kServer, "+foreground", "+configfile", d + "/virtuoso.ini"}, out, out, d);
    ::close(out);
    if (m_pid < 0) {
        Stop();
        throw std::runtime_error("virtuoso: fork failed");
    }

    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartupTimeoutMs);
    while (!EndpointAnswers(m_httpPort)) {
        int status = 0;
        // A server that has exited is already reaped by this call. m_pid goes to -1 before Stop,
        // which then only removes the directory.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            const std::string log = LogText();
            Stop();
            throw std::runtime_error("virtuoso ended while starting:\n" + log);
        }
        if (std::chrono::steady_clock::now() > deadline) {
            const std::string log = LogText();
            Stop();
            throw std::runtime_error("virtuoso did not answer in time:\n" + log);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    // The demo data, each file one graph, in the syntax its ending tells.
    std::string script;
    // The free-text rule is added before any data is loaded, and the index is filled at the end of
    // the script.
    if (options.textIndex)
        script += "DB.DBA.RDF_OBJ_FT_RULE_ADD(null, null, 'index_local');\n";
    const std::vector<std::string> files = options.files.empty() ? DemoDataFiles() : options.files;
    for (const std::string& file : files) {
        const std::string path = SqlString(DemoDataDir() + "/" + file);
        const std::string graph = SqlString(DemoGraphName(file));
        const bool rdfXml =
            file.ends_with(".rdf") || file.ends_with(".owl") || file.ends_with(".xml");
        script += std::string(rdfXml ? "DB.DBA.RDF_LOAD_RDFXML_MT" : "DB.DBA.TTLP_MT") +
                  "(file_to_string_output(" + path + "), " + graph + ", " + graph + ");\n";
    }
    // The bulk loader reads big files much faster than the calls above.
    for (const VirtuosoOptions::BulkLoad& load : options.bulkLoads) {
        const fs::path path(load.path);
        // ld_dir registers the file's directory, name and graph. rdf_loader_run below does the
        // loading, and checkpoint saves the result.
        script += "ld_dir(" + SqlString(path.parent_path().string()) + ", " +
                  SqlString(path.filename().string()) + ", " + SqlString(load.graph) + ");\n";
    }
    if (!options.bulkLoads.empty())
        script += "rdf_loader_run();\ncheckpoint;\n";
    if (options.textIndex)
        script += "DB.DBA.VT_INC_INDEX_DB_DBA_RDF_OBJ();\n";
    RunSql(script);
}

void VirtuosoProcess::RunSql(const std::string& script) {
    const std::string scriptPath = m_dir + "/load.sql";
    // The temporary stream is flushed and closed at the end of this statement, before isql reads
    // the file.
    std::ofstream(scriptPath) << script;
    const std::string log = m_dir + "/isql.log";
    const int status = RunProgram({kSqlClient, "127.0.0.1:" + std::to_string(m_sqlPort), "dba",
                                   "dba", "VERBOSE=OFF", "ERRORS=STDOUT", "BANNER=OFF", scriptPath},
                                  log);
    const std::string output = ReadFile(log);
    // ERRORS=STDOUT puts errors into the log, so any 'Error' there fails the load even when isql
    // exits with 0.
    if (status != 0 || output.find("Error") != std::string::npos) {
        Stop();
        throw std::runtime_error("virtuoso: loading failed:\n" + output);
    }
}

VirtuosoProcess::~VirtuosoProcess() {
    Stop();
}

std::string VirtuosoProcess::SparqlUrl() const {
    return "http://127.0.0.1:" + std::to_string(m_httpPort) + "/sparql";
}

std::string VirtuosoProcess::LogText() const {
    return ReadFile(m_dir + "/virtuoso.log") + ReadFile(m_dir + "/server.out");
}

void VirtuosoProcess::Stop() {
    // Once the server is gone, the directory is removed and m_dir cleared, so later calls,
    // including the destructor's, do nothing.
    StopChild(m_pid, 10000);  // up to 10 s to stop cleanly
    if (!m_dir.empty()) {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
        m_dir.clear();
    }
}

}  // namespace testsupport
