/*
 * Checks the store's N-Triples writer on single terms, on language tags and on a whole graph,
 * comparing the exact output text.
 */
#include "store/NTriples.h"

#include <gtest/gtest.h>

#include "rdf/Namespaces.h"

namespace store {
namespace {

using rdf::StringObj;

const std::string kXsd = std::string(rdf::kXsdNs);

TEST(NTriplesTerm, ResourcesBlankNodesAndLiterals) {
    const struct {
        StringObj term;
        std::string text;
    } cases[] = {
        {StringObj::Resource("http://ex.org/a"), "<http://ex.org/a>"},
        {StringObj::Resource("http://ex.org/a b>"), "<http://ex.org/a\\u0020b\\u003E>"},
        {StringObj::Resource("http://ex.org/caf\xc3\xa9"), "<http://ex.org/caf\xc3\xa9>"},
        {StringObj::Resource("genid12"), "_:genid12"},
        {StringObj::Resource("_x"), "_:x"},
        {StringObj::Resource("_a.b-c"), "_:a-2Eb-2Dc"},
        {StringObj::Resource("genid"), "<genid>"},
        {StringObj::Resource("genidx"), "<genidx>"},
        {StringObj::Literal("plain", kXsd + "string"), "\"plain\""},
        {StringObj::Literal("chat", kXsd + "string", "fr"), "\"chat\"@fr"},
        {StringObj::Literal("42", kXsd + "integer"),
         "\"42\"^^<http://www.w3.org/2001/XMLSchema#integer>"},
        {StringObj::Literal("a\"b\\c\nd\re\tf", kXsd + "string"), "\"a\\\"b\\\\c\\nd\\re\\tf\""},
        {StringObj::Literal(std::string("\x01\x7f", 2), kXsd + "string"), "\"\\u0001\\u007F\""},
        {StringObj::Literal("", kXsd + "string"), "\"\""},
        {StringObj::Literal("<b>x</b>", std::string(rdf::kRdfXmlLiteral)),
         "\"<b>x</b>\"^^<http://www.w3.org/1999/02/22-rdf-syntax-ns#XMLLiteral>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NTriplesTerm(c.term), c.text);
    }
}

TEST(NTriplesTerm, LanguageTagsAreWrittenAsTheGrammarAllows) {
    // '_' and space turn into '-', and outer hyphens and non-ASCII bytes are dropped. A first
    // subtag that is not all letters gets an "x-" prefix, and when nothing is left the tag is
    // empty.
    const struct {
        const char* lang;
        const char* tag;
    } cases[] = {
        {"en", "en"},         {"en-GB", "en-GB"},         {"en_US", "en-US"},
        {"de DE", "de-DE"},   {"zh-Hant", "zh-Hant"},     {"-en-", "en"},
        {"1x", "x-1x"},       {"en1-a", "x-en1-a"},       {"__", ""},
        {"fr\xC3\xA9", "fr"}, {"i-klingon", "i-klingon"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        EXPECT_EQ(NTriplesLanguageTag(c.lang), c.tag);
    }
}

TEST(NTriplesLines, EveryStoredTripleSortedWithTypes) {
    // The repeated triple is written once. Lines come in byte order, so '<' IRIs sort before '_:'
    // blank nodes and ex.org/S before ex.org/T.
    rdf::CDOMRDFgraph graph;
    graph.AddTriple("http://ex.org/b", "http://ex.org/p", StringObj::Resource("genid1"));
    graph.AddTriple("genid1", std::string(rdf::kRdfType), StringObj::Resource("http://ex.org/T"));
    graph.AddTriple("genid1", std::string(rdf::kRdfType), StringObj::Resource("http://ex.org/S"));
    graph.AddTriple("http://ex.org/a", "http://ex.org/p", StringObj::Literal("x", kXsd + "string"));
    graph.AddTriple("http://ex.org/a", "http://ex.org/p", StringObj::Literal("x", kXsd + "string"));
    std::vector<std::string> lines = NTriplesLines(graph);
    const std::vector<std::string> expected = {
        "<http://ex.org/a> <http://ex.org/p> \"x\" .",
        "<http://ex.org/b> <http://ex.org/p> _:genid1 .",
        "_:genid1 <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://ex.org/S> .",
        "_:genid1 <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://ex.org/T> .",
    };
    EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace store
