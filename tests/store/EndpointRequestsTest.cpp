#include "store/EndpointRequests.h"

#include <gtest/gtest.h>

#include "TestHttpServer.h"
#include "rdf/Namespaces.h"
#include "store/CDOMRDFloader.h"
#include "store/StoreLists.h"
#include "store/StoreUrls.h"

namespace store {
namespace {

using store_test::HttpReplyChannel;
using store_test::HttpRequest;
using store_test::TestHttpServer;

// A graph name goes into the request between < and >: nothing in it may end
// the IRI or add to the request.
TEST(EndpointRequests, GraphNamesThatCouldChangeTheRequestAreRefused) {
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {
        {"http://ex.org/g", true},
        {"http://ex.org/g?a=1&b=%20#frag", true},
        {"urn:x:caf\xc3\xa9", true},
        {"http://ex.org/g> } } DROP ALL #", false},
        {"http://ex.org/a b", false},
        {"http://ex.org/\"q\"", false},
        {"http://ex.org/{x}", false},
        {"http://ex.org/a\\u003e", false},
        {"http://ex.org/a\nb", false},
        {"http://ex.org/a|b", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> query = EndpointGraphQuery(c.name);
        EXPECT_EQ(query.has_value(), c.accepted);
        if (query) {
            EXPECT_EQ(*query, "CONSTRUCT { ?s ?p ?o } WHERE { GRAPH <" + std::string(c.name) +
                                  "> { ?s ?p ?o } }");
        }
    }
    rdf::RecordingMessageSink messages;
    EXPECT_EQ(StoreGraphUrl(StoreKind::SparqlEndpoint, "http://h/sparql", "http://x/a b", messages),
              "");
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"the graph name http://x/a b cannot be put in a request"});
    // The TarnDB store keeps its own form.
    EXPECT_EQ(StoreGraphUrl(StoreKind::TarnStore, "http://h/store", "http://x/g", messages),
              "http://h/store?graph=http://x/g");
}

TEST(EndpointRequests, GraphListAsksForEveryGraphWithItsCount) {
    EXPECT_EQ(StoreGraphListUrl(StoreKind::TarnStore, "http://h/store"),
              "http://h/store?graphs&format=rdf");
    const std::string url = StoreGraphListUrl(StoreKind::SparqlEndpoint, "http://h/sparql");
    EXPECT_EQ(url, QueryUrl("http://h/sparql", EndpointGraphListQuery(), {}));
    EXPECT_NE(EndpointGraphListQuery().find("PREFIX gro: <" + std::string(rdf::kGroNs) + ">"),
              std::string::npos);
}

TEST(EndpointRequests, LongRequestsBecomeFormPosts) {
    const std::string shortUrl = "http://h/sparql?query=" + std::string(7978, 'q');
    ASSERT_EQ(shortUrl.size(), kMaxGetUrlBytes);
    EXPECT_FALSE(AsFormPost(shortUrl));
    const std::string longUrl = shortUrl + "&default-graph-uri=http%3a%2f%2fg";
    const std::optional<FormPost> post = AsFormPost(longUrl);
    ASSERT_TRUE(post);
    EXPECT_EQ(post->url, "http://h/sparql");
    EXPECT_EQ(post->body,
              std::string("query=") + std::string(7978, 'q') + "&default-graph-uri=http%3a%2f%2fg");
}

TEST(EndpointRequests, CapWarningOnlyWhenShort) {
    EXPECT_EQ(CapWarning(10001, 12000),
              "the endpoint returned 10001 of 12000 triples; it may cap results");
    EXPECT_EQ(CapWarning(12000, 12000), "");
    EXPECT_EQ(CapWarning(12001, 12000), "");
}

// A fake endpoint: the graph list CONSTRUCT answered in Turtle, anything else 400.
class EndpointListsTest : public ::testing::Test {
protected:
    EndpointListsTest() : m_connection(InternetSettings{}, m_messages) {
        m_server.Route("/sparql", [](const HttpRequest& request, HttpReplyChannel& channel) {
            const std::string query = request.method == "POST" ? request.body : request.target;
            if (query.find("tripleCount") != std::string::npos) {
                TestHttpServer::Fixed(200,
                                      "@prefix gro: <" + std::string(rdf::kGroNs) +
                                          "> .\n<http://ex.org/g> a gro:Graph ; "
                                          "gro:tripleCount 12 .\n<urn:x-orb:graph-list-end> a "
                                          "<urn:x-orb:graph-list-end> .\n",
                                      "Content-Type: text/turtle\r\n")(request, channel);
            } else if (query.find("ASK") != std::string::npos) {
                TestHttpServer::Fixed(200, "<sparql><boolean>true</boolean></sparql>",
                                      "Content-Type: application/sparql-results+xml\r\n")(request,
                                                                                          channel);
            } else if (request.method == "POST") {
                TestHttpServer::Fixed(200, "<http://ex.org/s> <http://ex.org/p> \"posted\" .\n",
                                      "Content-Type: application/n-triples\r\n")(request, channel);
            } else {
                TestHttpServer::Fixed(400, "bad request")(request, channel);
            }
        });
        m_connection.SetStoreKind(StoreKind::SparqlEndpoint);
    }

