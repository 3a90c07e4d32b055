// The RDF/XML parser on its own: literal text kept exactly, chunk boundaries,
// no length cap, rdf:ID and xml:base resolution, blank-node labels, error
// texts with line numbers, and hostile input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestTriples.h"
#include "rdf/Namespaces.h"

namespace rdf::test {
namespace {

// The root element binds rdf and ex. Doc places each test body between this and kTail.
const std::string kHead =
    "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
    "xmlns:ex=\"http://example.org/ns#\">";
const std::string kTail = "</rdf:RDF>";
const std::string kEx = "http://example.org/ns#";
// The default base URI. rdf:ID values and relative rdf:about values in the tests resolve against
// it.
const std::string kBase = "http://example.org/dir/doc.rdf";

std::string Doc(const std::string& body) {
    return kHead + body + kTail;
}

// The one literal value the document gives.
std::string LiteralOf(const std::string& document) {
    RecordingParser parser;
    EXPECT_TRUE(parser.Parse(document, kBase)) << parser.ErrorText();
    EXPECT_EQ(parser.statements.size(), 1u);
    return parser.statements.empty() ? std::string("<none>") : parser.statements[0].object.value;
}

TEST(RdfXmlParser, LiteralTextIsKeptExactly) {
    const struct {
        const char* xml;
        const char* value;
    } cases[] = {
        {"<ex:p>\"quoted\"</ex:p>", "\"quoted\""},
        {"<ex:p>a &amp; b</ex:p>", "a & b"},
        {"<ex:p>line one\n    line two\n</ex:p>", "line one\n    line two\n"},
        {"<ex:p>   indented</ex:p>", "   indented"},
        {"<ex:p>\"</ex:p>", "\""},
        {"<ex:p>x<![CDATA[<not a tag>]]>y</ex:p>", "x<not a tag>y"},
        {"<ex:p>caf&#xE9; \xE6\x97\xA5\xE6\x9C\xAC</ex:p>", "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC"},
        {"<ex:p>  </ex:p>", "  "},
        {"<ex:p></ex:p>", ""},
        {"<ex:p/>", ""},
    };
    // Quotes, entity and character references, CDATA, multi-byte UTF-8 and all whitespace must
    // come through unchanged. An empty or self-closed property still gives one empty literal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(LiteralOf(Doc("<rdf:Description rdf:about=\"http://s\">" + std::string(c.xml) +
                                "</rdf:Description>")),
                  c.value);
    }
}

TEST(RdfXmlParser, FeedingByteByByteReadsTheSame) {
    // The document combines an attribute property, a language-tagged literal, an XML literal, a
    // typed literal and a collection, so every reading path is split by the chunks.
    const std::string document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
        Doc("\n  <ex:Thing rdf:about=\"#t\" ex:attr=\"v &amp; w\">\n"
            "    <ex:text xml:lang=\"fr\">\"Caf\xC3\xA9\" &lt;b&gt;\n  deux "
            "lignes\xE2\x80\xA6</ex:text>\n"
            "    <ex:xml rdf:parseType=\"Literal\"><b xmlns=\"http://h\">x &amp; y</b> "
            "tail</ex:xml>\n"
            "    <ex:n rdf:datatype=\"http://www.w3.org/2001/XMLSchema#integer\">42</ex:n>\n"
            "    <ex:list rdf:parseType=\"Collection\"><ex:A/><ex:B/></ex:list>\n"
            "  </ex:Thing>\n");
    RecordingParser whole;
    ASSERT_TRUE(whole.Parse(document, kBase)) << whole.ErrorText();
    // Chunks of 1, 2, 3 and 7 bytes split tags, entity references and multi-byte characters in
    // many places. Each run must record the same statements in the same order.
    for (size_t chunk : {1u, 2u, 3u, 7u, 1023u}) {
        SCOPED_TRACE(chunk);
        RecordingParser pieces;
        ASSERT_TRUE(pieces.Parse(document, kBase, chunk)) << pieces.ErrorText();
        EXPECT_EQ(pieces.statements, whole.statements);
    }
}

