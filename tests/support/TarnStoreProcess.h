#pragma once
// The bundled store (tools/tarn-store) as a child process for end-to-end tests.
//
//   testsupport::TarnStoreProcess store;              // demo data and rule sets
//   std::string url = store.StoreUrl();               // "http://127.0.0.1:PORT/store"
//   ... GET url + "?graphs&format=rdf" ...
//   // the destructor stops the store (SIGTERM, then SIGKILL if it lingers)
//
// The store listens on 127.0.0.1 on a port it picks itself; the constructor
// returns once it answers, or throws std::runtime_error with the store's own
// log (for example when `npm ci` has not been run in tools/tarn-store).
// Needs `node` on the PATH. POSIX and the standard library only.
//
// The demo data (DemoDataDir) holds these named graphs:
//   http://graphs.tarndb.org/library/catalogue           234 triples: works, titles in
//                                                         several scripts, blank-node
//                                                         publishers, rdf:Seq/Bag/Alt, lists
//   http://graphs.tarndb.org/library/people               59 triples (read from RDF/XML)
//   http://graphs.tarndb.org/library/vocabulary          153 triples: classes and properties
//   http://graphs.tarndb.org/library/circulation/2023  10000 triples: exactly the load limit
//   http://graphs.tarndb.org/library/circulation/2024  12000 triples: over the load limit
//   http://graphs.tarndb.org/org/branches                131 triples: branches, staff, hours
//   http://graphs.tarndb.org/places/gazetteer            138 triples (read from N-Triples)
//   http://graphs.tarndb.org/samples/awkward-names        34 triples: predicates whose local
//                                                         names start with digits, markup
//                                                         and line breaks in literals
// and the rule sets (DemoRulesDir), 5 rules each:
//   http://rules.tarndb.org/library/inverse-links
//   http://rules.tarndb.org/library/schema-entailment
// The graph list describes each graph with gro:tripleCount and gro:timeStamp, the
// rule list each rule set with gro:nbRules and gro:timeStamp (rdf::kGroNs).
#include <sys/types.h>
#include <string>
#include <vector>

namespace testsupport {

// tools/tarn-store/demo/data, .../demo/rules and .../demo/demo-catalog.xml of the source tree.
std::string DemoDataDir();
std::string DemoRulesDir();
std::string DemoCatalogPath();
// tools/tarn-store/tarn-store.
std::string TarnStoreExecutable();

struct TarnStoreOptions {
    std::string dataDir = DemoDataDir();
    std::string rulesDir = DemoRulesDir();  // empty: no rule sets
    std::vector<std::string> extraArgs;     // passed on to the store
    int startupTimeoutMs = 60000;           // a store of a million triples needs more
};

class TarnStoreProcess {
public:
    TarnStoreProcess();
    explicit TarnStoreProcess(TarnStoreOptions options);
    ~TarnStoreProcess();
    TarnStoreProcess(const TarnStoreProcess&) = delete;
    TarnStoreProcess& operator=(const TarnStoreProcess&) = delete;

    // "http://127.0.0.1:PORT/store": the URL the client's request forms are appended to.
    const std::string& StoreUrl() const { return m_storeUrl; }
    // "http://127.0.0.1:PORT".
    std::string BaseUrl() const;
    int Port() const { return m_port; }
    // What the store wrote to its standard error so far (one line per request).
    std::string LogText() const;
    // Stops the store now; the destructor does nothing more afterwards.
    void Stop();

private:
    pid_t m_pid = -1;
    int m_stdout = -1;
    int m_port = 0;
    std::string m_storeUrl;
    std::string m_logPath;
};

}  // namespace testsupport