    TestHttpServer m_server;
    rdf::RecordingMessageSink m_messages;
    StoreConnection m_connection;
};

TEST_F(EndpointListsTest, GraphListWithCountsAndNoRuleRequest) {
    rdf::CDOMRDFgraph graphs;
    rdf::CDOMRDFgraph rules;
    rules.AddTriple("http://old/r", "http://old/p", rdf::StringObj::Resource("http://old/o"));
    const StoreListsLoaded loaded =
        RefreshStoreLists(m_connection, m_server.Url("/sparql"), graphs, rules);
    EXPECT_TRUE(loaded.graphs);
    EXPECT_FALSE(loaded.rules);
    EXPECT_EQ(GraphTripleCount(graphs, "http://ex.org/g"), 12);
    EXPECT_TRUE(rules.items.empty());
    EXPECT_EQ(m_server.Requests().size(), 1u);
    EXPECT_TRUE(m_messages.entries.empty());
}

// A list without its last statement was cut short; when its pages cannot be
// had, what came stays listed and the user is told.
TEST(EndpointLists, AListThatCannotBeCompletedIsKeptAndTold) {
    TestHttpServer server;
    server.Route("/sparql", [](const HttpRequest& request, HttpReplyChannel& channel) {
        if (request.target.find("CONSTRUCT") != std::string::npos)
            TestHttpServer::Fixed(200,
                                  "@prefix gro: <" + std::string(rdf::kGroNs) +
                                      "> .\n<http://ex.org/g> a gro:Graph ; gro:tripleCount 12 .\n",
                                  "Content-Type: text/turtle\r\n")(request, channel);
        else
            TestHttpServer::Fixed(400, "no pages here")(request, channel);
    });
    rdf::RecordingMessageSink messages;
    StoreConnection connection(InternetSettings{}, messages);
    connection.SetStoreKind(StoreKind::SparqlEndpoint);
    rdf::CDOMRDFgraph graphs;
    EXPECT_TRUE(LoadStoreList(connection, server.Url("/sparql"), StoreList::Graphs, graphs));
    EXPECT_EQ(GraphTripleCount(graphs, "http://ex.org/g"), 12);
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_TRUE(messages.entries[0].warning);
    EXPECT_TRUE(messages.entries[0].text.starts_with(
        "the endpoint's graph list may be incomplete: the store answered with status 400"))
        << messages.entries[0].text;
}

TEST_F(EndpointListsTest, ARequestTooLongForAUrlIsPostedAsAForm) {
    const std::string text = "CONSTRUCT { ?s ?p ?o } WHERE { ?s ?p ?o } #" + std::string(9000, 'x');
    const std::string url = QueryUrl(m_server.Url("/sparql"), text, {"http://ex.org/g"});
    rdf::CDOMRDFgraph graph;
    CDOMRDFloader loader(m_connection, graph);
    ASSERT_TRUE(loader.Load(url, url)) << loader.errorBuffer;
    EXPECT_EQ(graph.TripleCount(), 1u);
    const HttpRequest request = m_server.Requests().back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/sparql");
    EXPECT_EQ(request.headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.body, url.substr(url.find('?') + 1));
    EXPECT_NE(request.body.find("&default-graph-uri=http://ex.org/g"), std::string::npos);

    // The TarnDB store gets the whole URL.
    m_connection.SetStoreKind(StoreKind::TarnStore);
    CDOMRDFloader again(m_connection, graph);
    again.Load(url, url);
    EXPECT_EQ(m_server.Requests().back().method, "GET");
}

TEST_F(EndpointListsTest, AStoreUrlThatIsAnEndpointIsOfferedTheSwitch) {
    m_connection.SetStoreKind(StoreKind::TarnStore);
    rdf::CDOMRDFgraph graphs;
    rdf::CDOMRDFgraph rules;
    const StoreListsLoaded loaded =
        RefreshStoreLists(m_connection, m_server.Url("/sparql"), graphs, rules);
    EXPECT_FALSE(loaded.graphs);
    EXPECT_EQ(loaded.graphListStatus, 400);
    EXPECT_TRUE(OffersEndpointSwitch(m_connection, m_server.Url("/sparql"), 400));
    EXPECT_FALSE(OffersEndpointSwitch(m_connection, m_server.Url("/sparql"), 503));
    // A URL that answers no ASK is not offered it.
    EXPECT_FALSE(OffersEndpointSwitch(m_connection, m_server.Url("/elsewhere"), 404));
}

}  // namespace
}  // namespace store
