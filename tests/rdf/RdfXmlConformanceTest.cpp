// Runs the W3C RDF/XML test suite: every evaluation test must give a graph
// isomorphic to its N-Triples result, fed whole and fed one byte at a time;
// every negative syntax test must fail. The graph stored in CDOMRDFgraph
// must be the parser's own triples, every rdf:type included.
#include <gtest/gtest.h>

#include <cstdio>

#include "TestManifest.h"
#include "TestTriples.h"

namespace rdf::test {
namespace {

const std::string kSuiteDir = std::string(ORB_SHARED_DIR) + "/conformance/rdf-xml/";
const std::string kSuiteBase = "https://w3c.github.io/rdf-tests/rdf/rdf11/rdf-xml/";

// Empty when the entry passes, else the reason.
std::string RunEntry(const ManifestEntry& entry) {
    const std::string document = ReadFile(kSuiteDir + entry.action);
    const std::string base = kSuiteBase + entry.action;
    RecordingParser whole;
    const bool ok = whole.Parse(document, base);
    if (entry.type == "TestXMLNegativeSyntax")
        return ok ? "accepted a document that must be refused" : "";
    if (entry.type != "TestXMLEval")
        return "unknown test type " + entry.type;
    if (!ok)
        return "refused: " + whole.ErrorText();

    const Graph expected = ReadNTriples(ReadFile(kSuiteDir + entry.result));
    const Graph got = whole.ToGraph();
    if (!Isomorphic(got, expected)) {
        std::string why = "graph differs\n  got:\n";
        for (const Triple& t : got)
            why += "    " + ToString(t) + "\n";
        why += "  expected:\n";
        for (const Triple& t : expected)
            why += "    " + ToString(t) + "\n";
        return why;
    }
    RecordingParser bytewise;
    if (!bytewise.Parse(document, base, 1))
        return "refused byte by byte: " + bytewise.ErrorText();
    if (bytewise.statements != whole.statements)
        return "byte-by-byte feeding reads differently";

    CDOMRDFgraph model;
    GraphParser loader(model);
    if (!loader.Parse(document, base))
        return "model refused: " + loader.ErrorText();
    if (ModelGraph(model) != got)
        return "model holds another graph";
    return {};
}

TEST(RdfXmlConformance, EveryEntryOfTheW3CSuite) {
    const auto entries = ReadManifest(ReadFile(kSuiteDir + "manifest.ttl"));
    ASSERT_GT(entries.size(), 100u);
    size_t passed = 0;
    for (const ManifestEntry& entry : entries) {
        const std::string failure = RunEntry(entry);
        if (failure.empty()) {
            ++passed;
        } else {
            ADD_FAILURE() << entry.name << " (" << entry.type << "): " << failure;
        }
    }
    std::printf("RDF/XML suite: %zu of %zu entries pass\n", passed, entries.size());
}

}  // namespace
}  // namespace rdf::test
