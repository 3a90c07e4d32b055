// The headless subcommands of the orb executable, run as a user runs them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TarnStoreProcess.h"
#include "TestHttpServer.h"

namespace {

namespace fs = std::filesystem;

struct CommandRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// Runs the built orb executable through the shell with the given arguments, so single quotes in
// the tests keep characters such as '?', '#' and '&' away from the shell. Standard error is sent
// into the same pipe, so output holds both streams.
CommandRun Orb(const std::string& arguments) {
    const std::string command = std::string(ORB_BINARY_DIR) + "/app/orb " + arguments + " 2>&1";
    CommandRun run;
    // If the process cannot be started, the run comes back with empty output and exit code -1,
    // which no test expects.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t got;
    // Reads until end of file, so the call blocks until the child closes its output, normally when
    // it exits.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, got);
    const int status = ::pclose(pipe);
    // pclose waits for the child and returns its wait status. A child killed by a signal is not
    // WIFEXITED and maps to -1, so a crash never passes for an expected 0, 1 or 2.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Compares outputs as multisets of lines: order is dropped but duplicates are kept. A final
// newline adds no empty line, because getline stops at the end.
std::vector<std::string> SortedLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    std::sort(out.begin(), out.end());
    return out;
}

// A missing or short file gives a shorter string, possibly empty, because the result is cut to
// gcount. Comparisons on it then fail rather than throw.
std::string FileStart(const fs::path& path, size_t bytes) {
    std::ifstream in(path, std::ios::binary);
    std::string start(bytes, '\0');
    in.read(start.data(), static_cast<std::streamsize>(bytes));
    start.resize(static_cast<size_t>(in.gcount()));
    return start;
}

// The demo people graph from the source tree, as a file URL. It is the input of most tests below.
const std::string kPeople =
    "file://" + std::string(ORB_SOURCE_DIR) + "/tools/tarn-store/demo/data/library/people.rdf";

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep each test's directory apart from other tests and
        // from other runs of the binary. TearDown removes the directory.
        dir = fs::temp_directory_path() /
              ("orb-cli-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(CommandLine, RenderWritesEveryLayoutAsPngAndSvg) {
    // The .png ending picks the output format; only the layout changes between runs.
    for (const std::string layout : {"force", "hierarchical", "orthogonal", "energy", "circular"}) {
        const fs::path png = dir / (layout + ".png");
        CommandRun run = Orb("render " + kPeople + " " + png.string() + " --layout " + layout);
        ASSERT_EQ(run.exitCode, 0) << layout << ": " << run.output;
        // Compares with the eight-byte PNG signature, so an empty file or a file in another format
        // fails.
        EXPECT_EQ(FileStart(png, 8), "\x89PNG\r\n\x1a\n") << layout;
    }
    const fs::path svg = dir / "people.svg";
    // Here the .svg ending picks SVG. Only the first 4096 bytes are searched for the element.
    CommandRun run = Orb("render " + kPeople + " " + svg.string() + " --size 800x600");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(FileStart(svg, 4096).find("<svg"), std::string::npos);
}

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const fs::path& path) {
    // A PNG starts with its 8-byte signature, then the IHDR chunk's length and type, 4 bytes each.
    // Width therefore sits at offset 16 and height at 20.
    const std::string head = FileStart(path, 24);
    auto at = [&](size_t i) {
        // Assembles four bytes big-endian. Casting each byte to unsigned char first stops bytes
        // above 0x7f from sign-extending. Example: bytes 00 00 01 F4 give 500.
        return (static_cast<unsigned char>(head[i]) << 24) |
               (static_cast<unsigned char>(head[i + 1]) << 16) |
               (static_cast<unsigned char>(head[i + 2]) << 8) |
               static_cast<unsigned char>(head[i + 3]);
    };
    // A file shorter than 24 bytes gives {0, 0}, which then fails ASSERT_GT(w, 100) instead of
    // reading past the string.
    return head.size() < 24 ? std::pair{0, 0} : std::pair{at(16), at(20)};
}

