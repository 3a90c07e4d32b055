// Runs the W3C Turtle, TriG, N-Triples and N-Quads suites through the loader,
// as files (file:// URLs, the syntax told by the name's ending) and as gzip
// copies of the same files: every evaluation test must give the dataset of
// its result file (isomorphic graph by graph), every positive syntax test
// must be read, every negative syntax test refused.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>

#include <map>

#include "TestManifest.h"
#include "TestTriples.h"
#include "rdf/MessageSink.h"
#include "rdf/Namespaces.h"
#include "rdf/TurtleParser.h"
#include "store/CStringRDFloader.h"

namespace store {
namespace {

using rdf::test::Dataset;

// Keeps every statement with its graph.
class DatasetLoader : public CStringRDFloader {
public:
    using CStringRDFloader::CStringRDFloader;
    // Maps each graph name to its set of triples; "" is the default graph.
    Dataset dataset;

protected:
    void OnQuad(const std::string& graph, const std::string& subject, const std::string& predicate,
                const rdf::StringObj& object) override {
        // Every name that IsBlankLabel accepts goes under the one key "_:". Blank-named graphs
        // therefore merge, and their labels need not match those in the result file.
        const std::string name = graph.empty() ? "" : rdf::test::IsBlankLabel(graph) ? "_:" : graph;
        // The predicate goes through SubjectTerm too, since it is never a literal.
        dataset[name].insert({rdf::test::SubjectTerm(subject), rdf::test::SubjectTerm(predicate),
                              rdf::test::ObjectTerm(object)});
    }
    void OnTriple(const std::string& subject, const std::string& predicate,
                  const rdf::StringObj& object) override {
        // Triples from triple-only syntaxes land in the default graph.
        OnQuad("", subject, predicate, object);
    }
};

// The entries of a manifest, read with the Turtle reader (some manifests
// quote strings in ways the tests' own small manifest reader does not take).
std::vector<rdf::test::ManifestEntry> ReadManifest(const std::string& dir) {
    const std::string base = "file://" + dir;
    // Maps each subject to a multimap of predicate to value: the lexical form for literals, the
    // IRI for resources.
    std::map<std::string, std::multimap<std::string, std::string>> subjects;
    rdf::TurtleHandlers handlers;
    handlers.onTriple = [&](const std::string& s, const std::string& p, const rdf::StringObj& o) {
        subjects[s].emplace(p, o.IsLiteral() ? o.value : o.uri);
    };
    std::string error;
    if (!rdf::ParseTurtle(rdf::test::ReadFile(dir + "manifest.ttl"), rdf::TurtleSyntax::Turtle,
                          base + "manifest.ttl", handlers, error))
        throw std::runtime_error("manifest: " + error);
    // Gives the first value of a predicate, or empty when the subject or predicate is unknown;
    // operator[] adds an empty entry for an unknown subject.
    const auto value = [&](const std::string& subject, std::string_view predicate) {
        const auto& properties = subjects[subject];
        const auto it = properties.find(std::string(predicate));
        return it == properties.end() ? std::string() : it->second;
    };
    const std::string mf = "http://www.w3.org/2001/sw/DataAccess/tests/test-manifest#";
    const std::string rdf(rdf::kRdfNs);
    const auto relative = [&](std::string iri) {
        return iri.starts_with(base) ? iri.substr(base.size()) : iri;
    };
    std::vector<rdf::test::ManifestEntry> entries;
    // mf:entries holds an RDF list: follow rdf:first and rdf:rest until rdf:nil, or until a cell
    // has no rest.
    std::string cell = value(base + "manifest.ttl", mf + "entries");
    while (!cell.empty() && cell != rdf + "nil") {
        const std::string test = value(cell, rdf + "first");
        const std::string type = value(test, rdf::kRdfType);
        // The type keeps what follows '#', e.g. "TestTurtleEval".
        entries.push_back({value(test, mf + "name"), type.substr(type.find('#') + 1),
                           relative(value(test, mf + "action")),
                           relative(value(test, mf + "result"))});
        cell = value(cell, rdf + "rest");
    }
    return entries;
}

struct Suite {
    const char* folder;
    const char* base;    // the suite's assumed base, where its files live
    const char* prefix;  // of its test types: "TestTurtle", ...
};

const Suite kSuites[] = {
    {"turtle", "https://w3c.github.io/rdf-tests/rdf/rdf11/rdf-turtle/", "TestTurtle"},
    {"trig", "https://w3c.github.io/rdf-tests/rdf/rdf11/rdf-trig/", "TestTrig"},
    {"n-triples", "https://w3c.github.io/rdf-tests/rdf/rdf11/rdf-n-triples/", "TestNTriples"},
    {"n-quads", "https://w3c.github.io/rdf-tests/rdf/rdf11/rdf-n-quads/", "TestNQuads"},
};

std::string SuiteDir(const Suite& suite) {
    return std::filesystem::weakly_canonical(std::string(ORB_SHARED_DIR) + "/conformance/" +
                                             suite.folder)
               .string() +
           "/";
}

void WriteGzip(const std::string& from, const std::string& to) {
    const std::string content = rdf::test::ReadFile(from);
    gzFile out = gzopen(to.c_str(), "wb");
    ASSERT_NE(out, nullptr) << to;
    // An empty file is written without any gzwrite call.
    if (!content.empty()) {
        ASSERT_EQ(gzwrite(out, content.data(), static_cast<unsigned>(content.size())),
                  static_cast<int>(content.size()));
    }
    // gzclose flushes the compressed data, so its result is checked too.
    ASSERT_EQ(gzclose(out), Z_OK);
}

class RdfFileConformance : public ::testing::TestWithParam<Suite> {
protected:
    rdf::RecordingMessageSink m_messages;
    // Built after m_messages by declaration order, so the sink it is given already exists.
    StoreConnection m_connection{InternetSettings{}, m_messages};

