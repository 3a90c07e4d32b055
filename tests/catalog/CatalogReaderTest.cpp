// Reading catalog text: the errors with their lines, and what each element gives.
#include <gtest/gtest.h>

#include "CatalogTestSupport.h"
#include "catalog/CatalogReader.h"
#include "rdf/PrefixTable.h"

namespace catalog {
namespace {

using testing::NewFile;
using testing::OldFile;
using Failure = CCatalogReader::Failure;

// One failing text with the failure kind, message and line the reader must report; `what` names
// the case in failure output.
struct ErrorCase {
    const char* what;
    std::string text;
    Failure failure;
    int line;
    std::string message;
};

TEST(CatalogReader, Errors) {
    const std::string root = "<?xml version=\"1.0\"?>\n<tarnClient>\n";
    const ErrorCase cases[] = {
        {"root is not tarnClient", "<?xml version=\"1.0\"?>\n\n<catalog>\n</catalog>\n",
         Failure::Definition, 3, "unexpected tag 'catalog', waiting 'tarnClient'"},
        {"unknown element at depth 2",
         root + "<nspace prefix=\"a\" uri=\"http://a.org/\"/>\n<graph/>\n</tarnClient>",
         Failure::Definition, 4, "unexpected tag 'graph'"},
        {"request without name", root + "<request category=\"c\">\n</request>\n</tarnClient>",
         Failure::Definition, 3, "no name specified"},
        {"sparql with an empty name", root + "\n<sparql name=\"\"></sparql>\n</tarnClient>",
         Failure::Definition, 4, "no name specified"},
        {"from inside sparql",
         root + "<sparql name=\"q\">\n  <from uri=\"http://g/\"/>\n</sparql>\n</tarnClient>",
         Failure::Definition, 4, "bad xml tag: from "},
        {"from without uri",
         root + "<request name=\"q\">\n<from graph=\"g\"/>\n</request>\n</tarnClient>",
         Failure::Definition, 4, "bad syntax for 'from' tag"},
        {"unknown element in an entry",
         root + "<request name=\"q\"><graph/></request>\n</tarnClient>", Failure::Definition, 3,
         "bad xml tag: graph "},
        {"form with another attribute",
         root + "<sparql name=\"q\">\n<form var=\"x\" type=\"t\"/></sparql></tarnClient>",
         Failure::Definition, 4, "unknown attribute 'type'"},
        {"form without var",
         root + "<sparql name=\"q\">\n<form label=\"l\"/></sparql></tarnClient>",
         Failure::Definition, 4, "syntax error (null variable)"},
        {"form with an empty var",
         root + "<sparql name=\"q\"><form var=\"\"/></sparql></tarnClient>", Failure::Definition, 3,
         "syntax error (null variable)"},
        {"nspace with another attribute",
         root + "<nspace prefix=\"a\" uri=\"http://a.org/\" x=\"1\"/>\n</tarnClient>",
         Failure::Definition, 3, "syntax error for tag: <nspace>"},
        {"nspace with an empty uri", root + "<nspace prefix=\"a\" uri=\"\"/>\n</tarnClient>",
         Failure::Definition, 3, "bad URI '' for prefix 'a'"},
        {"nspace with a uri that is no URL",
         root + "<nspace prefix=\"a\" uri=\"urn:x:y\"/>\n</tarnClient>", Failure::Definition, 3,
         "bad URI 'urn:x:y' for prefix 'a'"},
        {"nspace with a blank in its uri",
         root + "<nspace prefix=\"a\" uri=\"http://a b/\"/>\n</tarnClient>", Failure::Definition, 3,
         "bad URI 'http://a b/' for prefix 'a'"},
        {"standard prefix given to another uri",
         root + "<nspace prefix=\"rdf\" uri=\"http://other.org/\"/>\n</tarnClient>",
         Failure::Definition, 3,
         "prefix rdf already declared with:\nhttp://www.w3.org/1999/02/22-rdf-syntax-ns#"},
        {"prefix given twice in one file",
         root + "<nspace prefix=\"p\" uri=\"http://one.org/\"/>\n"
                "<nspace prefix=\"p\" uri=\"http://two.org/\"/>\n</tarnClient>",
         Failure::Definition, 4, "prefix p already declared with:\nhttp://one.org/"},
        {"unknown element in a style",
         root + "<style name=\"s\">\n<nodes/>\n</style>\n</tarnClient>", Failure::Definition, 4,
         "unknown tag 'nodes'"},
        {"unknown element in a node style",
         root + "<style name=\"s\"><resources>\n<shape/></resources></style></tarnClient>",
         Failure::Definition, 4, "bad style format"},
        {"label whose first attribute is not show",
         root + "<style name=\"s\"><literals>\n\n<label visible=\"1\" show=\"true\"/>"
                "</literals></style></tarnClient>",
         Failure::Definition, 5, "bad style format"},
        {"label without attributes",
         root + "<style><resources><label/></resources></style></tarnClient>", Failure::Definition,
         3, "bad style format"},
        {"element too deep in a style",
         root + "<style><resources><font>\n<b/></font></resources></style></tarnClient>",
         Failure::Definition, 4, "bad style format"},
        {"element inside nspace goes to the style rules",
         root + "<nspace prefix=\"a\" uri=\"http://a.org/\"><x/></nspace></tarnClient>",
         Failure::Definition, 3, "unknown tag 'x'"},
        {"unclosed element", root + "<sparql name=\"q\">\n", Failure::Syntax, 4,
         "no element found"},
        {"mismatched end tag", root + "<sparql name=\"q\">\n</request>\n</tarnClient>",
         Failure::Syntax, 4, "mismatched tag"},
        {"empty file", "", Failure::Syntax, 1, "no element found"},
        {"unescaped ampersand in a value", root + "<sparql name=\"a & b\"/>\n</tarnClient>",
         Failure::Syntax, 3, "not well-formed (invalid token)"},
    };
    for (const ErrorCase& c : cases) {
        CatalogContent content;
        // Each case starts with the standard prefixes, which the case redeclaring rdf needs for
        // its message.
        rdf::AddStandardPrefixes(content.g_globalPrefixes);
        Failure failure = Failure::None;
        std::string message;
        int line = 0;
        // The out-parameters start as None, empty and 0, so each check sees what the failing read
        // set.
        EXPECT_FALSE(ReadCatalogText(c.text, content, &failure, &message, &line)) << c.what;
        EXPECT_EQ(failure, c.failure) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
        EXPECT_EQ(line, c.line) << c.what;
    }
}

// The DOCTYPE declares an external entity; its reference inside the query expands to nothing, so
// the text reads "xy" and the file named is never read.
TEST(CatalogReader, ExternalEntitiesAreNotLoaded) {
    CatalogContent content;
    ASSERT_TRUE(
        ReadCatalogText("<?xml version=\"1.0\"?>\n<!DOCTYPE tarnClient [\n"
                        "<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n"
                        "<tarnClient><sparql name=\"q\">x&e;y</sparql></tarnClient>",
                        content));
    ASSERT_EQ(content.g_catalogRequests.size(), 1u);
    EXPECT_EQ(content.g_catalogRequests[0]->sparql, "xy");
}

// Feeds the text in 4096-byte blocks, so the bad element lies far past the first block and the
// reported line must be counted across blocks.
TEST(CatalogReader, ErrorInABlockAfterTheFirst) {
    // 5003 is the two lines that OldFile puts before its argument, plus the 5000 blank lines, plus
    // one for <bad/>.
    std::string text = OldFile(std::string(5000, '\n') + "<bad/>\n");
    CatalogContent content;
    CCatalogReader reader(content);
    bool ok = true;
    // Feeding stops at the first false, so a reader that has failed gets no more blocks here.
    for (size_t at = 0; ok && at < text.size(); at += 4096)
        ok = reader.Parse(text.substr(at, 4096), false);
    // An empty block with true marks the end of the input.
    if (ok)
        ok = reader.Parse({}, true);
    EXPECT_FALSE(ok);
    EXPECT_EQ(reader.ErrorText(), "unexpected tag 'bad'");
    EXPECT_EQ(reader.ErrorLine(), 5003);
    // Once failed, Parse keeps returning false, even for a final block.
    EXPECT_FALSE(reader.Parse("more", true));  // stays stopped
}

// A comment of megabytes arrives in many blocks; the entry after it is read
// once the rest comes, the end included.
TEST(CatalogReader, ALongCommentHeldOverManyBlocks) {
    // 10 << 20 is 10 MiB of 'c' inside one comment, fed in 64 KiB blocks: just over 160 of them.
    const std::string text =
        OldFile("<!--" + std::string(10 << 20, 'c') + "-->\n<request name=\"after\"/>\n");
    CatalogContent content;
    CCatalogReader reader(content);
    bool ok = true;
    for (size_t at = 0; ok && at < text.size(); at += 64 * 1024)
        ok = reader.Parse(std::string_view(text).substr(at, 64 * 1024), false);
    // The entry after the comment is read only after every block and the final call have gone
    // through.
    ASSERT_TRUE(ok && reader.Parse({}, true)) << reader.ErrorText();
    ASSERT_EQ(content.g_catalogRequests.size(), 1u);
    EXPECT_EQ(content.g_catalogRequests[0]->name, "after");
}

// Reads one sparql entry, one full request and a bare request; attributes the reader does not use,
// such as extra and other, give no error.
TEST(CatalogReader, Entries) {
    CatalogContent content;
    std::string message;
    ASSERT_TRUE(ReadCatalogText(OldFile("<sparql name=\"full\" extra=\"ignored\">\n"
                                        "<form var=\"x\"/>\n"
                                        "<form var=\"y\" label=\"first\"/>\n"
                                        "<form var=\"y\" label=\"Y\" datatype=\"xsd:integer\"/>\n"
                                        "<![CDATA[\nCONSTRUCT {$x ?p ?o} WHERE {$x ?p ?o}\n]]>\n"
                                        "</sparql>\n"
                                        "<request name=\"req\" category=\"Cat\" other=\"1\">\n"
                                        "<from uri=\"http://g/2\"/>\n<from uri=\"http://g/1\"/>\n"
                                        "<from uri=\"http://g/2\"/>\n<from uri=\"\" />\n"
                                        "<comment>a comment</comment>\n"
                                        "<![CDATA[\nCONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o}\n]]>\n"
                                        "</request>\n<request name=\"bare\"/>\n"),
                                content, nullptr, &message))
        << message;
    ASSERT_EQ(content.g_catalogRequests.size(), 3u);
    const CSparqlStruct& full = *content.g_catalogRequests[0];
    // A sparql element gives a CFullSparqlStruct with kind kFullSparqlKind, while a request
    // element gives a CSparqlRequest.
    EXPECT_EQ(full.kind, kFullSparqlKind);
    EXPECT_NE(dynamic_cast<const CFullSparqlStruct*>(&full), nullptr);
    EXPECT_EQ(full.name, "full");
    // The newlines just inside the CDATA section are gone, since lines of the older files are
    // trimmed and empty ones dropped.
    EXPECT_EQ(full.sparql, "CONSTRUCT {$x ?p ?o} WHERE {$x ?p ?o}");
    EXPECT_EQ(full.comment, "");
    // The later form for y replaces the earlier one, so y has label "Y" and the datatype; x, given
    // neither, gets two empty strings.
    const sparql::FormVariables expectedForm = {{"x", {"", ""}}, {"y", {"Y", "xsd:integer"}}};
    EXPECT_EQ(full.formVars, expectedForm);

    const auto* request = dynamic_cast<const CSparqlRequest*>(content.g_catalogRequests[1].get());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->kind, kRequestKind);
    EXPECT_EQ(request->category, "Cat");
    EXPECT_EQ(request->comment, "a comment");
    EXPECT_EQ(request->fromGraphs, (std::set<std::string>{"", "http://g/1", "http://g/2"}));
    // A self-closed request is an entry with only its name.
    EXPECT_EQ(content.g_catalogRequests[2]->name, "bare");
}

TEST(CatalogReader, Namespaces) {
    CatalogContent content;
    rdf::AddStandardPrefixes(content.g_globalPrefixes);
    content.g_globalPrefixes["http://old.org/"] = "ex";
    // rdf redeclared with its own URI, an empty prefix for a file URL, and an ftp URL with an
    // escaped & and a %20 are all accepted.
    ASSERT_TRUE(ReadCatalogText(
        OldFile("<nspace prefix=\"rdf\" uri=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/>\n"
                "<nspace prefix=\"\" uri=\"file:///home/me/x#\"/>\n"
                "<nspace prefix=\"new\" uri=\"http://old.org/\"/>\n"
                "<nspace prefix=\"f\" uri=\"ftp://f.org/?a=b&amp;c=%20\"/>\n"),
        content));
    EXPECT_EQ(content.g_globalPrefixes.at("http://old.org/"), "new");  // the URI's prefix replaced
    EXPECT_EQ(content.g_globalPrefixes.at("file:///home/me/x#"), "");
    EXPECT_EQ(content.g_globalPrefixes.size(), 5u + 3u);
    // A second default namespace is refused like any prefix given twice.
    std::string message;
    EXPECT_FALSE(
        ReadCatalogText(OldFile("<nspace uri=\"http://d.org/\"/>\n"), content, nullptr, &message));
    // An absent prefix attribute is the empty prefix, so the message has two blanks between
    // "prefix" and "already".
    EXPECT_EQ(message, "prefix  already declared with:\nfile:///home/me/x#");
}

// The older files: every line loses its blanks at both ends, empty lines go.
TEST(CatalogReader, OlderFilesTrimLines) {
    CatalogContent content;
    ASSERT_TRUE(ReadCatalogText(
        OldFile("<sparql name=\"q\">\n"
                "<comment>\n  first &amp; second\n\n   third  \n</comment>\n"
                "<![CDATA[\n  CONSTRUCT {\n      \n\t?s ?p ?o  \n  } WHERE {?s ?p ?o}\n]]>\n"
                "</sparql>\n"),
        content));
    ASSERT_EQ(content.g_catalogRequests.size(), 1u);
    // The comment lines "  first &amp; second", "" and "   third  " become "first &
    // second\nthird", and the &amp; is decoded.
    EXPECT_EQ(content.g_catalogRequests[0]->comment, "first & second\nthird");
    // Inside CDATA only spaces are trimmed: the tab before ?s stays, while the line of six spaces
    // counts as empty and goes.
    EXPECT_EQ(content.g_catalogRequests[0]->sparql, "CONSTRUCT {\n\t?s ?p ?o\n} WHERE {?s ?p ?o}");
}

// Text written straight inside sparql, outside CDATA, becomes the query, with &lt; and &gt;
// decoded.
TEST(CatalogReader, OlderFilesTextOutsideCdata) {
    CatalogContent content;
    ASSERT_TRUE(ReadCatalogText(
        OldFile("<sparql name=\"q\">\n   CONSTRUCT &lt;x&gt;<comment>c</comment>WHERE\n"
                "<comment><b><![CDATA[ignored]]></b>after</comment>\n"
                "</sparql>\n"),
        content));
    // A child element ends a line; text of deeper elements is not read.
    ASSERT_EQ(content.g_catalogRequests.size(), 1u);
    // Leading blanks go, the child comment element ends the first line, and WHERE starts the
    // second.
    EXPECT_EQ(content.g_catalogRequests[0]->sparql, "CONSTRUCT <x>\nWHERE");
    // The comment stays "c": nothing from the second comment element, neither the CDATA inside <b>
    // nor the "after" that follows it, reaches it.
    EXPECT_EQ(content.g_catalogRequests[0]->comment, "c");
}

// Text wrapped by NewFile keeps its blanks, tabs and empty lines.
TEST(CatalogReader, ExactFilesKeepTexts) {
    CatalogContent content;
    std::string message;
    ASSERT_TRUE(ReadCatalogText(
        NewFile("<sparql name=\"q\">\n"
                "<comment>  plain  \n\n  kept\t</comment>\n"
                "<![CDATA[\n\n  CONSTRUCT {\r\n\t?s ?p ?o  \n\n} WHERE {?s ?p "
                "?o]]]]><![CDATA[>}\n\n]]>\n"
                "</sparql>\n"
                "<request name=\"r\">\n<comment>\n<![CDATA[\n  a < b\n]]>\n</comment>\n</request>\n"
                "<request name=\"hand\">\n  CONSTRUCT\n   WHERE  \n</request>\n"),
        content, nullptr, &message))
        << message;
    ASSERT_EQ(content.g_catalogRequests.size(), 3u);
    EXPECT_EQ(content.g_catalogRequests[0]->comment, "  plain  \n\n  kept\t");
    // Only the newline right after the CDATA start and the one right before its end are dropped;
    // \r\n becomes \n, and two adjacent CDATA sections join, which is how "]]>" ends up in the
    // query.
    EXPECT_EQ(content.g_catalogRequests[0]->sparql,
              "\n  CONSTRUCT {\n\t?s ?p ?o  \n\n} WHERE {?s ?p ?o]]>}\n");
    // A comment in CDATA loses only its first and last newline, and its < needs no escape there.
    EXPECT_EQ(content.g_catalogRequests[1]->comment, "  a < b");
    // A request with no query text has an empty sparql.
    EXPECT_EQ(content.g_catalogRequests[1]->sparql, "");
    // Text written by hand outside a CDATA section is trimmed as before.
    EXPECT_EQ(content.g_catalogRequests[2]->sparql, "CONSTRUCT\nWHERE");
}

// The read fails at <bad/> inside b before b is added, yet a, read earlier, is still in the
// content passed in.
TEST(CatalogReader, EntriesBeforeAnErrorStayInTheContentRead) {
    CatalogContent content;
    EXPECT_FALSE(ReadCatalogText(
        OldFile("<sparql name=\"a\"/>\n<sparql name=\"b\"><bad/></sparql>\n"), content));
    ASSERT_EQ(content.g_catalogRequests.size(), 1u);  // the catalog keeps none of it: see Catalog
    EXPECT_EQ(content.g_catalogRequests[0]->name, "a");
}

}  // namespace
}  // namespace catalog