TEST(RdfXmlParser, LongLiteralsHaveNoCap) {
    const std::string text(100000, 'x');
    EXPECT_EQ(LiteralOf(Doc("<rdf:Description rdf:about=\"http://s\"><ex:p>" + text +
                            "</ex:p></rdf:Description>")),
              text);
    // The same 100000 bytes are checked again inside an rdf:parseType="Literal" property.
    EXPECT_EQ(
        LiteralOf(Doc("<rdf:Description rdf:about=\"http://s\"><ex:p rdf:parseType=\"Literal\">" +
                      text + "</ex:p></rdf:Description>")),
        text);
}

// A long comment or attribute fed in network-sized pieces: the pieces held
// back while the token is unfinished all reach the parser, the last one too.
TEST(RdfXmlParser, LongTokensInSmallPiecesReadTheSame) {
    // 3 MiB plus 17 bytes, so neither chunk size divides the token and the last piece is partial.
    const std::string big(3 * 1024 * 1024 + 17, 'x');
    // The big token is a comment inside the root, an attribute value, element text, and a comment
    // before the root element.
    const std::string documents[] = {
        Doc("<!--" + big + "--><rdf:Description rdf:about=\"http://s\" ex:p=\"v\"/>"),
        Doc("<rdf:Description rdf:about=\"http://s\" ex:p=\"" + big + "\"/>"),
        Doc("<rdf:Description rdf:about=\"http://s\"><ex:p>" + big + "</ex:p></rdf:Description>"),
        "<!--" + big + "-->" + Doc("<rdf:Description rdf:about=\"http://s\" ex:p=\"v\"/>"),
    };
    for (const std::string& document : documents) {
        RecordingParser whole;
        ASSERT_TRUE(whole.Parse(document, kBase)) << whole.ErrorText();
        // The comment adds nothing and the property gives one triple, so each document reads as
        // exactly one statement.
        ASSERT_EQ(whole.statements.size(), 1u);
        for (size_t chunk : {16384u, 1000u}) {
            SCOPED_TRACE(chunk);
            RecordingParser pieces;
            ASSERT_TRUE(pieces.Parse(document, kBase, chunk)) << pieces.ErrorText();
            EXPECT_EQ(pieces.statements, whole.statements);
        }
    }
    // An unfinished token at the end is still reported, with its line.
    RecordingParser unfinished;
    EXPECT_FALSE(unfinished.Parse(kHead + "\n<!--" + big, kBase, 16384));
    EXPECT_EQ(unfinished.ErrorText(), "Parse error at line 2 unclosed token");
}

TEST(RdfXmlParser, FiftyMegabyteLiteralLoads) {
    std::string document =
        Doc("<rdf:Description rdf:about=\"http://s\"><ex:p>@</ex:p></rdf:Description>");
    const size_t at = document.find('@');
    // Swapping the one-byte marker for 50u << 20 bytes, that is 52428800, builds the document
    // without a second copy of its text.
    document.replace(at, 1, std::string(50u << 20, 'y'));
    RecordingParser parser;
    // The document is fed in 64 KiB pieces.
    ASSERT_TRUE(parser.Parse(document, kBase, 1 << 16)) << parser.ErrorText();
    ASSERT_EQ(parser.statements.size(), 1u);
    EXPECT_EQ(parser.statements[0].object.value.size(), 50u << 20);
}

TEST(RdfXmlParser, IdsAndBasesResolveAgainstTheBaseInScope) {
    const struct {
        const char* body;
        const char* base;
        const char* subject;
    } cases[] = {
        {"<rdf:Description rdf:ID=\"a\" ex:p=\"v\"/>", "http://example.org/dir/doc.rdf",
         "http://example.org/dir/doc.rdf#a"},
        {"<rdf:Description rdf:ID=\"a\" ex:p=\"v\"/>", "http://example.org/doc.rdf#frag",
         "http://example.org/doc.rdf#a"},
        {"<rdf:Description xml:base=\"http://other.org/x/y\" rdf:ID=\"a\" ex:p=\"v\"/>", "",
         "http://other.org/x/y#a"},
        {"<rdf:Description xml:base=\"../up/\" rdf:about=\"z\" ex:p=\"v\"/>",
         "http://example.org/dir/doc.rdf", "http://example.org/up/z"},
        {"<rdf:Description rdf:about=\"\" ex:p=\"v\"/>", "http://example.org/doc.rdf#f",
         "http://example.org/doc.rdf"},
        {"<rdf:Description rdf:about=\"a/./b/../c?q\" ex:p=\"v\"/>",
         "http://example.org/dir/doc.rdf", "http://example.org/dir/a/c?q"},
        {"<rdf:Description rdf:ID=\"a\" ex:p=\"v\"/>", "", "#a"},
    };
    // rdf:ID adds "#id" to the base with its fragment removed. xml:base replaces the base and may
    // be relative to the outer one. An empty rdf:about is the base without its fragment.
    // "a/./b/../c" loses its dot segments, becoming a/c. With no base at all, rdf:ID stays "#a".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        RecordingParser parser;
        ASSERT_TRUE(parser.Parse(Doc(c.body), c.base)) << parser.ErrorText();
        ASSERT_EQ(parser.statements.size(), 1u);
        EXPECT_EQ(parser.statements[0].subject, c.subject);
    }
}

