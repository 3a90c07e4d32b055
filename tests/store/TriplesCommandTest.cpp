#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "NTriplesGrammar.h"
#include "Subcommands.h"
#include "TestHttpServer.h"

namespace {

using store_test::TestHttpServer;

struct CommandResult {
    int exitCode;
    std::string out;
    std::string err;
};

CommandResult RunTriples(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "triples");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int code = RunTriplesCommand(static_cast<int>(argv.size()), argv.data());
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string err = ::testing::internal::GetCapturedStderr();
    return {code, out, err};
}

const char* kDocument =
    "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"\n"
    "         xmlns:ex=\"http://ex.org/\">\n"
    "  <ex:T rdf:about=\"b\"><ex:p>say \"hi\"\\</ex:p></ex:T>\n"
    "  <rdf:Description rdf:about=\"a\"><ex:q><rdf:Description/></ex:q></rdf:Description>\n"
    "</rdf:RDF>\n";

class TriplesCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_file = std::filesystem::temp_directory_path() /
                 ("orb-triples-" + std::to_string(::getpid()) + ".rdf");
        std::ofstream(m_file, std::ios::binary) << kDocument;
    }
    void TearDown() override { std::filesystem::remove(m_file); }
    std::filesystem::path m_file;
};

TEST_F(TriplesCommandTest, PrintsSortedNTriplesOfAFile) {
    std::string url = "file://" + m_file.string();
    std::string dir = "file://" + m_file.parent_path().string() + "/";
    CommandResult result = RunTriples({url});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "<" + dir + "a> <http://ex.org/q> _:genid1 .\n" + "<" + dir +
                              "b> <http://ex.org/p> \"say \\\"hi\\\"\\\\\" .\n" + "<" + dir +
                              "b> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> "
                              "<http://ex.org/T> .\n");
    EXPECT_EQ(result.err, "");

    // A plain path works as well; --base changes how relative names resolve.
    CommandResult based = RunTriples({m_file.string(), "--base", "http://base.example/x/"});
    EXPECT_EQ(based.exitCode, 0) << based.err;
    EXPECT_NE(based.out.find("<http://base.example/x/a> <http://ex.org/q> _:genid1 .\n"),
              std::string::npos);
}

