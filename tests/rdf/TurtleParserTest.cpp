/*
 * Exercises the Turtle family of readers (Turtle, N-Triples, N-Quads, TriG) through ReadText.
 * ReadText either hands the whole text to ParseTurtle or feeds a TurtleReader piece by piece and
 * then calls Finish. Either way each triple becomes one flat string and each prefix declaration
 * one "prefix=uri" string. The tests compare these strings for term forms, check error text and
 * line numbers, the nesting limit and a large prefix table, and check that piecewise reads give
 * the same triples as whole reads.
 */
#include "rdf/TurtleParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "rdf/Namespaces.h"
#include "rdf/TurtleStatementSplitter.h"

namespace rdf {
namespace {

struct Read {
    std::vector<std::string> triples;  // "S P O" with the object's four parts
    std::vector<std::string> prefixes;
    // On a piecewise read this is copied from ErrorText whether or not the read succeeded.
    std::string error;
    bool ok = false;
};

// Reads `text` fed in pieces of `piece` bytes (0: all at once).
Read ReadText(std::string_view text, TurtleSyntax syntax, std::string_view base,
              bool refuseLiteralTypes = false, size_t piece = 0) {
    Read read;
    TurtleHandlers handlers;
    handlers.onTriple = [&](const std::string& s, const std::string& p, const StringObj& o) {
        // The handler throws to reject a literal object of rdf:type; the test further down shows
        // the parser turning that exception into a failed read whose error is "Semantic error "
        // followed by the message.
        if (refuseLiteralTypes && p == kRdfType && o.IsLiteral())
            throw std::runtime_error("rdf:type is not a resource");
        read.triples.push_back(s + " " + p + " " + o.uri + "|" + o.value + "|" + o.datatype + "|" +
                               o.lang);
    };
    handlers.onNamespace = [&](const std::string& prefix, const std::string& uri) {
        read.prefixes.push_back(prefix + "=" + uri);
    };
    // A piece of 0 takes the one-call path, which reports its error through the out parameter.
    if (piece == 0) {
        read.ok = ParseTurtle(text, syntax, base, handlers, read.error);
        return read;
    }
    TurtleReader reader(syntax, base, handlers);
    bool fed = true;
    // The loop stops at the first failed Feed; std::min shortens the last piece so it never runs
    // past the text, e.g. 10 bytes in pieces of 4 are fed as 4, 4 and 2.
    for (size_t at = 0; at < text.size() && fed; at += piece)
        fed = reader.Feed(text.data() + at, std::min(piece, text.size() - at));
    // Because of the short circuit, Finish runs only when every Feed succeeded.
    read.ok = fed && reader.Finish();
    read.error = reader.ErrorText();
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
    // Whole and in pieces: the lines of the runs read before count.
    for (size_t piece : {0, 1, 5, 64}) {
        const Read read = ReadText(
            "<http://e/a> <http://e/b> <http://e/c> .\n# x\n\n<http://e/a> <http://e/b> .\n",
            TurtleSyntax::NTriples, "", false, piece);
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.error.rfind("Parse error at line 4 ", 0), 0u) << read.error;
        EXPECT_EQ(read.triples.size(), 1u);
    }
    Read read;

    // Turtle's shortcuts are not N-Triples.
    read = ReadText("@prefix e: <http://e/> . e:a e:b e:c .", TurtleSyntax::NTriples, "");
    EXPECT_FALSE(read.ok);

    // "a" stands for rdf:type, so the literal object makes the handler throw.
    read = ReadText("<http://e/a> a \"literal\" .", TurtleSyntax::Turtle, "", true);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, "Semantic error rdf:type is not a resource");
}

TEST(TurtleParser, DeepNestingIsRefusedBeforeTheParserRecursesIntoIt) {
    const std::string prefix = "@prefix ex: <http://e/> .\nex:r ex:p ";
    const auto nested = [&](std::string_view open, std::string_view inner, std::string_view close,
                            int levels) {
        std::string text = prefix;
        for (int i = 0; i < levels; ++i)
            text += open;
        text += inner;
        for (int i = 0; i < levels; ++i)
            text += close;
        return text + " .\n";
    };
    const struct {
        std::string text;
        bool refused;
    } cases[] = {
        {nested("[ ex:p ", "\"l\"", " ]", 20000), true},
        {nested("(", "\"l\"", ")", 100000), true},
        {nested("[ ex:p ", "\"l\"", " ]", kMaxTurtleNesting), false},
        {nested("(", "\"l\"", ")", kMaxTurtleNesting), false},
        // Brackets inside strings, IRIs and comments are no nesting.
        {prefix + "\"" + std::string(5000, '[') + "\" , <http://e/" + std::string(5000, '(') +
             "> .\n# " + std::string(5000, '[') + "\n",
         false},
    };
    // With 4096-byte pieces the deep texts span many pieces (20000 levels of "[ ex:p " alone are
    // 140000 bytes), so the depth check must hold across piece boundaries.
    for (size_t piece : {size_t{0}, size_t{4096}}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text.substr(0, 60) + " in pieces of " + std::to_string(piece));
            const Read read = ReadText(c.text, TurtleSyntax::Turtle, "", false, piece);
            EXPECT_EQ(read.ok, !c.refused) << read.error;
            if (c.refused) {
                EXPECT_EQ(read.error,
                          "Parse error at line 2 blank nodes, collections or graphs "
                          "are nested more than 1000 levels deep");
            }
        }
    }
}