    // Empty when the entry passes, else the reason.
    std::string Run(const rdf::test::ManifestEntry& entry, const std::string& file,
                    const std::string& base) {
        const Suite& suite = GetParam();
        DatasetLoader loader(m_connection);
        // The explicit base keeps relative IRIs resolving against the suite's published location
        // rather than the local or temporary path.
        const bool ok = loader.Load("file://" + file, base);
        // Drops the suite prefix: "TestTurtleNegativeSyntax" becomes "NegativeSyntax".
        const std::string type = entry.type.substr(std::string(suite.prefix).size());
        // A negative test passes only when the load fails; every other kind first needs a
        // successful load.
        if (type == "NegativeSyntax")
            return ok ? "accepted a document that must be refused" : "";
        if (!ok)
            return "refused: " + loader.errorBuffer;
        if (type == "PositiveSyntax")
            return {};
        if (type != "Eval")
            return "unknown test type " + entry.type;
        const std::string dir = SuiteDir(suite);
        // The expected dataset comes from the result file read as N-Quads. Isomorphic compares it
        // graph by graph, with blank nodes matched up to renaming.
        const Dataset expected = rdf::test::ReadNQuads(rdf::test::ReadFile(dir + entry.result));
        const Dataset& got = loader.dataset;
        if (!rdf::test::Isomorphic(got, expected)) {
            std::string why = "dataset differs\n  got:\n";
            for (const auto& [graph, triples] : got)
                for (const auto& t : triples)
                    why += "    " + rdf::test::ToString(t) + " " + graph + "\n";
            return why;
        }
        return {};
    }
};

TEST_P(RdfFileConformance, EveryEntryPlainAndCompressed) {
    const Suite& suite = GetParam();
    const std::string dir = SuiteDir(suite);
    const auto entries = ReadManifest(dir);
    // More than 50 entries guards against a manifest read that silently finds almost nothing.
    ASSERT_GT(entries.size(), 50u);
    // The process id keeps concurrent runs from sharing the directory.
    const std::filesystem::path gzipDir =
        std::filesystem::temp_directory_path() / ("orb-conformance-" + std::to_string(::getpid()));
    std::filesystem::create_directories(gzipDir);
    size_t passed = 0;
    for (const auto& entry : entries) {
        // Each test assumes its document sits at the suite base under its own file name.
        const std::string base = std::string(suite.base) + entry.action;
        // The copy keeps the full name with ".gz" appended, e.g. "a.ttl.gz", so the ending before
        // ".gz" still names the syntax.
        const std::string compressed = (gzipDir / (entry.action + ".gz")).string();
        WriteGzip(dir + entry.action, compressed);
        const std::string plainFailure = Run(entry, dir + entry.action, base);
        // Both copies run every time; the gzip failure is reported only when the plain one passed.
        const std::string gzipFailure = Run(entry, compressed, base);
        if (plainFailure.empty() && gzipFailure.empty()) {
            ++passed;
            continue;
        }
        ADD_FAILURE() << entry.name << " (" << entry.type << "): "
                      << (plainFailure.empty() ? "gzip copy: " + gzipFailure : plainFailure);
    }
    std::filesystem::remove_all(gzipDir);
    std::printf("%s suite: %zu of %zu entries pass\n", suite.folder, passed, entries.size());
}

// Test names drop '-' ("n-triples" becomes "ntriples") because gtest parameter names take only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(W3C, RdfFileConformance, ::testing::ValuesIn(kSuites),
                         [](const auto& info) {
                             std::string name = info.param.folder;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace store
