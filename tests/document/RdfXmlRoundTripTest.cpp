// The RDF/XML, Turtle and N-Triples exports read back: every evaluation test
// of the W3C RDF/XML suite and every demo graph of the bundled store, loaded
// as a graph window loads it, exported and read again, gives the graph first
// loaded (RDF/XML: blank nodes come back named after their export labels;
// Turtle and N-Triples: the same graph up to blank-node names), and rapper
// reads every exported file to the same number of triples.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include "TarnStoreProcess.h"
#include "TestManifest.h"
#include "TestTriples.h"
#include "document/COrbDoc.h"
#include "document/RdfXmlExport.h"
#include "document/StoreGraphLoader.h"
#include "document/TextRdfExport.h"
#include "rdf/MessageSink.h"
#include "rdf/TurtleParser.h"
#include "store/CDOMRDFloader.h"
#include "store/StoreConnection.h"
#include "store/StoreUrls.h"

namespace document {
namespace {

namespace fs = std::filesystem;
using rdf::test::Graph;

const std::string kSuiteDir = std::string(ORB_SHARED_DIR) + "/conformance/rdf-xml/";
const std::string kSuiteBase = "https://w3c.github.io/rdf-tests/rdf/rdf11/rdf-xml/";

// Parses documents held in memory, as the store loader parses a reply.
class TextLoader : public GraphLoader {
public:
    std::string text;
    bool Load(const std::string& url, rdf::CDOMRDFgraph& graph, std::string& errorText) override {
        rdf::test::GraphParser parser(graph);
        if (parser.Parse(text, url))
            return true;
        errorText = parser.ErrorText();
        return false;
    }
};

Graph ParsedGraph(const std::string& text, const std::string& base, std::string& error) {
    rdf::CDOMRDFgraph model;
    rdf::test::GraphParser parser(model);
    if (!parser.Parse(text, base))
        error = parser.ErrorText();
    return rdf::test::ModelGraph(model);
}

// A named blank node keeps its label; an unnamed one, genidN, is exported as
// rdf:nodeID genidN, which reads back as the named "_genidN": undo that to
// compare with the graph first loaded.
Graph WithExportLabels(const Graph& readBack) {
    const auto undo = [](rdf::test::Term t) {
        if (t.kind == rdf::test::Term::Blank && t.text.starts_with("_genid"))
            t.text.erase(0, 1);
        return t;
    };
    Graph g;
    for (const rdf::test::Triple& t : readBack)
        g.insert({undo(t.s), t.p, undo(t.o)});
    return g;
}

// rapper's count of the triples in `path`, or -1 with its output in `output`.
long RapperCount(const fs::path& path, std::string& output, const char* syntax = "rdfxml") {
    const std::string command =
        std::string("rapper -i ") + syntax + " -c 'file://" + path.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    size_t got;
    output.clear();
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    const int status = ::pclose(pipe);
    std::smatch match;
    static const std::regex counted("returned ([0-9]+) triple");
    // rapper ends with 2 after warnings (an rdf: name it does not know, as in
    // the document first read); errors end it with 1.
    const bool read = WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 2);
    if (!read || output.find("Error") != std::string::npos ||
        !std::regex_search(output, match, counted))
        return -1;
    return std::stol(match[1]);
}

class RdfXmlRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("orb-roundtrip-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Empty when `doc`'s export reads back to `loaded` in Orb and in rapper.
    std::string Check(const COrbDoc& doc, const Graph& loaded) {
        std::string text;
        const std::string error = ExportRdfXml(doc.m_graph, doc.m_graphPrefixes, text);
        if (!error.empty())
            return "export refused: " + error;
        const fs::path file = dir / (std::to_string(++files) + ".rdf");
        std::ofstream(file, std::ios::binary) << text;
        std::string parseError;
        const Graph back = ParsedGraph(text, "file://" + file.string(), parseError);
        if (!parseError.empty())
            return "read back refused: " + parseError + "\n" + text;
        if (WithExportLabels(back) != loaded)
            return "read back to another graph (" + std::to_string(back.size()) + " triples, " +
                   std::to_string(loaded.size()) + " loaded)\n" + text;
        std::string rapperOutput;
        const long count = RapperCount(file, rapperOutput);
        if (count != static_cast<long>(loaded.size()))
            return "rapper: " + rapperOutput + "\n" + text;
        for (const GraphTextSyntax syntax : {GraphTextSyntax::Turtle, GraphTextSyntax::NTriples}) {
            if (std::string failure = CheckText(doc, loaded, syntax); !failure.empty())
                return failure;
        }
        ++passed;
        triples += loaded.size();
        return {};
    }

    // Empty when the Turtle or N-Triples export reads back to `loaded`.
    std::string CheckText(const COrbDoc& doc, const Graph& loaded, GraphTextSyntax syntax) {
        const bool turtle = syntax == GraphTextSyntax::Turtle;
        std::string text;
        ExportGraphText(doc.m_graph, doc.m_graphPrefixes, syntax, text);
        const fs::path file = dir / (std::to_string(++files) + (turtle ? ".ttl" : ".nt"));
        std::ofstream(file, std::ios::binary) << text;
        rdf::CDOMRDFgraph model;
        model.Reset();
        rdf::TurtleHandlers handlers;
        handlers.onTriple = [&model](const std::string& s, const std::string& p,
                                     const rdf::StringObj& o) { model.AddTriple(s, p, o); };
        std::string error;
        const char* name = turtle ? "Turtle" : "N-Triples";
        if (!rdf::ParseTurtle(text,
                              turtle ? rdf::TurtleSyntax::Turtle : rdf::TurtleSyntax::NTriples, "",
                              handlers, error))
            return std::string(name) + " read back refused: " + error + "\n" + text;
        if (!rdf::test::Isomorphic(rdf::test::ModelGraph(model), loaded))
            return std::string(name) + " read back to another graph\n" + text;
        std::string rapperOutput;
        if (RapperCount(file, rapperOutput, turtle ? "turtle" : "ntriples") !=
            static_cast<long>(loaded.size()))
            return std::string(name) + " rapper: " + rapperOutput + "\n" + text;
        return {};
    }

    fs::path dir;
    int files = 0;
    size_t passed = 0;
    size_t triples = 0;
};

TEST_F(RdfXmlRoundTrip, EveryEvaluationTestOfTheW3CSuite) {
    const auto entries = rdf::test::ReadManifest(rdf::test::ReadFile(kSuiteDir + "manifest.ttl"));
    size_t evaluations = 0;
    for (const rdf::test::ManifestEntry& entry : entries) {
        if (entry.type != "TestXMLEval")
            continue;
        ++evaluations;
        TextLoader loader;
        loader.text = rdf::test::ReadFile(kSuiteDir + entry.action);
        const std::string base = kSuiteBase + entry.action;
        std::string error;
        const Graph loaded = ParsedGraph(loader.text, base, error);
        ASSERT_TRUE(error.empty()) << entry.name << ": " << error;
        const rdf::PrefixTable global = rdf::StandardPrefixes();
        COrbDoc doc(loader, global);
        ASSERT_TRUE(doc.OnOpenDocument(base)) << entry.name << ": " << doc.LastError();
        const std::string failure = Check(doc, loaded);
        EXPECT_TRUE(failure.empty()) << entry.name << ": " << failure;
    }
    EXPECT_GT(evaluations, 100u);
    std::printf("W3C evaluation tests: %zu of %zu round-trip (%zu triples)\n", passed, evaluations,
                triples);
}

TEST_F(RdfXmlRoundTrip, EveryDemoGraphOfTheBundledStore) {
    testsupport::TarnStoreProcess store;
    rdf::RecordingMessageSink messages;
    store::StoreConnection connection(store::InternetSettings{}, messages);
    StoreGraphLoader loader(connection);
    const rdf::PrefixTable global = rdf::StandardPrefixes();
    const std::vector<std::string> names = {
        "library/catalogue",        "library/people",           "library/vocabulary",
        "library/circulation/2023", "library/circulation/2024", "org/branches",
        "places/gazetteer",         "samples/awkward-names",
    };
    for (const std::string& name : names) {
        const std::string url =
            store.StoreUrl() + "?graph=" + store::EscapeUrlText("http://graphs.tarndb.org/" + name);
        rdf::CDOMRDFgraph model;
        model.Reset();
        store::CDOMRDFloader modelLoader(connection, model);
        ASSERT_TRUE(modelLoader.Load(url, url)) << name << ": " << modelLoader.errorBuffer;
        const Graph loaded = rdf::test::ModelGraph(model);
        COrbDoc doc(loader, global);
        ASSERT_TRUE(doc.OnOpenDocument(url)) << name << ": " << doc.LastError();
        const std::string failure = Check(doc, loaded);
        EXPECT_TRUE(failure.empty()) << name << ": " << failure.substr(0, 4000);
    }
    std::printf("Demo graphs: %zu of %zu round-trip (%zu triples)\n", passed, names.size(),
                triples);
}

}  // namespace
}  // namespace document
