// The store session on its own, without a window: the bundled store behind
// it, its signals recorded, its work run at once or held in a queue the test
// runs or cancels.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <deque>

#include "TarnStoreProcess.h"
#include "document/StoreSession.h"

namespace document {
namespace {

// Holds the session's work until the test runs or cancels it.
class HeldQueue : public StoreWorkQueue {
public:
    // Run only appends the work and never executes it, so the session's request stays pending and
    // the test can observe the busy state until it calls Finish.
    void Run(StoreWork work) override { held.push_back(std::move(work)); }
    // Finish takes the oldest held work, so held must not be empty. A cancelled work skips run but
    // still gets done(true), which lets the session clear its busy state without delivering any
    // lists.
    void Finish(bool cancel) {
        StoreWork work = std::move(held.front());
        held.pop_front();
        if (!cancel)
            work.run();
        work.done(cancel);
    }
    std::deque<StoreWork> held;
};

// True when FindItem finds an entry with this name among the graph's items; used on the graph and
// rule lists that a refresh delivers.
bool Lists(const rdf::CDOMRDFgraph& graphs, const std::string& name) {
    return graphs.FindItem(name) != graphs.items.end();
}

// One bundled store process serves the whole suite: SetUpTestSuite starts it and TearDownTestSuite
// deletes it. Each test gets a new session and empty recorders.
class StoreSessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_store = new testsupport::TarnStoreProcess(); }
    static void TearDownTestSuite() {
        delete s_store;
        s_store = nullptr;
    }

    // Members are constructed in declaration order, so settings, messages and saves exist before
    // session's constructor receives them. The lambda given to the session counts each save, and
    // each connected signal appends to its own recorder so tests can compare whole sequences.
    StoreSessionTest()
        : session(
              settings, [this] { ++saves; }, messages) {
        QObject::connect(&session, &StoreSession::listsRead,
                         [this](std::shared_ptr<StoreLists> read) { lists.push_back(read); });
        QObject::connect(&session, &StoreSession::storeChanged,
                         [this](bool newStore) { changes.push_back(newStore); });
        QObject::connect(&session, &StoreSession::endpointSwitchOffered,
                         [this](QString shown) { offers << shown; });
        QObject::connect(&session, &StoreSession::rulesRead,
                         [this](QString name, QString text) { rules << name << text; });
        // Busy() is read when the signal arrives, so busyStates records the state after each
        // change; one finished refresh leaves {true, false}.
        QObject::connect(&session, &StoreSession::busyChanged,
                         [this] { busyStates.push_back(session.Busy()); });
    }

    static testsupport::TarnStoreProcess* s_store;
    store::AppSettings settings;
    rdf::RecordingMessageSink messages;
    int saves = 0;
    StoreSession session;
    std::vector<std::shared_ptr<StoreLists>> lists;
    std::vector<bool> changes;
    std::vector<bool> busyStates;
    QStringList offers;
    QStringList rules;
};

testsupport::TarnStoreProcess* StoreSessionTest::s_store = nullptr;

TEST_F(StoreSessionTest, AStoreSetAndRefreshedGivesItsListsOnce) {
    // With both flags true the store is saved once and storeChanged reports true. The second test
    // passes false, false and sees no save.
    session.SetStore(s_store->StoreUrl(), store::StoreKind::TarnStore, true, true);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(changes, std::vector<bool>{true});

    // No work queue is set here, so the lists have already arrived when RefreshLists returns, and
    // the busy state has gone up and back down.
    session.RefreshLists(true);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_TRUE(lists[0]->graphsLoaded);
    EXPECT_TRUE(lists[0]->rulesLoaded);
    EXPECT_TRUE(Lists(*lists[0]->graphs, "http://graphs.tarndb.org/library/people"));
    EXPECT_TRUE(Lists(*lists[0]->rules, "http://rules.tarndb.org/library/inverse-links"));
    EXPECT_TRUE(offers.isEmpty());
    EXPECT_EQ(busyStates, (std::vector<bool>{true, false}));
    EXPECT_TRUE(messages.entries.empty()) << messages.Texts().front();

    // rulesRead carries the name and then the text, so rules gains exactly two entries.
    session.ReadRules("http://rules.tarndb.org/library/inverse-links");
    ASSERT_EQ(rules.size(), 2);
    EXPECT_EQ(rules[0], "http://rules.tarndb.org/library/inverse-links");
    EXPECT_FALSE(rules[1].isEmpty());
}