TEST(RdfXmlParser, BlankNodesAreGenidCountersAndNodeIds) {
    RecordingParser parser;
    const std::string document =
        Doc("<ex:T/><rdf:Description "
            "rdf:nodeID=\"x\"><ex:p><rdf:Description/></ex:p></rdf:Description>");
    // The typed node ex:T is the first anonymous node, so it takes genid1. The Description inside
    // ex:p takes genid2. nodeID "x" is recorded as "_x".
    for (int run = 0; run < 2; ++run) {  // a new document starts counting again
        ASSERT_TRUE(parser.Parse(document, kBase)) << parser.ErrorText();
        ASSERT_EQ(parser.statements.size(), 2u);
        // The parser is reused, so the counter must restart for the second run to see genid1
        // again.
        EXPECT_EQ(parser.statements[0].subject, "genid1");
        EXPECT_EQ(parser.statements[0].predicate, kRdfType);
        EXPECT_EQ(parser.statements[1].subject, "_x");
        EXPECT_EQ(parser.statements[1].object.uri, "genid2");
    }
}

TEST(RdfXmlParser, WhitespaceBesideNodeElementsIsIgnored) {
    RecordingParser parser;
    ASSERT_TRUE(parser.Parse(Doc("\n  <rdf:Description rdf:about=\"http://s\">\n    <ex:p>\n      "
                                 "<rdf:Description rdf:about=\"http://o\"/>\n    </ex:p>\n  "
                                 "</rdf:Description>\n"),
                             kBase))
        << parser.ErrorText();
    // The indentation around the nested node element is not read as a literal, so only the
    // resource triple is recorded.
    ASSERT_EQ(parser.statements.size(), 1u);
    EXPECT_EQ(parser.statements[0].object, StringObj::Resource("http://o"));
}

TEST(RdfXmlParser, LanguageHoldsForItsElementOnly) {
    RecordingParser parser;
    ASSERT_TRUE(parser.Parse(
        Doc("<rdf:Description rdf:about=\"http://s\" xml:lang=\"de\">"
            "<ex:a xml:lang=\"fr\">x</ex:a><ex:b>y</ex:b></rdf:Description>"
            "<rdf:Description rdf:about=\"http://t\"><ex:c>z</ex:c></rdf:Description>"),
        kBase));
    // xml:lang passes into property elements unless they override it, and ends with its element.
    // The literal with no language gets xsd:string as its datatype.
    ASSERT_EQ(parser.statements.size(), 3u);
    EXPECT_EQ(parser.statements[0].object.lang, "fr");
    EXPECT_EQ(parser.statements[1].object.lang, "de");
    EXPECT_EQ(parser.statements[2].object.lang, "");
    EXPECT_EQ(parser.statements[2].object.datatype, kXsdString);
}

TEST(RdfXmlParser, NamespacesAreReported) {
    RecordingParser parser;
    ASSERT_TRUE(
        parser.Parse(Doc("<rdf:Description xmlns=\"http://d/\" rdf:about=\"http://s\"/>"), kBase));
    // Bindings are reported in the order the parser reports them, repeats included. The default
    // namespace comes back with an empty prefix.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"rdf", std::string(kRdfNs)}, {"ex", kEx}, {"rdf", std::string(kRdfNs)}, {"", "http://d/"}};
    EXPECT_EQ(parser.namespaces, expected);
}

