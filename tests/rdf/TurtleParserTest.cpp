#include "rdf/TurtleParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "rdf/Namespaces.h"

namespace rdf {
namespace {

struct Read {
    std::vector<std::string> triples;  // "S P O" with the object's four parts
    std::vector<std::string> prefixes;
    std::string error;
    bool ok = false;
};

Read ReadText(std::string_view text, TurtleSyntax syntax, std::string_view base,
              bool refuseLiteralTypes = false) {
    Read read;
    TurtleHandlers handlers;
    handlers.onTriple = [&](const std::string& s, const std::string& p, const StringObj& o) {
        if (refuseLiteralTypes && p == kRdfType && o.IsLiteral())
            throw std::runtime_error("rdf:type is not a resource");
        read.triples.push_back(s + " " + p + " " + o.uri + "|" + o.value + "|" + o.datatype + "|" +
                               o.lang);
    };
    handlers.onNamespace = [&](const std::string& prefix, const std::string& uri) {
        read.prefixes.push_back(prefix + "=" + uri);
    };
    read.ok = ParseTurtle(text, syntax, base, handlers, read.error);
    return read;
}

TEST(TurtleParser, TermsComeAsTheRdfXmlParserGivesThem) {
    const std::string xsd(kXsdNs);
    const struct {
        const char* text;
        const char* triple;
    } cases[] = {
        {"<a> <b> <c> .", "http://h/d/a http://h/d/b http://h/d/c|||"},
        {"@base <http://o/x/> . <a> <b> <../c> .", "http://o/x/a http://o/x/b http://o/c|||"},
        {"@prefix : <http://e/> . :s :p \"v\" .",
         "http://e/s http://e/p |v|http://www.w3.org/2001/XMLSchema#string|"},
        {"<http://e/s> <http://e/p> \"ça\"@fr-CA .",
         "http://e/s http://e/p |ça|http://www.w3.org/2001/XMLSchema#string|fr-CA"},
        {"<http://e/s> <http://e/p> 4.5 .",
         "http://e/s http://e/p |4.5|http://www.w3.org/2001/XMLSchema#decimal|"},
        {"@prefix x: <http://www.w3.org/2001/XMLSchema#> . <http://e/s> <http://e/p> \"1\"^^x:int "
         ".",
         "http://e/s http://e/p |1|http://www.w3.org/2001/XMLSchema#int|"},
        {"_:n1 <http://e/p> \"\"\"two\nlines\"\"\" .",
         "_n1 http://e/p |two\nlines|http://www.w3.org/2001/XMLSchema#string|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Read read = ReadText(c.text, TurtleSyntax::Turtle, "http://h/d/doc");
        ASSERT_TRUE(read.ok) << read.error;
        ASSERT_EQ(read.triples.size(), 1u);
        EXPECT_EQ(read.triples[0], c.triple);
    }
}

TEST(TurtleParser, PrefixesAndUnnamedNodes) {
    const Read read = ReadText(
        "@prefix ex: <http://e/> .\n@prefix : <rel/> .\n"
        "ex:s ex:p [ ex:q ex:o ] .",
        TurtleSyntax::Turtle, "http://h/");
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.prefixes, (std::vector<std::string>{"ex=http://e/", "=http://h/rel/"}));
    ASSERT_EQ(read.triples.size(), 2u);
    // The unnamed node has a label of the "_" form, the same in both triples.
    std::vector<std::string> triples = read.triples;
    std::sort(triples.begin(), triples.end());
    const std::string node = triples[0].substr(0, triples[0].find(' '));
    EXPECT_EQ(node.rfind("_", 0), 0u) << node;
    EXPECT_EQ(triples[0], node + " http://e/q http://e/o|||");
    EXPECT_EQ(triples[1], "http://e/s http://e/p " + node + "|||");
}

TEST(TurtleParser, ErrorsNameTheLineAndKeepWhatCameBefore) {
    Read read = ReadText("<http://e/a> <http://e/b> <http://e/c> .\n<http://e/a> <http://e/b> .\n",
                         TurtleSyntax::NTriples, "");
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error.rfind("Parse error at line 2 ", 0), 0u) << read.error;
    EXPECT_EQ(read.triples.size(), 1u);

    // Turtle's shortcuts are not N-Triples.
    read = ReadText("@prefix e: <http://e/> . e:a e:b e:c .", TurtleSyntax::NTriples, "");
    EXPECT_FALSE(read.ok);

    read = ReadText("<http://e/a> a \"literal\" .", TurtleSyntax::Turtle, "", true);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, "Semantic error rdf:type is not a resource");
}

}  // namespace
}  // namespace rdf