// IRIs holding bytes N-Triples can't take raw, odd language tags and control
// characters: every printed line still reads as N-Triples.
TEST_F(TriplesCommandTest, EveryLineIsValidNTriples) {
    const char* hostile =
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"\n"
        "         xmlns:ex=\"http://ex.org/\">\n"
        "  <rdf:Description rdf:about=\"http://ex.org/a b\\c\">\n"
        "    <ex:p rdf:resource=\"x{y}|z^`&quot;&lt;&gt;&#9;\"/>\n"
        "    <ex:q xml:lang=\"en_US\">tab&#9;cr&#13;nl&#10;\\ &quot;</ex:q>\n"
        "    <ex:q xml:lang=\"de DE\">v</ex:q>\n"
        "    <ex:r rdf:datatype=\"http://d/a b\">1</ex:r>\n"
        "    <ex:s rdf:nodeID=\"n.1-x\"/>\n"
        "    <ex:t rdf:parseType=\"Literal\"><b>\"x\"</b></ex:t>\n"
        "    <ex:u>caf\xC3\xA9 \xF0\x9F\x98\x80 &#127;</ex:u>\n"
        "  </rdf:Description>\n"
        "</rdf:RDF>\n";
    std::ofstream(m_file, std::ios::binary | std::ios::trunc) << hostile;
    CommandResult result = RunTriples({m_file.string(), "--base", "http://b.example/d/"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    size_t lines = 0;
    for (size_t start = 0; start < result.out.size();) {
        const size_t end = result.out.find('\n', start);
        ASSERT_NE(end, std::string::npos) << "last line has no line end";
        const std::string line = result.out.substr(start, end - start);
        EXPECT_EQ(store_test::NTriplesLineProblem(line), "") << line;
        start = end + 1;
        ++lines;
    }
    EXPECT_EQ(lines, 7u) << result.out;
    EXPECT_NE(result.out.find("<http://ex.org/a\\u0020b\\u005Cc>"), std::string::npos);
    EXPECT_NE(result.out.find("\"v\"@de-DE"), std::string::npos);
}

TEST_F(TriplesCommandTest, FailuresPrintTheErrorAndExitNonZero) {
    TestHttpServer server;
    server.Route("/missing", TestHttpServer::Fixed(404, "no such graph"));
    server.Route("/text", TestHttpServer::Fixed(200, "plain text"));

    CommandResult missing = RunTriples({server.Url("/missing")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("status 404"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("no such graph\n"), std::string::npos) << missing.err;

    CommandResult text = RunTriples({server.Url("/text")});
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_EQ(text.out, "");
    EXPECT_EQ(text.err.rfind("Parse error at line 1 ", 0), 0u) << text.err;
    EXPECT_EQ(text.err.find("Parse error", 1), std::string::npos) << "shown twice: " << text.err;
}

// A user name and password in the URL reach the store as credentials and
// nowhere else: not in the base of the relative IRIs, not in any message.
TEST_F(TriplesCommandTest, UserInformationReachesOnlyTheRequest) {
    TestHttpServer server;
    const std::string relative =
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
        "xmlns:ex=\"http://ex.org/\"><rdf:Description rdf:about=\"#me\"><ex:p "
        "rdf:resource=\"other\"/></rdf:Description></rdf:RDF>";
    server.Route("/doc", TestHttpServer::Fixed(200, relative));
    server.Route("/missing", TestHttpServer::Fixed(404, "no such graph"));
    const std::string hostPort = "127.0.0.1:" + std::to_string(server.Port());
    const struct {
        std::string url;
        std::vector<std::string> more;
        int exitCode;
        std::string authorization;  // base64 of user:password; empty: no request expected
        std::string err;
    } cases[] = {
        {"http://alice:secret@" + hostPort + "/doc?graph=g", {}, 0, "YWxpY2U6c2VjcmV0", ""},
        {"http://alice:se#cret@" + hostPort + "/doc", {}, 0, "YWxpY2U6c2UjY3JldA==", ""},
        {"http://alice:se/cr?et@" + hostPort + "/doc", {}, 0, "YWxpY2U6c2UvY3I/ZXQ=", ""},
        {"http://alice:p%40ss@" + hostPort + "/doc", {}, 0, "YWxpY2U6cEBzcw==", ""},
        {"http://alice:secret@" + hostPort + "/missing",
         {},
         1,
         "YWxpY2U6c2VjcmV0",
         "http://" + hostPort + "/missing answered with status 404\nno such graph\n"},
        {"http://alice:secret@h:99x/doc", {}, 1, "", "bad URL http://h:99x/doc\n"},
        {"http://alice:se#cret@h:99x/doc", {}, 1, "", "bad URL http://h:99x/doc\n"},
        {"http://alice:secret@" + hostPort + "/doc",
         {"--base", "http://alice:secret@b/a b"},
         1,
         "",
         "Bad default base URI http://b/a b\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const size_t requestsBefore = server.Requests().size();
        std::vector<std::string> arguments = {c.url};
        arguments.insert(arguments.end(), c.more.begin(), c.more.end());
        CommandResult result = RunTriples(arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_EQ(result.err, c.err);
        for (const char* secret : {"secret", "cret", "alice", "p@ss", "p%40ss"}) {
            EXPECT_EQ(result.out.find(secret), std::string::npos) << secret << "\n" << result.out;
            EXPECT_EQ(result.err.find(secret), std::string::npos) << secret << "\n" << result.err;
        }
        const auto requests = server.Requests();
        if (c.authorization.empty()) {
            EXPECT_EQ(requests.size(), requestsBefore);
            continue;
        }
        ASSERT_EQ(requests.size(), requestsBefore + 1);
        EXPECT_EQ(requests.back().headers.at("authorization"), "Basic " + c.authorization);
        if (c.exitCode == 0) {
            const std::string base = c.url.substr(0, 7) + c.url.substr(c.url.rfind('@') + 1);
            const std::string document = base.substr(0, base.find('#'));
            EXPECT_EQ(result.out, "<" + document + "#me> <http://ex.org/p> <http://" + hostPort +
                                      "/other> .\n");
        }
    }
}

// --timeout stops a store that drips its reply; the reason is printed once.
TEST_F(TriplesCommandTest, TimeoutStopsADrippingReply) {
    TestHttpServer server;
    server.Route("/drips",
                 [](const store_test::HttpRequest&, store_test::HttpReplyChannel& channel) {
                     channel.Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
                     for (int i = 0; i < 50 && channel.Send("1\r\n \r\n"); ++i)
                         usleep(200000);
                 });
    CommandResult result = RunTriples({server.Url("/drips"), "--timeout", "1"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "no complete reply within 1 seconds; the transfer was stopped\n");
}

// The command reads the settings file the window keeps: its reply limit
// stops a reply the default limit would take whole.
TEST_F(TriplesCommandTest, TheSettingsFileIsHonoured) {
    TestHttpServer server;
    server.Route("/big", TestHttpServer::Fixed(200, std::string(2u << 20, ' ')));
    const std::filesystem::path config = m_file.string() + ".config";
    std::filesystem::create_directories(config / "TarnDB");
    std::ofstream(config / "TarnDB" / "Orb.ini") << "[Settings]\nmaxReplyMegabytes=1\n";
    const char* before = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = before ? before : "";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    CommandResult result = RunTriples({server.Url("/big")});
    if (before)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(config);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
              "the reply is larger than 1 MB (setting maxReplyMegabytes); the load was stopped\n");
}

TEST_F(TriplesCommandTest, WrongCommandLines) {
    for (const auto& arguments : std::vector<std::vector<std::string>>{{},
                                                                       {"a", "b"},
                                                                       {"--base"},
                                                                       {"--verbose", "x"},
                                                                       {"x", "--timeout", "soon"},
                                                                       {"x", "--timeout", "0"},
                                                                       {"x", "--timeout"}}) {
        CommandResult result = RunTriples(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find("usage: orb triples URL [--base IRI]"), std::string::npos);
    }
}

}  // namespace

// A file of several graphs prints them merged with a note naming them, or the
// one graph --graph names.
TEST(TriplesCommandGraphs, MergedWithANoteOrOneGraph) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("orb-triples-" + std::to_string(::getpid()) + ".nq");
    std::ofstream(file, std::ios::binary) << "<http://e/a> <http://e/p> \"d\" .\n"
                                             "<http://e/a> <http://e/p> \"1\" <http://g/1> .\n"
                                             "<http://e/a> <http://e/p> \"2\" <http://g/2> .\n";
    const struct {
        std::vector<std::string> options;
        int exitCode;
        std::string out;
        std::string err;
    } cases[] = {
        {{},
         0,
         "<http://e/a> <http://e/p> \"1\" .\n<http://e/a> <http://e/p> \"2\" .\n"
         "<http://e/a> <http://e/p> \"d\" .\n",
         "note: 3 graphs merged (default, http://g/1, http://g/2); --graph NAME prints one of "
         "them\n"},
        {{"--graph", "http://g/2"}, 0, "<http://e/a> <http://e/p> \"2\" .\n", ""},
        {{"--graph", "default"}, 0, "<http://e/a> <http://e/p> \"d\" .\n", ""},
        {{"--graph", "http://g/3"},
         1,
         "",
         "file://" + file.string() + " has no graph http://g/3\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {file.string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const CommandResult result = RunTriples(arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
    std::filesystem::remove(file);
}
