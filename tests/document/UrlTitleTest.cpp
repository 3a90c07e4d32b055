/*
 * TitleFor derives a title from a URL. When no graph name or file name can be used, it makes a
 * generic "queryN" or "graphN" name and advances a counter the caller owns. TabTitleFor cuts a
 * title down to its last segment, DisplayNameFor shows the decoded query of a store request, and
 * DecodedExtraPart decodes the part after the path.
 */
#include <gtest/gtest.h>

#include "document/UrlTitle.h"

namespace document {
namespace {

TEST(UrlTitle, TitlesAndCounter) {
    // One run: the counter is shared by graph and query titles; graph names do not use it.
    struct Case {
        const char* url;
        const char* title;
        int counterAfter;
    };
    const Case cases[] = {
        {"http://h/store?graph=http://g/one", "http://g/one", 0},
        {"http://h/store?graph=urn%3Aa%20b", "urn:a b", 0},
        {"http://h/store?query=CONSTRUCT%7B%7D&default-graph-uri=x", "query0", 1},
        {"http://h/store?query=x", "query1", 2},
        {"http://h/data.rdf", "graph2", 3},
        {"http://h/data?format=rdf", "graph3", 4},
        // A local file is named by its file name.
        {"file:///tmp/a.rdf#frag", "a.rdf", 4},
        {"file:///home/u/my%20data.ttl.gz", "my data.ttl.gz", 4},
        {"file:///", "graph4", 5},
        // A graph of a SPARQL endpoint is named too; any other request is not.
        {"http://h/sparql?query=CONSTRUCT%20%7b%20%3fs%20%3fp%20%3fo%20%7d%20WHERE%20%7b%20GRAPH"
         "%20%3chttp://g/two%3e%20%7b%20%3fs%20%3fp%20%3fo%20%7d%20%7d",
         "http://g/two", 5},
        {"http://h/sparql?query=CONSTRUCT%20%7b%20%3fs%20%3fp%20%3fo%20%7d%20WHERE%20%7b%20GRAPH"
         "%20%3chttp://g/two%3e%20%7b%20%3fs%20%3fp%20%3fo%20.%20%3fs%20a%20%3fc%20%7d%20%7d",
         "query5", 6},
    };
    int counter = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(TitleFor(c.url, counter), c.title) << c.url;
        EXPECT_EQ(counter, c.counterAfter) << c.url;
    }
}

// A trailing slash is ignored and '#' also splits segments; an empty fragment falls back to the
// segment before it. A bare host gives the host, and titles without a path come back unchanged.
TEST(UrlTitle, TabTitlesShowTheLastPathSegment) {
    const struct {
        const char* title;
        const char* tab;
    } cases[] = {
        {"http://example.org/shop/catalogue", "catalogue"},
        {"http://example.org/shop/catalogue/", "catalogue"},
        {"http://example.org/vocab#", "vocab"},
        {"http://example.org/vocab#terms", "terms"},
        {"https://example.org", "example.org"},
        {"http://", "http://"},
        {"urn:a b", "urn:a b"},
        {"query3", "query3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TabTitleFor(c.title), c.tab) << c.title;
}

TEST(UrlTitle, DisplayNames) {
    struct Case {
        const char* url;
        const char* displayName;
    };
    const Case cases[] = {
        {"http://h/store?graph=urn%3Ag", "urn:g"},
        {"http://h/store?query=CONSTRUCT%20%7B%3Fs%20%3Fp%20%3Fo%7D&default-graph-uri=urn%3Ag",
         "CONSTRUCT {?s ?p ?o}&default-graph-uri=urn:g"},
        {"http://h/data.rdf", "http://h/data.rdf"},
        {"http://h/data?x=1", "http://h/data?x=1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayNameFor(c.url), c.displayName) << c.url;
}

// A cut-off escape ("%2") and a non-hex one ("%zz") are kept as they are, while a valid "%41"
// after them is still decoded. A URL with no part after the path gives an empty string.
TEST(UrlTitle, BrokenEscapesStayAsTheyAre) {
    EXPECT_EQ(DecodedExtraPart("http://h/?graph=a%2"), "?graph=a%2");
    EXPECT_EQ(DecodedExtraPart("http://h/?graph=a%zz%41"), "?graph=a%zzA");
    EXPECT_EQ(DecodedExtraPart("http://h/path"), "");
}

}  // namespace
}  // namespace document
