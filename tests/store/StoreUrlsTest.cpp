#include "store/StoreUrls.h"

#include <gtest/gtest.h>

namespace store {
namespace {

TEST(EscapeUrlText, KeepsUnreservedBytesAndEscapesTheRest) {
    const struct {
        std::string text;
        std::string escaped;
    } cases[] = {
        {"", ""},
        {"AZaz09!'()*-./:_~", "AZaz09!'()*-./:_~"},
        // A '%' is escaped like any other byte, so escapes already in the
        // text (an IRI with "%20", a regex with "50%") reach the store as written.
        {"100%", "100%25"},
        {"<http://x/a%20b>", "%3chttp://x/a%2520b%3e"},
        {"{ ?s ?p ?o }", "%7b%20%3fs%20%3fp%20%3fo%20%7d"},
        {"a\nb", "a%0ab"},
        {"\"#$&+,;<=>?@[\\]^`{|}", "%22%23%24%26%2b%2c%3b%3c%3d%3e%3f%40%5b%5c%5d%5e%60%7b%7c%7d"},
        {std::string("a\0b", 3), "a%00b"},
        {"\x7f", "%7f"},
        {"caf\xc3\xa9", "caf%c3%a9"},
        {"http://ex.org/g#1", "http://ex.org/g%231"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EscapeUrlText(c.text), c.escaped);
    }
}

TEST(EscapeUrlText, EscapesLongTextWhole) {
    std::string text(100000, ' ');
    std::string escaped = EscapeUrlText(text);
    ASSERT_EQ(escaped.size(), 300000u);
    EXPECT_EQ(escaped.substr(299997), "%20");
}

TEST(StoreUrls, FormsAppendedToTheStoreUrl) {
    const std::string store = "http://h:8080/store";
    EXPECT_EQ(GraphListUrl(store), "http://h:8080/store?graphs&format=rdf");
    EXPECT_EQ(RuleListUrl(store), "http://h:8080/store?rules&format=rdf");
    EXPECT_EQ(GraphUrl(store, "http://ex.org/people"),
              "http://h:8080/store?graph=http://ex.org/people");
    EXPECT_EQ(RuleUrl(store, "owl rules"), "http://h:8080/store?rule=owl%20rules");
}

TEST(StoreUrls, NamesCannotAddParameters) {
    // A name holding & or # stays one parameter value.
    EXPECT_EQ(GraphUrl("http://h/s", "g&rule=x#y"), "http://h/s?graph=g%26rule%3dx%23y");
    EXPECT_EQ(RuleUrl("http://h/s", "r&graphs"), "http://h/s?rule=r%26graphs");
}

TEST(StoreUrls, QueryWithGraphsInByteOrder) {
    std::string url = QueryUrl("http://h/s", "CONSTRUCT { ?s ?p ?o }\nWHERE { ?s ?p ?o }",
                               {"http://b/g", "http://a/g&x", "http://b/g", "http://B/g"});
    EXPECT_EQ(url,
              "http://h/s?query=CONSTRUCT%20%7b%20%3fs%20%3fp%20%3fo%20%7d%0aWHERE%20%7b%20%3fs%20%"
              "3fp%20%3fo%20%7d"
              "&default-graph-uri=http://B/g"
              "&default-graph-uri=http://a/g%26x"
              "&default-graph-uri=http://b/g");
    EXPECT_EQ(QueryUrl("http://h/s", "x", {}), "http://h/s?query=x");
}

}  // namespace
}  // namespace store