TEST(TurtleParser, ManyPrefixesReadInLinearTime) {
    // Serd's prefix table is a list searched on every declaration: 100 000
    // declarations took more than a minute through it.
    std::string text;
    const int count = 100000;
    for (int i = 0; i < count; ++i)
        text += "@prefix p" + std::to_string(i) + ": <http://e/" + std::to_string(i) + "/> .\n";
    // Uses the last, the first and a middle prefix, so lookups reach every part of the table.
    text += "p99999:s p0:p p5000:o .\n";
    const Read read = ReadText(text, TurtleSyntax::Turtle, "");
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.prefixes.size(), static_cast<size_t>(count));
    ASSERT_EQ(read.triples.size(), 1u);
    EXPECT_EQ(read.triples[0], "http://e/99999/s http://e/0/p http://e/5000/o|||");
}

TEST(TurtleParser, TextFedInPiecesReadsAsTheWholeText) {
    // Statement ends hide in strings, IRIs, comments, names and numbers;
    // pieces of every size split them everywhere.
    const struct {
        const char* text;
        TurtleSyntax syntax;
    } cases[] = {
        {"@prefix ex: <http://e/> .\n"
         "PREFIX dc: <http://d/#>\n"
         "ex:a.b ex:p \"x . y\" , 'it\\'s . #' , \"\"\"long \" . \"\" \n. ]\"\"\" ;\n"
         "  ex:q 1.5 , 2. ex:c ex:p 1.e3 ; ex:r ex:a\\.b . # a \"comment\" . [\n"
         "<http://e/x#y.z> dc:t [ ex:p [] ; ex:q ( 1 2 ( 3 ) ) ] .\n"
         "[] ex:p [] .\n"
         "_:n ex:p 'a\\'. b' .",
         TurtleSyntax::Turtle},
        {"<http://e/a> <http://e/b> \"c .\\\" d\" .\n_:x.y <http://e/b> <http://e/c#.> .\n",
         TurtleSyntax::NTriples},
        // Lines may end in CR, CR LF or nothing at the end of the text.
        {"<http://e/a> <http://e/b> \"c\" .\r<http://e/a> <http://e/b> <http://e/d> .\r\n"
         "# a comment . \"\n<http://e/a> <http://e/b> \"x\"@en .",
         TurtleSyntax::NTriples},
        {"<http://e/a> <http://e/b> \"c\" <http://g/1> .\n"
         "<http://e/a> <http://e/b> _:c .\n",
         TurtleSyntax::NQuads},
        {"@prefix ex: <http://e/> .\n"
         "ex:g1 { ex:a ex:b ex:c . ex:d ex:e [ ex:f \"}\" ] }\n"
         "GRAPH ex:g2 { ex:a ex:b \". }\" }\n"
         "ex:x ex:y ex:z .",
         TurtleSyntax::TriG},
    };
    // The whole read is the reference; both sides are sorted, so the comparison ignores the order
    // in which the triples arrive.
    for (const auto& c : cases) {
        const Read whole = ReadText(c.text, c.syntax, "http://h/");
        ASSERT_TRUE(whole.ok) << c.text << "\n" << whole.error;
        std::vector<std::string> expected = whole.triples;
        std::sort(expected.begin(), expected.end());
        // Piece sizes of 1, 2 and 3 cut every token, including multi-byte ones such as """ and CR
        // LF, at each possible place.
        for (size_t piece : {1, 2, 3, 7, 64}) {
            SCOPED_TRACE(std::string(c.text) + " in pieces of " + std::to_string(piece));
            const Read read = ReadText(c.text, c.syntax, "http://h/", false, piece);
            ASSERT_TRUE(read.ok) << read.error;
            std::vector<std::string> triples = read.triples;
            std::sort(triples.begin(), triples.end());
            EXPECT_EQ(triples, expected);
        }
    }
}

TEST(TurtleParser, PiecesKeepUnnamedNodesApartAndErrorLinesRight) {
    // Each run of whole statements goes to the parser on its own: unnamed
    // nodes of different runs must stay different nodes, and an error's line
    // counts the lines of the runs before it.
    std::string text = "@prefix ex: <http://e/> .\n";
    for (int i = 0; i < 50; ++i)
        text += "ex:s ex:p [ ex:q " + std::to_string(i) + " ] .\n";
    text += "ex:s ex:p .\n";
    // Pieces of 10 bytes split every statement, so the text reaches the parser in many separate
    // runs.
    const Read read = ReadText(text, TurtleSyntax::Turtle, "", false, 10);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error.rfind("Parse error at line 52 ", 0), 0u) << read.error;
    std::vector<std::string> nodes;
    for (const std::string& triple : read.triples) {
        if (triple.find("http://e/q") != std::string::npos)
            nodes.push_back(triple.substr(0, triple.find(' ')));
    }
    std::sort(nodes.begin(), nodes.end());
    EXPECT_EQ(nodes.size(), 50u);
    // On the sorted labels, std::unique returning end means no two of the 50 unnamed nodes share a
    // label.
    EXPECT_EQ(std::unique(nodes.begin(), nodes.end()), nodes.end());
}

}  // namespace
}  // namespace rdf
