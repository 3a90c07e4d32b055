#include "store/StoreLists.h"

#include <gtest/gtest.h>

#include "TestHttpServer.h"
#include "rdf/Namespaces.h"

namespace store {
namespace {

using store_test::HttpReplyChannel;
using store_test::HttpRequest;
using store_test::TestHttpServer;

const std::string kGro = std::string(rdf::kGroNs);

std::string GraphListReply() {
    return "<?xml version=\"1.0\"?>\n"
           "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"\n"
           "         xmlns:gro=\"" +
           kGro +
           "\">\n"
           "  <rdf:Description rdf:about=\"http://ex.org/people\">\n"
           "    <gro:tripleCount>120</gro:tripleCount>\n"
           "    <gro:timeStamp>2010-05-01T10:00:00</gro:timeStamp>\n"
           "  </rdf:Description>\n"
           "  <rdf:Description rdf:about=\"http://ex.org/empty\"/>\n"
           "  <rdf:Description rdf:about=\"http://ex.org/untold\">\n"
           "    <gro:timeStamp>2010-05-01T10:00:00</gro:timeStamp>\n"
           "  </rdf:Description>\n"
           "</rdf:RDF>\n";
}

std::string RuleListReply() {
    return "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"\n"
           "         xmlns:gro=\"" +
           kGro +
           "\">\n"
           "  <rdf:Description rdf:about=\"owl-lite\"><gro:nbRules>14</gro:nbRules>"
           "</rdf:Description>\n"
           "</rdf:RDF>\n";
}

class StoreListsTest : public ::testing::Test {
protected:
    StoreListsTest() : m_connection(InternetSettings{}, m_messages) {
        m_server.Route("/store", [](const HttpRequest& request, HttpReplyChannel& channel) {
            if (request.target == "/store?graphs&format=rdf") {
                TestHttpServer::Fixed(200, GraphListReply())(request, channel);
            } else if (request.target == "/store?rules&format=rdf") {
                TestHttpServer::Fixed(200, RuleListReply())(request, channel);
            } else {
                TestHttpServer::Fixed(400, "unknown request")(request, channel);
            }
        });
        m_server.Route("/down", TestHttpServer::Fixed(503, "store is starting"));
        m_server.Route("/norules", [](const HttpRequest& request, HttpReplyChannel& channel) {
            if (request.target == "/norules?graphs&format=rdf") {
                TestHttpServer::Fixed(200, GraphListReply())(request, channel);
            } else {
                TestHttpServer::Fixed(500, "rules unavailable")(request, channel);
            }
        });
    }

    std::vector<std::string> Shown() const { return m_messages.Texts(); }

    TestHttpServer m_server;
    rdf::RecordingMessageSink m_messages;
    StoreConnection m_connection;
    rdf::CDOMRDFgraph m_graphs;
    rdf::CDOMRDFgraph m_rules;
};

TEST_F(StoreListsTest, RefreshLoadsBothLists) {
    StoreListsLoaded loaded =
        RefreshStoreLists(m_connection, m_server.Url("/store"), m_graphs, m_rules);
    EXPECT_TRUE(loaded.graphs);
    EXPECT_TRUE(loaded.rules);
    EXPECT_TRUE(m_messages.entries.empty());
    EXPECT_EQ(GraphTripleCount(m_graphs, "http://ex.org/people"), 120);
    EXPECT_EQ(m_graphs.items.count("http://ex.org/untold"), 1u);
    auto rule = m_rules.FindItem("owl-lite");
    ASSERT_NE(rule, m_rules.items.end());
    std::string_view rules = rule->second.properties.find(NbRulesUri())->second.value;
    EXPECT_EQ(rules, "14");
}

TEST_F(StoreListsTest, FailedGraphListStopsTheRefresh) {
    m_rules.AddTriple("kept", "http://p", rdf::StringObj::Resource("http://o"));
    m_graphs.AddTriple("dropped", "http://p", rdf::StringObj::Resource("http://o"));
    std::string store = "http://me:secret@127.0.0.1:" + std::to_string(m_server.Port()) + "/down";
    StoreListsLoaded loaded = RefreshStoreLists(m_connection, store, m_graphs, m_rules);
    EXPECT_FALSE(loaded.graphs);
    EXPECT_FALSE(loaded.rules);
    EXPECT_TRUE(m_graphs.items.empty());
    EXPECT_EQ(m_rules.items.count("kept"), 1u);
    EXPECT_EQ(m_server.Requests().size(), 1u);
    EXPECT_EQ(Shown(), std::vector<std::string>{
                           "Failure in retrieving graphs from RDF store 'http://127.0.0.1:" +
                           std::to_string(m_server.Port()) +
                           "/down?graphs&format=rdf'\n(status 503) store is starting"});
}

TEST_F(StoreListsTest, FailedRuleListKeepsTheGraphs) {
    std::string store = m_server.Url("/norules");
    StoreListsLoaded loaded = RefreshStoreLists(m_connection, store, m_graphs, m_rules);
    EXPECT_TRUE(loaded.graphs);
    EXPECT_FALSE(loaded.rules);
    EXPECT_EQ(m_graphs.items.size(), 2u);  // a graph described by nothing is not an item
    EXPECT_TRUE(m_rules.items.empty());
    EXPECT_EQ(Shown(),
              std::vector<std::string>{"Failure in retrieving rules from RDF store '" + store +
                                       "?rules&format=rdf'\n(status 500) rules unavailable"});
}

TEST(ReadDecimalCount, DigitsUpToTheFirstOtherCharacter) {
    const struct {
        const char* text;
        long long count;
    } cases[] = {
        {"10000", 10000},
        {"  \t42", 42},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-5", 0},
        {"99999999999999999999", LLONG_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadDecimalCount(c.text), c.count);
    }
}

TEST(CheckGraphSize, TheLimitIsInclusive) {
    rdf::CDOMRDFgraph list;
    auto addGraph = [&](const char* name, const char* count) {
        list.AddTriple(name, TimeStampUri(),
                       rdf::StringObj::Literal("t", std::string(rdf::kXsdString)));
        if (count != nullptr) {
            list.AddTriple(name, TripleCountUri(),
                           rdf::StringObj::Literal(count, std::string(rdf::kXsdString)));
        }
    };
    addGraph("exact", "10000");
    addGraph("over", "10001");
    addGraph("letters", "10000abc");
    addGraph("none", nullptr);
    const struct {
        const char* name;
        GraphSizeCheck check;
        long long triples;
        const char* message;  // shown through the sink
        const char* warning;  // left for the caller to ask about
    } cases[] = {
        {"exact", GraphSizeCheck::Loadable, 10000, nullptr, ""},
        {"letters", GraphSizeCheck::Loadable, 10000, nullptr, ""},
        {"over", GraphSizeCheck::TooLarge, 10001, nullptr,
         "this graph has 10001 triples\nmax allowed for LoadGraph is 10000 triples"},
        {"none", GraphSizeCheck::NoTripleCount, 0, "tripleCount not found", ""},
        {"unlisted", GraphSizeCheck::NotListed, 0, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rdf::RecordingMessageSink messages;
        const GraphSize size = CheckGraphSize(list, c.name, 10000, messages);
        EXPECT_EQ(size.check, c.check);
        EXPECT_EQ(size.triples, c.triples);
        EXPECT_EQ(size.warning, c.warning);
        if (c.message == nullptr) {
            EXPECT_TRUE(messages.entries.empty());
        } else {
            ASSERT_EQ(messages.entries.size(), 1u);
            EXPECT_EQ(messages.entries[0].text, c.message);
        }
    }
}

}  // namespace
}  // namespace store
