/*
 * Tests for CDOMRDFloader, which fetches a graph over HTTP or from a local file, picks a parser
 * from the reply's Content-Type, fills an rdf::CDOMRDFgraph and reports failures both in
 * errorBuffer and as messages. Each test starts with a LoaderTest fixture whose TestHttpServer
 * serves fixed, chunked or hand-written replies on named paths, and some tests add routes of their
 * own. A StoreConnection built over a RecordingMessageSink lets tests check exactly which messages
 * were shown. Expected graphs are compared as sorted N-Triples lines, with blank-node labels
 * renamed to a common form when the syntaxes differ.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "TestHttpServer.h"
#include "rdf/Namespaces.h"
#include "store/CDOMRDFloader.h"
#include "store/NTriples.h"

namespace store {
namespace {

using store_test::HttpReplyChannel;
using store_test::HttpRequest;
using store_test::TestHttpServer;

// One RDF/XML document used by most tests: a typed node with a relative rdf:about, a
// language-tagged literal, a nodeID link to a Description with a datatyped literal, and a nested
// typed node that becomes an unnamed blank node.
const std::string kPeople =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"\n"
    "         xmlns:ex=\"http://ex.org/terms#\">\n"
    "  <ex:Person rdf:about=\"people/ren\xc3\xa9\">\n"
    "    <ex:name xml:lang=\"fr\">Ren\xc3\xa9</ex:name>\n"
    "    <ex:knows rdf:nodeID=\"friend\"/>\n"
    "  </ex:Person>\n"
    "  <rdf:Description rdf:nodeID=\"friend\">\n"
    "    <ex:age rdf:datatype=\"http://www.w3.org/2001/XMLSchema#integer\">42</ex:age>\n"
    "    <ex:pet><ex:Cat/></ex:pet>\n"
    "  </rdf:Description>\n"
    "</rdf:RDF>\n";

// What kPeople gives when read from BASE.
std::vector<std::string> PeopleTriples(const std::string& base) {
    std::string dir = base.substr(0, base.rfind('/') + 1);
    // The nested ex:Cat node carries no identifier, so the expected lines use the parser's
    // generated label _:genid1 for it.
    std::vector<std::string> lines = {
        "<" + dir + "people/ren\xc3\xa9> <http://ex.org/terms#knows> _:friend .",
        "<" + dir + "people/ren\xc3\xa9> <http://ex.org/terms#name> \"Ren\xc3\xa9\"@fr .",
        "<" + dir +
            "people/ren\xc3\xa9> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> "
            "<http://ex.org/terms#Person> .",
        "_:friend <http://ex.org/terms#age> "
        "\"42\"^^<http://www.w3.org/2001/XMLSchema#integer> .",
        "_:friend <http://ex.org/terms#pet> _:genid1 .",
        "_:genid1 <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://ex.org/terms#Cat> .",
    };
    // The comparisons are of whole vectors, so they rely on the graph's lines coming out in this
    // same sorted order.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// kPeople cut into pieces at awkward places: inside a tag, inside a name,
// between the two bytes of a character.
std::vector<std::string> AwkwardPieces(const std::string& text) {
    std::vector<std::string> pieces;
    // The cuts fall after the first '<' (inside a tag), inside the second line, between the two
    // bytes of the first multi-byte character, and between "ex:" and "age" (inside a name). Five
    // cuts give six pieces.
    size_t cuts[] = {1, 7, 60, text.find("\xc3\xa9") + 1, text.find("ex:age") + 3};
    size_t start = 0;
    // Sorting keeps every cut at or after start, so cut - start never underflows. A search that
    // finds nothing gives npos + 1 = 0, which sorts first and only adds an empty piece.
    std::sort(std::begin(cuts), std::end(cuts));
    for (size_t cut : cuts) {
        pieces.push_back(text.substr(start, cut - start));
        start = cut;
    }
    // Whatever follows the last cut is the final piece.
    pieces.push_back(text.substr(start));
    return pieces;
}

// The fixture registers every shared route before each test. Tests may add or replace routes
// later, because the server is only asked for a reply when a load runs.
class LoaderTest : public ::testing::Test {
protected:
    // m_connection keeps a reference to m_messages, which is declared before it and so is built
    // first. That declaration order must be kept.
    LoaderTest() : m_connection(InternetSettings{}, m_messages) {
        // The reply is sent in the awkward pieces, so the parser has to carry partial tags, names
        // and characters from one piece to the next.
        m_server.Route("/people", TestHttpServer::Chunked(200, AwkwardPieces(kPeople)));
        // A non-200 status whose body the loader is expected to hand back word for word in
        // errorBuffer.
        m_server.Route("/missing", TestHttpServer::Fixed(404, "graph 'x' does not exist"));
        // HTML with no namespace declaration and an unclosed <br>, served as 200 with no content
        // type.
        m_server.Route("/html", TestHttpServer::Fixed(200,
                                                      "<html><head><title>Oops</title></head>\n"
                                                      "<body><p>Internal error<br></body></html>"));
        m_server.Route("/xhtml",
                       TestHttpServer::Fixed(200,
                                             "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
                                             "<body><br></body></html>"));
        m_server.Route("/text", TestHttpServer::Fixed(200, "graph loaded: 12 triples\n"));
        // kPeople cut before "</ex:Person>", so the XML ends with elements still open after some
        // triples have already been read.
        m_server.Route("/unfinished",
                       TestHttpServer::Fixed(200, kPeople.substr(0, kPeople.find("</ex:Person>"))));
        // Announces the full length of kPeople but sends only the part before "<rdf:Description"
        // and closes the connection. The body ends early as a transfer failure, not as bad XML.
        m_server.Route("/closes", [](const HttpRequest&, HttpReplyChannel& channel) {
            std::string head = kPeople.substr(0, kPeople.find("<rdf:Description"));
            channel.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kPeople.size()) +
                         "\r\nConnection: close\r\n\r\n" + head);
        });
        // Sends one 200-byte chunk and no terminating zero-size chunk, then holds the connection
        // until the client closes it, so only cancelling ends the load.
        m_server.Route("/slow", [](const HttpRequest&, HttpReplyChannel& channel) {
            std::string head = kPeople.substr(0, 200);
            char size[16];
            // Chunk sizes are hexadecimal in chunked encoding: 200 is written as "c8".
            std::snprintf(size, sizeof size, "%zx", head.size());
            channel.Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" +
                         std::string(size) + "\r\n" + head + "\r\n");
            channel.WaitForClientClose();
        });
        m_server.Route("/literal-type",
                       TestHttpServer::Fixed(200,
                                             "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/"
                                             "22-rdf-syntax-ns#\">\n<rdf:Description rdf:about="
                                             "\"http://ex.org/a\">\n<rdf:type>T</rdf:type>\n"
                                             "</rdf:Description></rdf:RDF>"));
    }

    // The texts of every message shown through the sink, in order.
    std::vector<std::string> Shown() const { return m_messages.Texts(); }

    TestHttpServer m_server;
    rdf::RecordingMessageSink m_messages;
    StoreConnection m_connection;
    rdf::CDOMRDFgraph m_graph;
};

TEST_F(LoaderTest, LoadsAReplyFedPieceByPiece) {
    std::string url = m_server.Url("/people");
    m_graph.Reset();
    CDOMRDFloader loader(m_connection, m_graph);
    // The URL is also the default base, so the relative subject resolves under the server's root.
    ASSERT_TRUE(loader.Load(url, url)) << loader.errorBuffer;
    // The server's directory is used so that the expected subjects match the resolved base.
    EXPECT_EQ(NTriplesLines(m_graph), PeopleTriples(url));
    EXPECT_EQ(loader.errorBuffer, "");
    EXPECT_TRUE(m_messages.entries.empty());
    EXPECT_EQ(m_graph.sourceUrl, url);
    EXPECT_EQ(m_graph.baseUri, url);
    // The prefix table maps a namespace IRI to its prefix, not the other way round.
    EXPECT_EQ(m_graph.prefixes.at("http://ex.org/terms#"), "ex");
}

TEST_F(LoaderTest, LiteralAcrossManyPiecesArrivesExactly) {
    // Text with line breaks, indentation, quotes and multi-byte characters,
    // longer than any single piece of the reply.
    std::string value;
    // Builds lines of a quoted counter and two multi-byte characters until the value reaches at
    // least 300000 bytes, far past the largest piece.
    for (int i = 0; value.size() < 300000; ++i) {
        value += "  \"line " + std::to_string(i) + "\" caf\xc3\xa9 \xe2\x82\xac\n";
    }
    std::string escaped;
    for (char c : value)
        escaped += c == '"' ? std::string("&quot;") : std::string(1, c);
    std::string document =
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
        "xmlns:ex=\"http://ex.org/\"><rdf:Description rdf:about=\"http://ex.org/s\"><ex:text>" +
        escaped + "</ex:text></rdf:Description></rdf:RDF>";
    std::vector<std::string> pieces;
    for (size_t start = 0, size = 1; start < document.size();
         start += size, size = size * 3 % 8191 + 1) {
        pieces.push_back(document.substr(start, size));
    }
    m_server.Route("/long", TestHttpServer::Chunked(200, pieces));
    CDOMRDFloader loader(m_connection, m_graph);
    ASSERT_TRUE(loader.Load(m_server.Url("/long"), "")) << loader.errorBuffer;
    auto item = m_graph.FindItem("http://ex.org/s");
    ASSERT_NE(item, m_graph.items.end());
    auto text = item->second.properties.find("http://ex.org/text");
    ASSERT_NE(text, item->second.properties.end());
    std::string_view stored = text->second.value;
    // The size is checked first for a short failure message. The full comparison goes through
    // EXPECT_TRUE, so a mismatch does not print 300 KB of text.
    EXPECT_EQ(stored.size(), value.size());
    EXPECT_TRUE(stored == value);
}

TEST_F(LoaderTest, LoadEmptiesTheGraphFirst) {
    // No Reset is called here, so only Load itself can remove this triple.
    m_graph.AddTriple("http://old/s", "http://old/p", rdf::StringObj::Resource("http://old/o"));
    CDOMRDFloader loader(m_connection, m_graph);
    ASSERT_TRUE(loader.Load(m_server.Url("/people"), ""));
    EXPECT_EQ(m_graph.FindItem("http://old/s"), m_graph.items.end());
    // The default base was empty, and the graph takes that empty base rather than keeping any
    // earlier one.
    EXPECT_EQ(m_graph.baseUri, "");
}

TEST_F(LoaderTest, StatusOtherThan200LeavesExactlyTheBody) {
    CDOMRDFloader loader(m_connection, m_graph);
    EXPECT_FALSE(loader.Load(m_server.Url("/missing"), ""));
    EXPECT_EQ(loader.errorBuffer, "graph 'x' does not exist");
    // An error status is not shown as a message; the caller gets only the body.
    EXPECT_TRUE(m_messages.entries.empty());
    EXPECT_TRUE(m_graph.items.empty());
}

TEST_F(LoaderTest, RepliesThatAreNotRdfXmlGiveOneParseError) {
    const struct {
        const char* path;
        const char* start;
    } cases[] = {
        {"/html", "Semantic error at line 1 prefix '' not declared"},
        {"/xhtml", "Parse error at line 2 mismatched tag"},
        {"/text", "Parse error at line 1 "},
        {"/unfinished", "Parse error at line "},
        {"/literal-type", "Semantic error at line 3 rdf:type is not a resource"},
    };
    // The graph is not reset between cases. Each case gets a fresh loader, and the message sink is
    // cleared so each case is expected to show exactly one message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        m_messages.entries.clear();
        CDOMRDFloader loader(m_connection, m_graph);
        EXPECT_FALSE(loader.Load(m_server.Url(c.path), ""));
        // rfind with position 0 only matches at the start, so this checks that errorBuffer begins
        // with the expected text.
        EXPECT_EQ(loader.errorBuffer.rfind(c.start, 0), 0u) << loader.errorBuffer;
        // The one shown message must be exactly the text left in errorBuffer.
        EXPECT_EQ(Shown(), std::vector<std::string>{loader.errorBuffer});
    }
}

// A login page or a proxy's error page answered with status 200: the message
// says it is HTML, with the status and the content type, not what the RDF
// reading of it found. RDF served as text/html is still read.
TEST_F(LoaderTest, HtmlPagesAreNamedAsSuch) {
    const std::string page =
        "<!DOCTYPE html>\n<html><head><title>Sign in</title></head><body>"
        "<form>user <input name=\"u\"></form></body></html>";
    const std::string xhtml =
        "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Proxy</title></head>"
        "<body><p>Bad gateway</p></body></html>";
    m_server.Route("/login", TestHttpServer::Fixed(200, page, "Content-Type: text/html\r\n"));
    m_server.Route("/proxy",
                   TestHttpServer::Fixed(200, xhtml,
                                         "Content-Type: application/xhtml+xml; charset=utf-8\r\n"));
    m_server.Route("/login-as-xml",
                   TestHttpServer::Fixed(200, page, "Content-Type: application/rdf+xml\r\n"));
    // A mixed-case HTML type with RDF/XML content is expected to load normally, so the HTML
    // message depends on the body and not only on the type.
    m_server.Route("/rdf-as-html", TestHttpServer::Fixed(
                                       200, kPeople, "Content-Type: Text/HTML;charset=UTF-8\r\n"));
    const struct {
        const char* path;
        const char* error;  // empty: loads
    } cases[] = {
        {"/login",
         "the store answered with an HTML page, not RDF (status 200, content type "
         "text/html)"},
        {"/proxy",
         "the store answered with an HTML page, not RDF (status 200, content type "
         "application/xhtml+xml; charset=utf-8)"},
        {"/login-as-xml", "Semantic error at line 2 prefix '' not declared"},
        {"/rdf-as-html", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        m_messages.entries.clear();
        CDOMRDFloader loader(m_connection, m_graph);
        const bool loaded = loader.Load(m_server.Url(c.path), "");
        // An empty expected error means the case must load and must leave errorBuffer empty.
        EXPECT_EQ(loaded, *c.error == '\0');
        EXPECT_EQ(loader.errorBuffer, c.error);
        if (!loaded) {
            EXPECT_EQ(Shown(), std::vector<std::string>{c.error});
        }
    }
}

// kPeople written as Turtle and as N-Triples.
const std::string kPeopleTurtle =
    "@prefix ex: <http://ex.org/terms#> .\n"
    "@prefix xsd: <http://www.w3.org/2001/XMLSchema#> .\n"
    "<people/ren\xc3\xa9> a ex:Person ; ex:name \"Ren\\u00e9\"@fr ; ex:knows _:friend .\n"
    "_:friend ex:age 42 ; ex:pet [ a ex:Cat ] .\n";

// The same graph in N-Triples with absolute subjects from BASE. It adds a comment line the parser
// must skip and names the cat node _:cat, which differs from the RDF/XML label.
std::string PeopleNTriples(const std::string& base) {
    std::string dir = base.substr(0, base.rfind('/') + 1);
    return "<" + dir +
           "people/ren\xc3\xa9> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> "
           "<http://ex.org/terms#Person> .\n<" +
           dir +
           "people/ren\xc3\xa9> <http://ex.org/terms#name> \"Ren\xc3\xa9\"@fr .\n"
           "# a comment\n<" +
           dir +
           "people/ren\xc3\xa9> <http://ex.org/terms#knows> _:friend .\n"
           "_:friend <http://ex.org/terms#age> "
           "\"42\"^^<http://www.w3.org/2001/XMLSchema#integer> .\n"
           "_:friend <http://ex.org/terms#pet> _:cat .\n"
           "_:cat <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://ex.org/terms#Cat> .\n";
}

// The blank-node labels of a graph's lines replaced by their order of first
// appearance, so graphs read from different syntaxes compare.
std::vector<std::string> WithCanonicalBlankNodes(std::vector<std::string> lines) {
    // Maps each original label to its new name; a label's number is the map size when it is first
    // seen.
    std::map<std::string, std::string> names;
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::string result;
        size_t position = 0;
        while (true) {
            size_t start = line.find("_:", position);
            if (start == std::string::npos) {
                result += line.substr(position);
                break;
            }
            // A label ends at the next space, as in every N-Triples line here.
            size_t end = line.find(' ', start);
            std::string label = line.substr(start, end - start);
            // emplace keeps the first name given to a label. For "_:friend <p> _:genid1 ." with
            // neither label seen yet, the line becomes "_:b0 <p> _:b1 .".
            auto [entry, added] = names.emplace(label, "_:b" + std::to_string(names.size()));
            result += line.substr(position, start - position) + entry->second;
            position = end;
        }
        out.push_back(result);
    }
    // Re-sorted because renaming can change the order of lines.
    std::sort(out.begin(), out.end());
    return out;
}

// The reply's Content-Type chooses the parser; every syntax gives the same
// graph, its prefixes reach the graph's table, and its blank nodes get
// the parser's label form.
TEST_F(LoaderTest, TheContentTypeChoosesTheParser) {
    const struct {
        const char* path;
        std::string body;
        const char* contentType;
    } cases[] = {
        {"/as-rdfxml", kPeople, "application/rdf+xml; charset=UTF-8"},
        {"/as-turtle", kPeopleTurtle, "text/turtle;charset=utf-8"},
        {"/as-n3", kPeopleTurtle, "text/n3"},
        {"/as-ntriples", PeopleNTriples(m_server.Url("/as-ntriples")), "application/n-triples"},
        {"/as-plain", PeopleNTriples(m_server.Url("/as-plain")), "text/plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string caseUrl = m_server.Url(c.path);
        // Routes are added inside the loop; the URL does not depend on the route, so computing it
        // first is harmless.
        m_server.Route(
            c.path, TestHttpServer::Fixed(200, c.body,
                                          std::string("Content-Type: ") + c.contentType + "\r\n"));
        m_messages.entries.clear();
        // The graph is not reset between cases, so stale triples would show up here unless Load
        // empties the graph.
        CDOMRDFloader loader(m_connection, m_graph);
        ASSERT_TRUE(loader.Load(caseUrl, caseUrl)) << loader.errorBuffer;
        EXPECT_EQ(WithCanonicalBlankNodes(NTriplesLines(m_graph)),
                  WithCanonicalBlankNodes(PeopleTriples(caseUrl)));
        EXPECT_TRUE(m_messages.entries.empty());
        // Every subject outside the people/ directory must be a blank node, whether its label came
        // from the document or from the parser.
        for (const auto& [subject, item] : m_graph.items) {
            if (subject.find("people/") == std::string::npos) {
                EXPECT_TRUE(rdf::IsBlankNodeLabel(subject)) << subject;
            }
        }
        // N-Triples has no prefix declarations, so only the other syntaxes must fill the prefix
        // table.
        if (std::string(c.path) != "/as-ntriples" && std::string(c.path) != "/as-plain") {
            EXPECT_EQ(m_graph.prefixes.at("http://ex.org/terms#"), "ex");
        }
    }
}

TEST_F(LoaderTest, TurtleErrorsAndUnreadableContentTypesAreToldOnce) {
    m_server.Route("/bad-turtle",
                   TestHttpServer::Fixed(200,
                                         "<http://ex.org/a> <http://ex.org/b> <http://ex.org/c> .\n"
                                         "<http://ex.org/a> <http://ex.org/b> \"open .\n",
                                         "Content-Type: text/turtle\r\n"));
    m_server.Route("/undeclared", TestHttpServer::Fixed(200, "ex:a ex:b ex:c .\n",
                                                        "Content-Type: text/turtle\r\n"));
    // A SPARQL results type that none of the parsers accepts, expected to be refused with a
    // message naming the readable formats.
    m_server.Route("/json",
                   TestHttpServer::Fixed(200, "{\"head\": {}}",
                                         "Content-Type: application/sparql-results+json\r\n"));
    m_server.Route("/turtle-404",
                   TestHttpServer::Fixed(404, "no such graph", "Content-Type: text/turtle\r\n"));
    const struct {
        const char* path;
        const char* errorStart;
        size_t triplesKept;
    } cases[] = {
        {"/bad-turtle", "Parse error at line 2 ", 1},
        {"/undeclared", "Parse error: undeclared prefix in ex:a", 0},
        {"/json",
         "the store answered with content type application/sparql-results+json, which Orb "
         "cannot read (it reads RDF/XML, Turtle, TriG, N-Triples and N-Quads)",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        m_messages.entries.clear();
        // Reset here so that triplesKept counts only what this case loaded.
        m_graph.Reset();
        CDOMRDFloader loader(m_connection, m_graph);
        EXPECT_FALSE(loader.Load(m_server.Url(c.path), ""));
        EXPECT_EQ(loader.errorBuffer.rfind(c.errorStart, 0), 0u) << loader.errorBuffer;
        EXPECT_EQ(Shown(), std::vector<std::string>{loader.errorBuffer});
        EXPECT_EQ(NTriplesLines(m_graph).size(), c.triplesKept);
    }
    // An error status keeps its body for the caller, whatever its type.
    m_messages.entries.clear();
    CDOMRDFloader loader(m_connection, m_graph);
    EXPECT_FALSE(loader.Load(m_server.Url("/turtle-404"), ""));
    EXPECT_EQ(loader.errorBuffer, "no such graph");
    EXPECT_TRUE(m_messages.entries.empty());
}

TEST_F(LoaderTest, CompressedRepliesAreReadAsTheirContentType) {
    std::string compressed;
    {
        // gzip of kPeopleTurtle, made by the system's gzip.
        const std::string path = ::testing::TempDir() + "people.ttl";
        // The temporary stream is flushed and closed at the end of this statement, before gzip
        // reads the file.
        std::ofstream(path, std::ios::binary) << kPeopleTurtle;
        // -n leaves the name and timestamp out of the output and -f overwrites an earlier .gz.
        // gzip replaces the file with path + ".gz".
        ASSERT_EQ(std::system(("gzip -nf '" + path + "'").c_str()), 0);
        std::ifstream in(path + ".gz", std::ios::binary);
        compressed.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Turtle parsing can only succeed if the gzip content encoding is undone first.
    m_server.Route("/gzip", TestHttpServer::Fixed(200, compressed,
                                                  "Content-Type: text/turtle\r\n"
                                                  "Content-Encoding: gzip\r\n"));
    const std::string url = m_server.Url("/gzip");
    CDOMRDFloader loader(m_connection, m_graph);
    ASSERT_TRUE(loader.Load(url, url)) << loader.errorBuffer;
    EXPECT_EQ(WithCanonicalBlankNodes(NTriplesLines(m_graph)),
              WithCanonicalBlankNodes(PeopleTriples(url)));
}

TEST_F(LoaderTest, TriplesBeforeAnErrorStay) {
    CDOMRDFloader loader(m_connection, m_graph);
    // With an empty base the subject stays relative, which is why FindItem looks up the bare
    // "people/..." form.
    EXPECT_FALSE(loader.Load(m_server.Url("/unfinished"), ""));
    EXPECT_NE(m_graph.FindItem("people/ren\xc3\xa9"), m_graph.items.end());
}

TEST_F(LoaderTest, ReplyClosedMidDocumentFailsWithTheTransferError) {
    CDOMRDFloader loader(m_connection, m_graph);
    EXPECT_FALSE(loader.Load(m_server.Url("/closes"), ""));
    // The truncated body must produce one transfer failure and no parse error as well.
    ASSERT_EQ(m_messages.entries.size(), 1u);
    EXPECT_EQ(m_messages.entries[0].text.find("Parse error"), std::string::npos);
    EXPECT_EQ(loader.transfer.outcome, TransferOutcome::Failed);
}

TEST_F(LoaderTest, CancelledLoadSaysSoInTheErrorBuffer) {
    // Written from the progress callback and read after Load returns, so it is atomic.
    std::atomic<uint64_t> received{0};
    m_connection.SetProgressCallback([&](uint64_t bytes, uint64_t) {
        received = bytes;
        // The callback returns true to go on and false to cancel. It first cancels on the first
        // report with any bytes, which the slow route sends before it stalls.
        return bytes == 0;  // cancel once anything arrived
    });
    CDOMRDFloader loader(m_connection, m_graph);
    EXPECT_FALSE(loader.Load(m_server.Url("/slow"), ""));
    // Cancelling fails the load with a fixed text and, unlike the other failures, shows no
    // message.
    EXPECT_EQ(loader.errorBuffer, "transfer cancelled");
    EXPECT_TRUE(m_messages.entries.empty());
    EXPECT_GT(received.load(), 0u);
}

TEST_F(LoaderTest, BadBaseAndBadUrlAreRefusedBeforeAnyRequest) {
    const struct {
        std::string url;
        std::string base;
        std::string message;
    } cases[] = {
        {m_server.Url("/people"), "not a base", "Bad default base URI not a base"},
        {m_server.Url("/people"), "http://h/a b", "Bad default base URI http://h/a b"},
        {"http://u:secret@h:123456/x", "", "bad URL http://h:123456/x"},
        {"http://h/" + std::string(3000, 'p'), "", "bad URL http://h/" + std::string(3000, 'p')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.substr(0, 60));
        m_messages.entries.clear();
        CDOMRDFloader loader(m_connection, m_graph);
        EXPECT_FALSE(loader.Load(c.url, c.base));
        EXPECT_EQ(Shown(), std::vector<std::string>{c.message});
    }
    // None of the refused cases may reach the server.
    EXPECT_TRUE(m_server.Requests().empty());
}

TEST_F(LoaderTest, UrlWithoutSchemeIsHttp) {
    // No scheme is given, so the loader must assume http. The base is given with the scheme so the
    // expected subjects are absolute.
    std::string url = "127.0.0.1:" + std::to_string(m_server.Port()) + "/people";
    CDOMRDFloader loader(m_connection, m_graph);
    ASSERT_TRUE(loader.Load(url, "http://" + url)) << loader.errorBuffer;
    EXPECT_EQ(NTriplesLines(m_graph), PeopleTriples("http://" + url));
}

TEST_F(LoaderTest, LoadsLocalFiles) {
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("orb-loader-" + std::to_string(::getpid()) + ".rdf");
    std::ofstream(file, std::ios::binary) << kPeople;
    std::string url = "file://" + file.string();
    CDOMRDFloader loader(m_connection, m_graph);
    bool loaded = loader.Load(url, url);
    // The file is removed before the assertions, so a failed ASSERT does not leave it behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(loaded) << loader.errorBuffer;
    EXPECT_EQ(NTriplesLines(m_graph), PeopleTriples(url));

    CDOMRDFloader again(m_connection, m_graph);
    EXPECT_FALSE(again.Load(url, url));
    // The count covers both loads, so the first load must have shown nothing and the missing file
    // exactly one message.
    EXPECT_EQ(m_messages.entries.size(), 1u);
}

}  // namespace
}  // namespace store
