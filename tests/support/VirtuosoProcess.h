#pragma once
// A Virtuoso server (Debian's virtuoso-opensource-7-bin) as a child process
// for end-to-end tests of the SPARQL 1.1 endpoint kind.
//
//   testsupport::VirtuosoProcess virtuoso;            // demo data loaded
//   std::string url = virtuoso.SparqlUrl();           // "http://127.0.0.1:PORT/sparql"
//
// The server gets a temporary directory of its own with its own virtuoso.ini,
// listens on two free ports of 127.0.0.1 (SQL and HTTP), and is loaded with the
// demo data of tools/tarn-store (every file one named graph, named as the
// TarnDB store names it). The constructor returns once the endpoint answers
// and the data is in, or throws std::runtime_error with the server's log. The
// destructor stops the server and removes the directory.
//
// Starting one takes seconds: share one per test binary (a test environment
// or a static in the fixture's SetUpTestSuite).
#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

struct VirtuosoOptions {
    // The server's cap on result rows ([SPARQL] ResultSetMaxRows); a CONSTRUCT
    // answer longer than this is cut, with status 200.
    long resultSetMaxRows = 1000000;
    // The demo files to load, relative to DemoDataDir() ("library/people.rdf");
    // empty: all of them.
    std::vector<std::string> files;
    // Big files (N-Triples) loaded after the demo data by the bulk loader,
    // each into its graph.
    struct BulkLoad {
        std::string path;
        std::string graph;
    };
    std::vector<BulkLoad> bulkLoads;
    // A free-text index of the literals, so bif:contains finds them.
    bool textIndex = false;
};

class VirtuosoProcess {
public:
    VirtuosoProcess();
    explicit VirtuosoProcess(VirtuosoOptions options);
    ~VirtuosoProcess();
    VirtuosoProcess(const VirtuosoProcess&) = delete;
    VirtuosoProcess& operator=(const VirtuosoProcess&) = delete;

    // True when the server program is installed (scripts/setup installs it).
    static bool Installed();

    // "http://127.0.0.1:PORT/sparql".
    std::string SparqlUrl() const;
    // The server's own log so far.
    std::string LogText() const;

private:
    void Stop();
    void RunSql(const std::string& script);

    pid_t m_pid = -1;
    int m_sqlPort = 0;
    int m_httpPort = 0;
    std::string m_dir;
};

// The graph name the TarnDB store gives a demo file: "http://graphs.tarndb.org/"
// and the path without its extension.
std::string DemoGraphName(const std::string& relativePath);
// Every demo data file, relative to DemoDataDir(), in byte order.
std::vector<std::string> DemoDataFiles();

}  // namespace testsupport
