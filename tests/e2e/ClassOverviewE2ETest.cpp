// The class overview of store graphs, counted by the store, in both kinds of
// store: the bundled store and Virtuoso. Its counts are checked against
// grouped requests written here and, for the demo graphs, against the
// overview of the graph itself downloaded and counted in one pass. The
// generated million-triple graph is overviewed without being downloaded.
//
// The servers start once for the whole binary (it runs as one test).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "LibraryNetwork.h"
#include "TarnStoreProcess.h"
#include "VirtuosoProcess.h"
#include "rdf/CDOMRDFgraph.h"
#include "rdf/MessageSink.h"
#include "store/CDOMRDFloader.h"
#include "store/ClassOverview.h"
#include "store/ClassOverviewRequest.h"
#include "store/EndpointRequests.h"
#include "store/SparqlSelect.h"
#include "store/StoreConnection.h"

namespace {

using testsupport::TarnStoreProcess;
using testsupport::VirtuosoProcess;

struct Store {
    std::string name;
    store::StoreAddress address;
    const TarnStoreProcess* tarn = nullptr;  // for its request log
};

// Each server starts at its first use and serves the rest of the binary.
struct Servers {
    std::unique_ptr<TarnStoreProcess> demo;
    std::unique_ptr<TarnStoreProcess> network;
    std::unique_ptr<VirtuosoProcess> virtuoso;  // the demo and the network
    bool virtuosoTried = false;
};

Servers& Shared() {
    static Servers servers;
    return servers;
}

// Virtuoso when it is installed.
std::optional<Store> Virtuoso() {
    Servers& servers = Shared();
    if (!servers.virtuosoTried) {
        servers.virtuosoTried = true;
        if (VirtuosoProcess::Installed())
            servers.virtuoso =
                std::make_unique<VirtuosoProcess>(testsupport::LibraryNetworkVirtuosoOptions());
        else
            std::fprintf(stderr,
                         "virtuoso-opensource-7-bin is not installed: only the bundled "
                         "store is tested\n");
    }
    if (!servers.virtuoso)
        return std::nullopt;
    return Store{"virtuoso", {store::StoreKind::SparqlEndpoint, servers.virtuoso->SparqlUrl()}};
}

std::vector<Store> DemoStores() {
    Servers& servers = Shared();
    if (!servers.demo)
        servers.demo = std::make_unique<TarnStoreProcess>();
    std::vector<Store> stores = {{"tarn-store demo",
                                  {store::StoreKind::TarnStore, servers.demo->StoreUrl()},
                                  servers.demo.get()}};
    if (std::optional<Store> virtuoso = Virtuoso())
        stores.push_back(*virtuoso);
    return stores;
}

std::vector<Store> NetworkStores() {
    Servers& servers = Shared();
    if (!servers.network)
        servers.network =
            std::make_unique<TarnStoreProcess>(testsupport::LibraryNetworkTarnOptions());
    std::vector<Store> stores = {{"tarn-store network",
                                  {store::StoreKind::TarnStore, servers.network->StoreUrl()},
                                  servers.network.get()}};
    if (std::optional<Store> virtuoso = Virtuoso())
        stores.push_back(*virtuoso);
    return stores;
}

const std::vector<std::string> kDemoGraphs = {
    "http://graphs.tarndb.org/library/catalogue",
    "http://graphs.tarndb.org/library/people",
    "http://graphs.tarndb.org/library/vocabulary",
    "http://graphs.tarndb.org/library/circulation/2023",
    "http://graphs.tarndb.org/library/circulation/2024",
    "http://graphs.tarndb.org/org/branches",
    "http://graphs.tarndb.org/places/gazetteer",
};

using Counts = std::map<std::vector<std::string>, long long>;

// The typed part of an overview in the shape of the requests below.
struct TypedCounts {
    Counts instances;  // {class}
    Counts links;      // {class, predicate, class}
    Counts literals;   // {class, predicate}
};

TypedCounts TypedPart(const store::ClassOverview& overview) {
    TypedCounts typed;
    for (const auto& [group, counts] : overview.groups) {
        if (group.kind != store::GroupKind::Class)
            continue;
        typed.instances[{group.name}] = counts.instances;
        for (const auto& [predicate, count] : counts.literalPredicates)
            typed.literals[{group.name, predicate}] = count;
    }
    for (const auto& [link, count] : overview.links) {
        if (link.from.kind == store::GroupKind::Class && link.to.kind == store::GroupKind::Class)
            typed.links[{link.from.name, link.predicate, link.to.name}] = count;
    }
    return typed;
}

std::string GroupText(const store::OverviewGroup& group) {
    const char* kinds[] = {"class ", "namespace ", "blank nodes"};
    return kinds[static_cast<int>(group.kind)] + group.name;
}

// Every count of an overview by a readable key, so a difference reads.
Counts Everything(const store::ClassOverview& overview) {
    Counts all;
    for (const auto& [group, counts] : overview.groups) {
        all[{"instances", GroupText(group)}] = counts.instances;
        for (const auto& [predicate, count] : counts.literalPredicates)
            all[{"literal", GroupText(group), predicate}] = count;
    }
    for (const auto& [link, count] : overview.links)
        all[{"link", GroupText(link.from), link.predicate, GroupText(link.to)}] = count;
    return all;
}

store::InternetSettings PatientSettings() {
    // A grouped request over a million triples sends nothing until it is done.
    store::InternetSettings settings;
    settings.stallSeconds = 1200;
    return settings;
}

// The store's log lines after `from`, waiting a little for the line of a
// request just answered (the store writes it after the reply).
std::string NewLogLines(const TarnStoreProcess& tarn, size_t from) {
    for (int tries = 0; tries < 100; ++tries) {
        const std::string log = tarn.LogText();
        if (log.size() > from && log.back() == '\n')
            return log.substr(from);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return tarn.LogText().substr(from);
}

class ClassOverviewTest : public ::testing::Test {
protected:
    ClassOverviewTest() : m_connection(PatientSettings(), m_messages) {}

    store::ClassOverview Overview(const Store& s, const std::string& graph) {
        m_connection.SetStoreKind(s.address.kind);
        store::ClassOverview overview;
        std::string error;
        EXPECT_TRUE(store::FetchClassOverview(m_connection, s.address, graph, overview, error))
            << error;
        return overview;
    }

    // A grouped request of the test's own; every variable but ?n is a term
    // of the key.
    Counts Grouped(const Store& s, const std::string& graph, const std::string& select,
                   const std::string& where, const std::vector<std::string>& key) {
        std::string group;
        for (const std::string& variable : key)
            group += " ?" + variable;
        const std::string query = "PREFIX rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#>\n" +
                                  select + " FROM <" + graph + "> WHERE { " + where +
                                  " } GROUP BY" + group;
        store::SparqlResults results;
        std::string error;
        EXPECT_TRUE(store::RunSparqlSelect(m_connection,
                                           store::SparqlEndpointUrl(s.address.kind, s.address.url),
                                           query, results, error))
            << error << "\n"
            << query;
        Counts counts;
        for (size_t row = 0; row < results.rows.size(); ++row) {
            std::vector<std::string> terms;
            for (const std::string& variable : key)
                terms.push_back(results.Find(row, variable)->uri);
            counts[terms] += std::stoll(results.Find(row, "n")->value);
        }
        return counts;
    }

    TypedCounts Independent(const Store& s, const std::string& graph) {
        TypedCounts typed;
        typed.instances =
            Grouped(s, graph, "SELECT ?c (COUNT(DISTINCT ?x) AS ?n)", "?x rdf:type ?c", {"c"});
        typed.links = Grouped(s, graph, "SELECT ?c ?p ?d (COUNT(*) AS ?n)",
                              "?x ?p ?y . ?x rdf:type ?c . ?y rdf:type ?d "
                              "FILTER(?p != rdf:type)",
                              {"c", "p", "d"});
        typed.literals = Grouped(s, graph, "SELECT ?c ?p (COUNT(*) AS ?n)",
                                 "?x ?p ?y . ?x rdf:type ?c FILTER(isLiteral(?y))", {"c", "p"});
        return typed;
    }

    rdf::CDOMRDFgraph Download(const Store& s, const std::string& graph) {
        m_connection.SetStoreKind(s.address.kind);
        rdf::CDOMRDFgraph downloaded;
        const std::string url =
            store::StoreGraphUrl(s.address.kind, s.address.url, graph, m_messages);
        store::CDOMRDFloader loader(m_connection, downloaded);
        EXPECT_TRUE(loader.Load(url, graph)) << loader.errorBuffer;
        return downloaded;
    }

    rdf::RecordingMessageSink m_messages;
    store::StoreConnection m_connection;
};

void ExpectSameTypedCounts(const TypedCounts& overview, const TypedCounts& independent) {
    EXPECT_FALSE(overview.instances.empty());
    EXPECT_EQ(overview.instances, independent.instances);
    EXPECT_EQ(overview.links, independent.links);
    EXPECT_EQ(overview.literals, independent.literals);
}

TEST_F(ClassOverviewTest, DemoGraphsCountAsTheStoreAndTheGraphItselfCount) {
    for (const Store& s : DemoStores()) {
        for (const std::string& graph : kDemoGraphs) {
            SCOPED_TRACE(s.name + " " + graph);
            const store::ClassOverview overview = Overview(s, graph);
            ExpectSameTypedCounts(TypedPart(overview), Independent(s, graph));
            // Untyped resources and blank nodes too, against one pass over
            // the downloaded graph.
            EXPECT_EQ(Everything(overview), Everything(store::OverviewOfGraph(Download(s, graph))));
        }
    }
}

// An endpoint that caps its answers at a few rows cuts the overview's last
// row off: the rest comes a page at a time, the same counts as uncapped.
TEST_F(ClassOverviewTest, ACappedEndpointGivesTheWholeOverviewInPages) {
    const std::optional<Store> uncapped = Virtuoso();
    if (!uncapped)
        GTEST_SKIP() << "virtuoso-opensource-7-bin is not installed";
    testsupport::VirtuosoOptions options;
    options.resultSetMaxRows = 4;
    VirtuosoProcess capped(options);
    const Store cappedStore{"virtuoso capped at 4 rows",
                            {store::StoreKind::SparqlEndpoint, capped.SparqlUrl()}};
    for (const std::string& graph : kDemoGraphs) {
        SCOPED_TRACE(graph);
        const Counts whole = Everything(Overview(*uncapped, graph));
        EXPECT_GT(whole.size(), 4u);
        EXPECT_EQ(Everything(Overview(cappedStore, graph)), whole);
    }
}

TEST_F(ClassOverviewTest, GeneratedNetworkIsCountedByTheStoreWithoutDownloadingIt) {
    const std::string graph = testsupport::kLibraryNetworkGraph;
    for (const Store& s : NetworkStores()) {
        SCOPED_TRACE(s.name);
        const std::string logBefore = s.tarn ? s.tarn->LogText() : std::string();
        const store::ClassOverview overview = Overview(s, graph);
        if (s.tarn) {
            // One request, and the store's own log says how much it sent back:
            // a few kilobytes, where the graph is a hundred megabytes.
            const std::string log = NewLogLines(*s.tarn, logBefore.size());
            EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
            EXPECT_EQ(log.find("graph="), std::string::npos) << log;
            const std::smatch bytes = [&] {
                std::smatch match;
                std::regex_search(log, match, std::regex(" 200 ([0-9]+)B "));
                return match;
            }();
            ASSERT_EQ(bytes.size(), 2u) << log;
            EXPECT_LT(std::stoll(bytes[1]), 100000) << log;
        }
        // Every statement but the types is in a link or a literal count.
        const long long types = 40000 + 60000 + 120000 + 6 + 120 + 12;
        EXPECT_EQ(overview.StatementCount() + types, testsupport::kLibraryNetworkTriples);
        EXPECT_EQ(
            overview.groups.at({store::GroupKind::Class, "http://demo.tarndb.org/ns/library#Loan"})
                .instances,
            120000);
        ExpectSameTypedCounts(TypedPart(overview), Independent(s, graph));
    }
}

}  // namespace