// Files in the wild bind the RDF namespace to other prefixes; the names mean the same.
TEST(RdfXmlParser, AnyPrefixMayNameTheRdfNamespace) {
    const std::string expected =
        Doc("<rdf:Description rdf:about=\"http://s\"><ex:p rdf:resource=\"http://o\"/>"
            "<rdf:type rdf:resource=\"http://T\"/><ex:q rdf:parseType=\"Literal\"><b/></ex:q>"
            "</rdf:Description>");
    RecordingParser reference;
    ASSERT_TRUE(reference.Parse(expected, kBase)) << reference.ErrorText();
    for (const char* prefix : {"r", "RDF", "syntax"}) {
        SCOPED_TRACE(prefix);
        std::string document = expected;
        // Both the declaration and every "rdf:" name are rewritten. The graph must not change, so
        // syntax names are matched by namespace URI, not by prefix.
        for (const std::string from : {"xmlns:rdf=", "rdf:"}) {
            std::string to = from;
            to.replace(to.find("rdf"), 3, prefix);
            for (size_t at = 0; (at = document.find(from, at)) != std::string::npos;) {
                document.replace(at, from.size(), to);
                // Searching resumes after the inserted text, so the replacement itself is never
                // matched again.
                at += to.size();
            }
        }
        RecordingParser parser;
        ASSERT_TRUE(parser.Parse(document, kBase)) << parser.ErrorText();
        EXPECT_EQ(parser.ToGraph(), reference.ToGraph());
    }
    // Both prefixes at once, as files that add their own beside rdf: do.
    RecordingParser both;
    ASSERT_TRUE(
        both.Parse("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                   "xmlns:r=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                   "xmlns:ex=\"http://example.org/ns#\"><r:Description rdf:ID=\"x\">"
                   "<rdf:type r:resource=\"http://T\"/></r:Description></rdf:RDF>",
                   kBase))
        << both.ErrorText();
    ASSERT_EQ(both.statements.size(), 1u);
    // kBase has no fragment, so rdf:ID "x" resolves to kBase plus "#x", even though the element
    // and the attribute use different prefixes.
    EXPECT_EQ(both.statements[0].subject, kBase + "#x");
    EXPECT_EQ(both.statements[0].predicate, kRdfType);
    EXPECT_EQ(both.statements[0].object.uri, "http://T");
}