TEST_F(StoreSessionTest, QueuedWorkIsOneAtATimeAndACancelledRequestSaysNothing) {
    HeldQueue queue;
    // The queue is set before SetStore, so every later request goes through HeldQueue instead of
    // running at once.
    session.SetWorkQueue(&queue);
    session.SetStore(s_store->StoreUrl(), store::StoreKind::TarnStore, false, false);
    EXPECT_EQ(saves, 0) << "a store not remembered is not written";

    session.RefreshLists(false);
    EXPECT_TRUE(session.Busy());
    // While the first refresh is held, this second refresh and the ReadRules call add nothing to
    // the queue.
    session.RefreshLists(false);
    session.ReadRules("http://rules.tarndb.org/library/inverse-links");
    EXPECT_EQ(queue.held.size(), 1u) << "nothing more is asked while a request runs";

    // Cancelling clears Busy but emits no lists and records no message.
    queue.Finish(true);
    EXPECT_FALSE(session.Busy());
    EXPECT_TRUE(lists.empty());
    EXPECT_TRUE(messages.entries.empty());

    // Once the session is idle again it accepts a new refresh; running that work delivers exactly
    // one list.
    session.RefreshLists(false);
    queue.Finish(false);
    EXPECT_EQ(lists.size(), 1u);
    EXPECT_FALSE(session.Busy());
}

TEST_F(StoreSessionTest, AnEndpointGivenAsAStoreIsOfferedTheSwitch) {
    // The bundled store's own SPARQL endpoint has no graph list of the store's form.
    session.SetStore(s_store->StoreUrl() + "/sparql", store::StoreKind::TarnStore, true, true);
    // The listing comes back with graphsLoaded false, and the session offers the switch once,
    // naming the URL exactly as it was given.
    session.RefreshLists(true);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_FALSE(lists[0]->graphsLoaded);
    ASSERT_EQ(offers.size(), 1);
    EXPECT_EQ(offers[0].toStdString(), s_store->StoreUrl() + "/sparql");

    messages.entries.clear();
    // The switch changes the kind to SparqlEndpoint, saves a second time and reads the lists
    // again, this time with the graph list loaded. No second offer follows.
    session.SwitchToEndpoint();
    EXPECT_EQ(session.Kind(), store::StoreKind::SparqlEndpoint);
    EXPECT_EQ(saves, 2) << "the switch is remembered";
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_TRUE(lists[1]->graphsLoaded);
    EXPECT_TRUE(Lists(*lists[1]->graphs, "http://graphs.tarndb.org/library/people"));
    EXPECT_EQ(offers.size(), 1) << "offered once";
}

// The callback is asked only when a listed graph is over the limit, and its answer decides the
// result. A graph missing from the list gives an empty optional with no message and no warning.
// The warning for the big graph names its listed count, 12000.
TEST_F(StoreSessionTest, LoadGraphChecksTheListedSize) {
    session.SetStore(s_store->StoreUrl(), store::StoreKind::TarnStore, false, false);
    session.RefreshLists(false);
    ASSERT_EQ(lists.size(), 1u);
    const rdf::CDOMRDFgraph& graphs = *lists[0]->graphs;

    std::vector<std::string> warnings;
    const auto decline = [&](const std::string& warning) {
        warnings.push_back(warning);
        return false;
    };
    EXPECT_FALSE(session.CheckGraphToOpen(graphs, "http://graphs.tarndb.org/nowhere", decline));
    EXPECT_TRUE(messages.entries.empty()) << "a graph that is not listed is passed over";
    EXPECT_TRUE(warnings.empty());

    const std::string big = "http://graphs.tarndb.org/library/circulation/2024";
    EXPECT_FALSE(session.CheckGraphToOpen(graphs, big, decline));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("12000"), std::string::npos) << warnings[0];

    const auto accept = [](const std::string&) { return true; };
    const std::optional<GraphToOpen> opened = session.CheckGraphToOpen(graphs, big, accept);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->listedTriples, 12000);
    // rfind with position 0 tests for a prefix: the URL to open must begin with the store's URL.
    EXPECT_EQ(opened->url.rfind(s_store->StoreUrl(), 0), 0u) << opened->url;

    const std::optional<GraphToOpen> small =
        session.CheckGraphToOpen(graphs, "http://graphs.tarndb.org/library/people", decline);
    ASSERT_TRUE(small);
    EXPECT_EQ(warnings.size(), 1u) << "a graph under the limit opens without asking";
}

// A warning is given only for an endpoint that sent fewer triples than were listed. The store with
// 10001 of 12000 stays silent, and so does the endpoint with 12000 of 12000; the endpoint with
// 10001 of 12000 gives one warning.
TEST_F(StoreSessionTest, OnlyAnEndpointThatSentLessThanListedIsSaidToCap) {
    const GraphToOpen fromStore{"u", 12000, store::StoreKind::TarnStore};
    const GraphToOpen fromEndpoint{"u", 12000, store::StoreKind::SparqlEndpoint};
    session.CheckLoadedCount(fromStore, 10001);
    session.CheckLoadedCount(fromEndpoint, 12000);
    EXPECT_TRUE(messages.entries.empty());
    session.CheckLoadedCount(fromEndpoint, 10001);
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_TRUE(messages.entries[0].warning);
}

}  // namespace
}  // namespace document