TEST_F(CommandLine, RenderIsRealSizeUnlessAScaleIsGiven) {
    const fs::path real = dir / "real.png", half = dir / "half.png";
    // With no --size or --scale, the image should have the drawing's own size.
    ASSERT_EQ(Orb("render " + kPeople + " " + real.string()).exitCode, 0);
    ASSERT_EQ(Orb("render " + kPeople + " " + half.string() + " --scale 0.5").exitCode, 0);
    const auto [w, h] = PngSize(real);
    const auto [hw, hh] = PngSize(half);
    ASSERT_GT(w, 100);
    // However large the drawing, the real-size image is held to at most 4096 on its longer side.
    EXPECT_LE(std::max(w, h), 4096);
    // A tolerance of 1 allows for rounding. Example: w = 501 gives w / 2 = 250, and a half width
    // of 250 or 251 passes.
    EXPECT_NEAR(hw, w / 2, 1);
    EXPECT_NEAR(hh, h / 2, 1);
}

TEST_F(CommandLine, FailuresSayWhyAndLeaveNoFile) {
    // The expected codes: 1 when the input cannot be read, 2 for wrong or missing arguments.
    struct Case {
        std::string arguments;
        int exitCode;
    };
    const fs::path out = dir / "out.png";
    const std::vector<Case> cases = {
        {"render file:///nonexistent/graph.rdf " + out.string(), 1},
        {"render " + kPeople + " " + out.string() + " --layout sideways", 2},
        {"render " + kPeople + " " + out.string() + " --size 0x10", 2},
        {"render " + kPeople + " " + out.string() + " --scale 0", 2},
        {"render " + kPeople + " " + out.string() + " --scale x", 2},
        {"render " + kPeople, 2},
        {"triples file:///nonexistent/graph.rdf", 1},
        {"export file:///nonexistent/graph.rdf " + out.string(), 1},
        {"export " + kPeople, 2},
    };
    // Every case shares out.png. So a file left behind by any case also fails every later case,
    // and each failure must print some reason.
    for (const auto& c : cases) {
        CommandRun run = Orb(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_FALSE(run.output.empty()) << c.arguments;
        EXPECT_FALSE(fs::exists(out)) << c.arguments;
    }
}

TEST_F(CommandLine, ExportWritesRdfXmlThatReadsBackToTheSameTriples) {
    const fs::path rdf = dir / "people.rdf";
    CommandRun run = Orb("export " + kPeople + " " + rdf.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // 38 is the exact length of the XML declaration, so the file must begin with it.
    EXPECT_EQ(FileStart(rdf, 38), "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    // "-" as the output name writes the export to standard output.
    CommandRun toStdout = Orb("export " + kPeople + " -");
    ASSERT_EQ(toStdout.exitCode, 0);
    EXPECT_NE(toStdout.output.find("</rdf:RDF>"), std::string::npos);
    CommandRun before = Orb("triples " + kPeople);
    // Reads the export back through a file URL. The triples are compared sorted because export may
    // reorder statements.
    CommandRun after = Orb("triples file://" + rdf.string());
    ASSERT_EQ(after.exitCode, 0) << after.output;
    // The same triples, blank-node labels included.
    EXPECT_EQ(SortedLines(after.output), SortedLines(before.output));
    // Keeps the comparison from passing on two empty or near-empty outputs.
    EXPECT_GT(SortedLines(before.output).size(), 50u);
}

// Turtle and N-Triples, chosen by the name's ending or by --format, read back
// to the document's triples, blank-node labels included, however often the
// export is read and exported again.
TEST_F(CommandLine, ExportWritesTurtleAndNTriplesByTheName) {
    const auto lines = [](const std::string& text) { return SortedLines(text); };
    const CommandRun before = Orb("triples " + kPeople);
    ASSERT_EQ(before.exitCode, 0) << before.output;
    for (const std::string name : {"people.ttl", "people.nt"}) {
        const fs::path file = dir / name;
        const CommandRun run = Orb("export " + kPeople + " " + file.string());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // Turtle starts with its prefixes; N-Triples has none.
        EXPECT_EQ(FileStart(file, 8) == "@prefix ", name.ends_with(".ttl")) << name;
        const CommandRun after = Orb("triples " + file.string());
        ASSERT_EQ(after.exitCode, 0) << after.output;
        EXPECT_EQ(lines(after.output), lines(before.output)) << name;
        const fs::path again = dir / ("again-" + name);
        // Exporting the export once more checks that a second round still gives the document's
        // lines, blank-node labels included.
        ASSERT_EQ(Orb("export " + file.string() + " " + again.string()).exitCode, 0);
        EXPECT_EQ(lines(Orb("triples " + again.string()).output), lines(before.output)) << name;
    }
    // "-" has no ending, so --format alone picks N-Triples here.
    const CommandRun toStdout = Orb("export " + kPeople + " - --format nt");
    ASSERT_EQ(toStdout.exitCode, 0);
    EXPECT_EQ(lines(toStdout.output), lines(before.output));
}

// A drawing saved headless draws again as it was saved, and goes to the
// graph tools; a drawing file that cannot be read says why and writes nothing.
TEST_F(CommandLine, RenderSavesDrawingsAndDrawsThemAsSaved) {
    const fs::path drawing = dir / "people.orb";
    CommandRun run = Orb("render " + kPeople + " " + drawing.string() + " --layout circular");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The first 14 bytes are exactly the drawing's header line, format 1.
    EXPECT_EQ(FileStart(drawing, 14), "ORB-DRAWING 1\n");
    for (const std::string name : {"again.svg", "again.png", "again.graphml", "again.dot"}) {
        // The saved drawing is the input, and each name's ending picks its output format.
        run = Orb("render " + drawing.string() + " " + (dir / name).string());
        ASSERT_EQ(run.exitCode, 0) << name << ": " << run.output;
        // Every output reports the same layout line, whatever format it is drawn into.
        EXPECT_NE(run.output.find("layout 295"), std::string::npos) << run.output;
    }
    EXPECT_NE(FileStart(dir / "again.graphml", 4096).find("<graphml"), std::string::npos);
    EXPECT_EQ(FileStart(dir / "again.dot", 7), "digraph");
    // Saved again from the file: the same bytes.
    ASSERT_EQ(Orb("render file://" + drawing.string() + " " + (dir / "copy.orb").string()).exitCode,
              0);
    // Compares up to 4 MiB (1 << 22 bytes), so two drawings must match byte for byte.
    EXPECT_EQ(FileStart(dir / "copy.orb", 1 << 22), FileStart(drawing, 1 << 22));

    const fs::path newer = dir / "newer.orb";
    // A drawing whose header carries a format number other than the one written above. Reading it
    // must fail with exit 1 and the message checked below.
    std::ofstream(newer) << "ORB-DRAWING 7\n{}\n";
    const fs::path out = dir / "out.svg";
    run = Orb("render " + newer.string() + " " + out.string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("was written by a newer version of Orb"), std::string::npos)
        << run.output;
    // Asking for a layout when the input is a saved drawing is refused as wrong usage (exit 2),
    // and no file is written.
    run = Orb("render " + drawing.string() + " " + out.string() + " --layout force");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_FALSE(fs::exists(out));
}

// A file of several graphs drawn whole exports its statements with their
// graph names as N-Quads and TriG; each reads back to the same quads.
TEST_F(CommandLine, ExportKeepsGraphNamesInNQuadsAndTriG) {
    // Four quads: one in the default graph with no fourth term, two in g/1 (one with a
    // language-tagged literal), and one typed statement in g/2.
    const std::string quads =
        "<http://e/a> <http://e/p> <http://e/b> .\n"
        "<http://e/a> <http://e/p> <http://e/c> <http://g/1> .\n"
        "<http://e/c> <http://e/p> \"d\"@en <http://g/1> .\n"
        "<http://e/x> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://e/T> <http://g/2> "
        ".\n";
    const fs::path source = dir / "graphs.nq";
    // Written in binary mode, so the file holds exactly these bytes.
    std::ofstream(source, std::ios::binary) << quads;
    const fs::path nq = dir / "out.nq", trig = dir / "out.trig", back = dir / "back.nq";
    ASSERT_EQ(Orb("export " + source.string() + " " + nq.string()).exitCode, 0);
    // The N-Quads output must match the input line for line after sorting, the default-graph
    // statement included.
    EXPECT_EQ(SortedLines(FileStart(nq, 1 << 20)), SortedLines(quads));
    CommandRun run = Orb("export " + source.string() + " " + trig.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(FileStart(trig, 1 << 20).find("<http://g/1> {"), std::string::npos);
    // The TriG file read back and written as N-Quads must give the original quads again.
    run = Orb("export " + trig.string() + " " + back.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(SortedLines(FileStart(back, 1 << 20)), SortedLines(quads));
    // --format asks for the same syntaxes by name.
    run = Orb("export " + source.string() + " - --format nq");
    EXPECT_EQ(SortedLines(run.output), SortedLines(quads));
}

// A drawing of a graph read with a password in its URL: the password reaches
// the store and nothing else, neither the drawing nor what is printed.
TEST_F(CommandLine, RenderKeepsThePasswordOutOfTheDrawing) {
    store_test::TestHttpServer server;
    // Serves one fixed RDF/XML document. Its subject and object are relative references, resolved
    // against the document's URL.
    server.Route("/doc", store_test::TestHttpServer::Fixed(
                             200,
                             "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                             "xmlns:ex=\"http://ex.org/\"><rdf:Description rdf:about=\"#me\">"
                             "<ex:p rdf:resource=\"other\"/></rdf:Description></rdf:RDF>"));
    const std::string host = "127.0.0.1:" + std::to_string(server.Port());
    // User info written plainly, and with percent escapes for '#' and '@'.
    for (const std::string userInfo : {"alice:secret", "alice:se%23cret", "alice:p%40ss"}) {
        SCOPED_TRACE(userInfo);
        const fs::path svg = dir / "drawing.svg";
        CommandRun run = Orb("render 'http://" + userInfo + "@" + host + "/doc?graph=g' " +
                             svg.string() + " --timeout 60");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::string drawing = FileStart(svg, 1 << 20);
        EXPECT_NE(drawing.find("other"), std::string::npos);
        // Each piece of the credentials, escaped and unescaped, must be absent from both the SVG
        // and the printed output.
        for (const std::string secret : {"alice", "secret", "cret", "p%40ss", "p@ss"}) {
            EXPECT_EQ(drawing.find(secret), std::string::npos) << secret;
            EXPECT_EQ(run.output.find(secret), std::string::npos) << secret << "\n" << run.output;
        }
    }
    const CommandRun bad =
        Orb("render 'http://alice:se#cret@h:99x/doc' " + (dir / "bad.svg").string());
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.output.find("bad URL http://h:99x/doc"), std::string::npos) << bad.output;
    EXPECT_EQ(bad.output.find("cret"), std::string::npos) << bad.output;
}

TEST_F(CommandLine, TriplesAndCheckRunFromTheExecutable) {
    CommandRun triples = Orb("triples " + kPeople);
    ASSERT_EQ(triples.exitCode, 0) << triples.output;
    // The first line checked is P001's rdf:type statement, printed as N-Triples.
    EXPECT_NE(triples.output.find("<http://demo.tarndb.org/id/person/P001> "
                                  "<http://www.w3.org/1999/02/22-rdf-syntax-ns#type> "),
              std::string::npos);

    const fs::path request = dir / "request.rq";
    // The expected answer is OK followed by only the variables written with '$', o and who, one
    // per line.
    std::ofstream(request) << "CONSTRUCT { ?s ?p $o } WHERE { ?s ?p $o . ?s ?q $who }";
    CommandRun ok = Orb("check " + request.string());
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_EQ(ok.output, "OK\no\nwho\n");

    // Opening a new ofstream truncates the file, so the request is replaced rather than appended
    // to.
    std::ofstream(request) << "SELECT * WHERE { ?s ?p ?o }";
    CommandRun refused = Orb("check " + request.string());
    EXPECT_NE(refused.exitCode, 0);
    // rfind with position 0 only tests whether the output starts with the refusal text.
    EXPECT_EQ(refused.output.rfind("SELECT not allowed.", 0), 0u) << refused.output;
}

// Help, version and wrong options are answered before anything graphical
// starts: with no display at all and no Qt platform chosen.
TEST_F(CommandLine, HelpAndVersionNeedNoDisplay) {
    std::vector<std::pair<std::string, std::string>> saved;
    // Removes every variable that could reach a display or choose a Qt platform, saving their
    // values. The checks below are non-fatal, so the restore at the end always runs.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (const char* value = std::getenv(name))
            saved.emplace_back(name, value);
        ::unsetenv(name);
    }
    struct Answer {
        std::string arguments;
        int exitCode;
        std::vector<std::string> says;
    };
    // Each answer lists texts that must all appear somewhere in the output; the order is not
    // checked.
    const std::vector<Answer> answers = {
        {"--help",
         0,
         {"usage: orb [--store URL", "--open GRAPH-URL", "usage: orb triples URL",
          "usage: orb check [--any-form] FILE", "usage: orb render URL", "usage: orb export URL",
          "usage: orb search", "usage: orb select (--store URL"}},
        {"-h", 0, {"usage: orb [--store URL", "usage: orb render URL"}},
        {"--store http://h:1/store --help", 0, {"usage: orb [--store URL"}},
        {"--version", 0, {"orb " ORB_VERSION " (Qt 6."}},
        {"triples --help", 0, {"usage: orb triples URL"}},
        {"check -h", 0, {"usage: orb check [--any-form] FILE"}},
        {"render file:///x.rdf out.png --help", 0, {"usage: orb render URL"}},
        {"export --help", 0, {"usage: orb export URL"}},
        {"--frobnicate", 2, {"unknown option --frobnicate", "usage: orb [--store URL"}},
        {"-x", 2, {"unknown option -x", "usage: orb"}},
        {"--store", 2, {"--store needs a URL", "usage: orb"}},
        {"a.xml b.xml", 2, {"only one catalog", "usage: orb"}},
    };
    for (const Answer& answer : answers) {
        SCOPED_TRACE(answer.arguments);
        const CommandRun run = Orb(answer.arguments);
        EXPECT_EQ(run.exitCode, answer.exitCode) << run.output;
        for (const std::string& text : answer.says)
            EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n" << run.output;
    }
    // The internal layout worker is not offered to users.
    EXPECT_EQ(Orb("--help").output.find("layout-worker"), std::string::npos);
    for (const auto& [name, value] : saved)
        ::setenv(name.c_str(), value.c_str(), 1);
}

// --endpoint with --graph or --query: the endpoint is asked a CONSTRUCT, a
// long one by form POST, and what it answers is read by its content type.
TEST_F(CommandLine, TriplesAndRenderAskAnEndpoint) {
    store_test::TestHttpServer endpoint;
    // Every request to /sparql gets the same single N-Triples statement, labelled with the
    // N-Triples content type.
    endpoint.Route("/sparql", store_test::TestHttpServer::Fixed(
                                  200, "<http://x/s> <http://x/p> \"from the endpoint\" .\n",
                                  "Content-Type: application/n-triples\r\n"));
    const std::string url = endpoint.Url("/sparql");
    CommandRun graph = Orb("triples --endpoint " + url + " --graph http://graphs.x/g");
    ASSERT_EQ(graph.exitCode, 0) << graph.output;
    EXPECT_EQ(graph.output, "<http://x/s> <http://x/p> \"from the endpoint\" .\n");
    // The graph's CONSTRUCT first, then its count.
    ASSERT_EQ(endpoint.Requests().size(), 2u);
    EXPECT_NE(endpoint.Requests().back().target.find("COUNT"), std::string::npos);
    // The exact GET target, percent-encoded with lowercase hex. Any change to the query text or to
    // its encoding fails here.
    EXPECT_EQ(endpoint.Requests().front().target,
              "/sparql?query=CONSTRUCT%20%7b%20%3fs%20%3fp%20%3fo%20%7d%20WHERE%20%7b%20GRAPH%20%"
              "3chttp://graphs.x/g%3e%20%7b%20%3fs%20%3fp%20%3fo%20%7d%20%7d");

    const fs::path request = dir / "long.rq";
    // A 9000-character comment makes the request long, and a long request must be sent by POST.
    std::ofstream(request) << "CONSTRUCT { ?s ?p ?o } WHERE { ?s ?p ?o } #"
                           << std::string(9000, 'x');
    CommandRun query = Orb("triples --endpoint " + url + " --query " + request.string());
    ASSERT_EQ(query.exitCode, 0) << query.output;
    EXPECT_EQ(endpoint.Requests().back().method, "POST");

    const fs::path png = dir / "endpoint.png";
    CommandRun render = Orb("render --endpoint " + url + " --graph http://graphs.x/g " +
                            png.string() + " --size 200x150");
    ASSERT_EQ(render.exitCode, 0) << render.output;
    EXPECT_EQ(FileStart(png, 4), "\x89PNG");

    const fs::path rules = dir / "rules.rq";
    std::ofstream(rules) << "CONSTRUCT { ?s ?p ?o } FROM RULES <http://r/x> WHERE { ?s ?p ?o }";
    // The request count before the refusals: each wrong command must be refused before it sends
    // anything.
    const size_t asked = endpoint.Requests().size();
    // No graph or query; both together; a graph name that tries to close the IRI and comment out
    // the rest; and a request using FROM RULES.
    for (const std::string& wrong :
         {"triples --endpoint " + url, "triples --endpoint " + url + " --graph g --query q",
          "triples --endpoint " + url + " --graph '<http://x/a> } #'",
          "triples --endpoint " + url + " --query " + rules.string()}) {
        SCOPED_TRACE(wrong);
        CommandRun refused = Orb(wrong);
        EXPECT_EQ(refused.exitCode, 2) << refused.output;
    }
    EXPECT_EQ(endpoint.Requests().size(), asked);  // nothing was sent
}

// An endpoint that cuts the graph short and cannot be asked in parts (it
// refuses the grouped count): the commands say what is missing and fail,
// unless --allow-partial is given.
TEST_F(CommandLine, AGraphLeftShortIsToldAndFailsUnlessPartialIsAllowed) {
    store_test::TestHttpServer endpoint;
    endpoint.Route("/sparql", [](const store_test::HttpRequest& request,
                                 store_test::HttpReplyChannel& channel) {
        const auto reply = [&](int status, const std::string& body) {
            channel.Send("HTTP/1.1 " + std::to_string(status) +
                         " X\r\nContent-Type: application/n-triples\r\nContent-Length: " +
                         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        };
        // Count requests that mention MD5 are refused with 400, so the graph cannot be asked in
        // parts. Any other count reports 3 triples, and every other request returns a single
        // triple.
        const bool counts = request.target.find("COUNT") != std::string::npos;
        if (counts && request.target.find("MD5") != std::string::npos)
            reply(400, "not supported");
        else if (counts)
            reply(200,
                  "<http://graphs.x/g> <http://www.tarndb.org/2010/gro.rdf#tripleCount> \"3\" .\n");
        else
            reply(200, "<http://x/s> <http://x/p> \"one of three\" .\n");
    });
    const std::string graph =
        " --endpoint " + endpoint.Url("/sparql") + " --graph http://graphs.x/g";
    // The answer gives 1 statement against a count of 3, and every case must print this line.
    const std::string warning =
        "warning: the endpoint returned 1 of 3 triples; it may cap results\n";
    const fs::path png = dir / "short.png";
    const struct {
        std::string arguments;
        int exitCode;
        bool drawn;
    } cases[] = {
        {"triples" + graph, 1, false},
        {"triples" + graph + " --allow-partial", 0, false},
        {"render" + graph + " " + png.string(), 1, false},
        {"render" + graph + " " + png.string() + " --allow-partial", 0, true},
    };
    // Only the last case may draw, so no earlier case can leave a file behind that a later check
    // would see.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CommandRun run = Orb(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(warning), std::string::npos) << run.output;
        EXPECT_EQ(fs::exists(png), c.drawn);
        // For triples, the one statement that arrived is printed only when the run succeeds, which
        // needs --allow-partial.
        if (c.arguments.rfind("triples", 0) == 0) {
            EXPECT_EQ(run.output.find("one of three") != std::string::npos, c.exitCode == 0)
                << run.output;
        }
    }
}

TEST_F(CommandLine, SearchAndAroundAskTheStore) {
    // A bundled store started for this test alone; its log shows which requests reached it.
    testsupport::TarnStoreProcess tarn;
    const std::string store = "--store " + tarn.StoreUrl();
    const std::string person = "http://demo.tarndb.org/id/person/P002";

    CommandRun search = Orb("search " + store + " tallis");
    ASSERT_EQ(search.exitCode, 0) << search.output;
    // Standard output holds the hit; the way of searching goes to standard error.
    EXPECT_NE(
        search.output.find(person + "\tGwen Tallis\thttp://demo.tarndb.org/ns/library#Author\n"),
        std::string::npos)
        << search.output;
    // The second check finds the line that says how the search was made.
    EXPECT_NE(search.output.find("1 hits by label scan\n"), std::string::npos) << search.output;

    // Its four statements and the three that point at it.
    CommandRun around = Orb("triples " + store + " --around " + person);
    ASSERT_EQ(around.exitCode, 0) << around.output;
    // Four statements about the person and three that point at the person make 7 lines.
    EXPECT_EQ(std::count(around.output.begin(), around.output.end(), '\n'), 7) << around.output;
    EXPECT_NE(
        around.output.find("<" + person + "> <http://xmlns.com/foaf/0.1/name> \"Gwen Tallis\""),
        std::string::npos);
    CommandRun firstPage = Orb("triples " + store + " --around " + person + " --limit 2");
    ASSERT_EQ(firstPage.exitCode, 0) << firstPage.output;
    // With --limit 2, two of the seven statements are printed, and the output reports the other 5.
    EXPECT_NE(firstPage.output.find("5 more statements of " + person), std::string::npos)
        << firstPage.output;

    const fs::path png = dir / "around.png";
    CommandRun render =
        Orb("render " + store + " --around " + person + " --depth 2 " + png.string());
    ASSERT_EQ(render.exitCode, 0) << render.output;
    EXPECT_EQ(FileStart(png, 4), "\x89PNG");

    // The store's log length before the refusals. An unchanged log afterwards shows that none of
    // them reached the store.
    const size_t logged = tarn.LogText().size();
    // A subject that is not an IRI; a subject that tries to break out of the IRI; render with no
    // output file; search with no term; search with no store; and a graph name that tries to break
    // out of its IRI.
    for (const std::string& wrong : {"triples " + store + " --around 'not an iri'",
                                     "triples " + store + " --around '" + person + "> ?p ?o } #'",
                                     "render " + store + " --around " + person,  // no output file
                                     "search " + store, std::string("search tallis"),
                                     "search " + store + " --graph 'g> } #' tallis"}) {
        SCOPED_TRACE(wrong);
        CommandRun refused = Orb(wrong);
        EXPECT_EQ(refused.exitCode, 2) << refused.output;
    }
    EXPECT_EQ(tarn.LogText().size(), logged);  // nothing was sent
}

}  // namespace