// Text between elements is outside the grammar, but real files hold it and
// other readers skip it: it is skipped and counted, and the triples are kept.
TEST(RdfXmlParser, StrayTextBetweenElementsIsSkipped) {
    const struct {
        const char* body;
        size_t stray;
    } cases[] = {
        {"stray<rdf:Description rdf:about=\"http://s\" ex:p=\"v\"/>", 1},
        {"<rdf:Description rdf:about=\"http://s\">\n  oops\n  <ex:p>v</ex:p>.</rdf:Description>",
         2},
        {"<rdf:Description rdf:about=\"http://s\"><ex:p rdf:resource=\"http://o\">text</ex:p>"
         "</rdf:Description>",
         1},
        {"<rdf:Description rdf:about=\"http://s\"><ex:p><rdf:Description "
         "rdf:about=\"http://o\"/>after</ex:p></rdf:Description>",
         1},
        {"<rdf:Description rdf:about=\"http://s\"><ex:p rdf:parseType=\"Collection\">x &amp; "
         "y<rdf:Description rdf:about=\"http://o\"/></ex:p></rdf:Description>",
         1},
        {"<rdf:Description rdf:about=\"http://s\" ex:p=\"v\"/>", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Each body is read at chunk sizes 0 and 1, so the skipped count must not depend on how
        // the text was split.
        for (size_t chunk : {0u, 1u}) {
            RecordingParser parser;
            ASSERT_TRUE(parser.Parse(Doc(c.body), kBase, chunk)) << parser.ErrorText();
            EXPECT_FALSE(parser.statements.empty());
            EXPECT_EQ(parser.statements.at(0).subject, "http://s");
            // The count is per run of text, not per character. In the second case the indented
            // "oops" and the "." count as two.
            EXPECT_EQ(parser.StrayTextCount(), c.stray);
        }
    }
}

// Single-byte encodings beyond Expat's own are read through iconv's tables;
// an encoding that can't be read is named in the message.
TEST(RdfXmlParser, SingleByteEncodingsAreRead) {
    const struct {
        const char* encoding;
        const char* bytes;  // the literal as the document's bytes
        const char* utf8;   // what the literal must read as
    } cases[] = {
        {"iso-8859-15", "\xA4 \xBD", "\xE2\x82\xAC \xC5\x93"},
        {"windows-1252", "\x80 \x93q\x94", "\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D"},
        {"WINDOWS-1252", "\x9C", "\xC5\x93"},
        {"cp1252", "\x85", "\xE2\x80\xA6"},
        {"iso-8859-2", "\xB1\xE6", "\xC4\x85\xC4\x87"},
        {"latin1", "caf\xE9", "caf\xC3\xA9"},
        {"ISO-8859-1", "caf\xE9", "caf\xC3\xA9"},
        {"koi8-r", "\xC1\xC2", "\xD0\xB0\xD0\xB1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        const std::string document = "<?xml version=\"1.0\" encoding=\"" + std::string(c.encoding) +
                                     "\"?>\n" +
                                     Doc("<rdf:Description rdf:about=\"http://s\"><ex:p>" +
                                         std::string(c.bytes) + "</ex:p></rdf:Description>");
        // Each encoding's bytes must read as the expected UTF-8, both whole and byte by byte.
        // Names are matched regardless of case, and aliases such as latin1 and cp1252 are
        // accepted.
        for (size_t chunk : {0u, 1u}) {
            RecordingParser parser;
            ASSERT_TRUE(parser.Parse(document, kBase, chunk)) << parser.ErrorText();
            ASSERT_EQ(parser.statements.size(), 1u);
            EXPECT_EQ(parser.statements[0].object.value, c.utf8);
        }
    }
    const struct {
        const char* encoding;
        const char* error;
    } refused[] = {
        {"x-no-such-encoding",
         "Parse error at line 1 unknown encoding 'x-no-such-encoding' (not known)"},
        {"EUC-JP", "Parse error at line 1 unknown encoding 'EUC-JP' (not a single-byte encoding)"},
        {"IBM037",
         "Parse error at line 1 unknown encoding 'IBM037' (does not keep ASCII at its bytes)"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.encoding);
        RecordingParser parser;
        EXPECT_FALSE(parser.Parse(
            "<?xml version=\"1.0\" encoding=\"" + std::string(c.encoding) + "\"?>\n" + Doc(""),
            kBase));
        EXPECT_EQ(parser.ErrorText(), c.error);
    }
}

// Errors: one message, with the line where the document went wrong.
TEST(RdfXmlParser, ErrorTextsNameTheLine) {
    const struct {
        std::string document;
        std::string error;
    } cases[] = {
        {kHead + "\n<rdf:Description>\n<zz:p>x</zz:p>",
         "Semantic error at line 3 prefix 'zz' not declared"},
        {"<r:RDF xmlns:r=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
         "<r:Description r:aboutEach=\"#bag\"/></r:RDF>",
         "Semantic error at line 2 rdf:aboutEach is not taken in account"},
        {Doc("\n<rdf:Description rdf:aboutEach=\"#bag\" ex:p=\"v\"/>"),
         "Semantic error at line 2 rdf:aboutEach is not taken in account"},
        {Doc("\n\n<rdf:Description xml:base=\"http://bad base/\" ex:p=\"v\"/>"),
         "Semantic error at line 3 RFC 2396 error for base"},
        {Doc("<rdf:Description>\n<ex:p rdf:parseType=\"Resource\" "
             "rdf:resource=\"http://x\"/></rdf:Description>"),
         "Semantic error at line 2 unexpected rdf:parseType"},
        {Doc("<rdf:Description rdf:nodeID=\"1x\" ex:p=\"v\"/>"),
         "Semantic error at line 1 blank node bad named"},
        {Doc("\n<rdf:Description rdf:about=\"http://a\" rdf:nodeID=\"b\" ex:p=\"v\"/>"),
         "Semantic error at line 2 no rdf:about for this node"},
        {Doc("<rdf:Description rdf:ID=\"a\"/>\n<rdf:Description rdf:ID=\"a\"/>"),
         "Semantic error at line 2 rdf:ID 'a' used twice"},
        {kHead + "\n<rdf:Description rdf:about=\"http://s\">\n<ex:p>text",
         "Parse error at line 3 no element found"},
        {"this is not XML", "Parse error at line 1 syntax error"},
        {"<html><body><h1>404 Not Found</h1></body></html>",
         "Semantic error at line 1 prefix '' not declared"},
        {"", "Parse error at line 1 no element found"},
    };
    // XML-level faults start with "Parse error" and RDF rule breaks with "Semantic error",
    // followed by "at line N" and a short reason.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        RecordingParser parser;
        EXPECT_FALSE(parser.Parse(c.document, kBase));
        EXPECT_EQ(parser.ErrorText(), c.error);
        // Once in error, the document stays in error with the same text.
        EXPECT_FALSE(parser.Feed("<x/>", 4, true));
        EXPECT_EQ(parser.ErrorText(), c.error);
    }
}

TEST(RdfXmlParser, LiteralTypeIsRefusedByTheModel) {
    CDOMRDFgraph graph;
    GraphParser parser(graph);
    EXPECT_FALSE(parser.Parse(Doc("<rdf:Description rdf:about=\"http://s\">\n<ex:p>kept</ex:p>\n"
                                  "<rdf:type>Person</rdf:type></rdf:Description>"),
                              kBase));
    EXPECT_EQ(parser.ErrorText(), "Semantic error at line 3 rdf:type is not a resource");
    // What was read before the error stays.
    ASSERT_NE(graph.FindItem("http://s"), graph.items.end());
    EXPECT_EQ(graph.FindItem("http://s")->second.properties.size(), 1u);
}

// Every rdf:type value of a subject is kept, once each, in the order first
// read; `type` holds the last one read.
TEST(RdfXmlParser, EveryTypeOfASubjectIsKept) {
    const std::string owl = "http://www.w3.org/2002/07/owl#";
    const struct {
        const char* name;
        std::string body;
        std::vector<std::string> types;
        std::string last;
    } cases[] = {
        {"two rdf:type properties",
         "<rdf:Description rdf:about=\"http://s\"><rdf:type rdf:resource=\"" + kEx +
             "A\"/><rdf:type rdf:resource=\"" + kEx + "B\"/></rdf:Description>",
         {kEx + "A", kEx + "B"},
         kEx + "B"},
        {"the same type twice",
         "<rdf:Description rdf:about=\"http://s\"><rdf:type rdf:resource=\"" + kEx +
             "A\"/><rdf:type rdf:resource=\"" + kEx + "A\"/></rdf:Description>",
         {kEx + "A"},
         kEx + "A"},
        {"a typed node element and an rdf:type property",
         "<ex:A rdf:about=\"http://s\"><rdf:type rdf:resource=\"" + kEx + "B\"/></ex:A>",
         {kEx + "A", kEx + "B"},
         kEx + "B"},
        {"an OWL property declared twice over",
         "<owl:ObjectProperty xmlns:owl=\"" + owl +
             "\" rdf:about=\"http://s\"><rdf:type rdf:resource=\"" + owl +
             "TransitiveProperty\"/></owl:ObjectProperty>",
         {owl + "ObjectProperty", owl + "TransitiveProperty"},
         owl + "TransitiveProperty"},
        {"a type met again after another",
         "<ex:A rdf:about=\"http://s\"/><ex:B rdf:about=\"http://s\"/>"
         "<ex:A rdf:about=\"http://s\"/>",
         {kEx + "A", kEx + "B"},
         kEx + "A"},
    };
    // Each case checks three things. types is in first-read order without repeats, and type is the
    // last one read. No rdf:type lands in properties, and there is exactly one triple per distinct
    // type.
    for (const auto& c : cases) {
        CDOMRDFgraph graph;
        GraphParser parser(graph);
        ASSERT_TRUE(parser.Parse(Doc(c.body), kBase)) << c.name << ": " << parser.ErrorText();
        const CDOMRDFitem& item = graph.items.at("http://s");
        EXPECT_EQ(std::vector<std::string>(item.types.begin(), item.types.end()), c.types)
            << c.name;
        EXPECT_EQ(item.type, c.last) << c.name;
        EXPECT_TRUE(item.properties.empty()) << c.name;
        EXPECT_EQ(graph.TripleCount(), c.types.size()) << c.name;
    }
}

TEST(RdfXmlParser, EntityBombsAndExternalEntitiesAreRefused) {
    std::string bomb =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE rdf:RDF [\n<!ENTITY a0 \"xxxxxxxxxxxxxxxx\">\n";
    // a0 is 16 characters, and each later entity repeats the previous one ten times, so &a11;
    // would expand to 16 × 10^11 characters.
    for (int i = 1; i < 12; ++i)
        bomb += "<!ENTITY a" + std::to_string(i) + " \"" + [&] {
            std::string s;
            for (int k = 0; k < 10; ++k)
                s += "&a" + std::to_string(i - 1) + ";";
            return s;
        }() + "\">\n";
    bomb += "]>\n" +
            Doc("<rdf:Description rdf:about=\"http://s\"><ex:p>&a11;</ex:p></rdf:Description>");
    RecordingParser parser;
    EXPECT_FALSE(parser.Parse(bomb, kBase));
    // Only the start of the message is checked, since the reason text is the XML reader's.
    EXPECT_TRUE(parser.ErrorText().starts_with("Parse error at line ")) << parser.ErrorText();

    const std::string external =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE rdf:RDF [<!ENTITY ext SYSTEM "
        "\"file:///etc/passwd\">]>\n" +
        Doc("<rdf:Description rdf:about=\"http://s\"><ex:p>&ext;</ex:p></rdf:Description>");
    EXPECT_FALSE(parser.Parse(external, kBase));
    EXPECT_TRUE(parser.ErrorText().starts_with("Parse error at line 3")) << parser.ErrorText();

    // Internal entities within reason still work.
    const std::string internal = "<!DOCTYPE rdf:RDF [<!ENTITY ex \"http://example.org/ns#\">]>\n" +
                                 Doc("<rdf:Description rdf:about=\"&ex;s\" ex:p=\"v\"/>");
    // Parse starts a new document, so the two earlier errors do not carry over into this one.
    ASSERT_TRUE(parser.Parse(internal, kBase)) << parser.ErrorText();
    EXPECT_EQ(parser.statements.at(0).subject, kEx + "s");
}

TEST(RdfXmlParser, DeepNestingIsReadWithoutRecursion) {
    // 50000 Description/ex:p pairs make 100000 open elements, deep enough that reading must not
    // take a call frame per element.
    const int levels = 100000;  // node and property elements alternate
    std::string document = kHead;
    for (int i = 0; i < levels / 2; ++i)
        document += "<rdf:Description><ex:p>";
    document += "end";
    for (int i = 0; i < levels / 2; ++i)
        document += "</ex:p></rdf:Description>";
    document += kTail;
    RecordingParser parser;
    ASSERT_TRUE(parser.Parse(document, kBase, 4096)) << parser.ErrorText();
    // Each ex:p gives one statement. The first 49999 link to the next blank node and the innermost
    // holds "end", so 50000 in all.
    EXPECT_EQ(parser.statements.size(), static_cast<size_t>(levels / 2));

    // The same depth of property elements inside property elements is refused, once.
    std::string wrong = kHead + "<rdf:Description>";
    // ex:p directly inside ex:p breaks the node/property alternation, so this document must be
    // refused with one message.
    for (int i = 0; i < levels; ++i)
        wrong += "<ex:p>";
    RecordingParser refusing;
    EXPECT_FALSE(refusing.Parse(wrong, kBase));
    EXPECT_FALSE(refusing.ErrorText().empty());
}

TEST(RdfXmlParser, XmlLiteralsAreCanonical) {
    const struct {
        const char* xml;
        const char* value;
    } cases[] = {
        {"<br/>", "<br></br>"},
        {"<a:b xmlns:a=\"http://a/\" z=\"1\" a:y=\"2\" x=\"&quot;\">t &gt; s</a:b>",
         "<a:b xmlns:a=\"http://a/\" x=\"&quot;\" z=\"1\" a:y=\"2\">t &gt; s</a:b>"},
        {"<ex:q>in</ex:q>", "<ex:q xmlns:ex=\"http://example.org/ns#\">in</ex:q>"},
        {"text <!--note--> more", "text <!--note--> more"},
    };
    // The literal is canonical. An empty element gets an end tag, and namespace declarations come
    // before attributes. Unqualified attributes are sorted before qualified ones (x, z, then a:y).
    // A namespace the element uses from an outer scope is declared on it, and comments are kept.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(LiteralOf(Doc(
                      "<rdf:Description rdf:about=\"http://s\"><ex:p rdf:parseType=\"Literal\">" +
                      std::string(c.xml) + "</ex:p></rdf:Description>")),
                  c.value);
    }
}

}  // namespace
}  // namespace rdf::test
