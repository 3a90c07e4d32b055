/*
 * Checks the URI text helpers: percent encoding and decoding, scheme detection and the characters
 * an IRI may not contain, each against literal expected strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "rdf/UriReference.h"
#include "rdf/UriText.h"

namespace {

// The predicate given to PercentEncoded decides which bytes stay as they are; here only ASCII
// letters do, so a space becomes "%20".
bool OnlyLetters(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

TEST(UriText, PercentEncodesWithUpperCaseHexAndDecodesBack) {
    // The NUL is appended separately because a string literal would end at it; it must encode as
    // "%00", and each byte of a UTF-8 sequence is encoded on its own.
    const std::string text = std::string("a b/\xC3\xA9%\x7F") + '\0' + "z";
    const std::string encoded = rdf::PercentEncoded(text, OnlyLetters);
    EXPECT_EQ(encoded, "a%20b%2F%C3%A9%25%7F%00z");
    EXPECT_EQ(rdf::PercentDecoded(encoded), text);
    EXPECT_EQ(rdf::PercentEncoded("<\xC3\xA9>", OnlyLetters, rdf::HexCase::Lower), "%3c%c3%a9%3e");
    // A '%' without two hex digits after it stays as it is; either case decodes.
    EXPECT_EQ(rdf::PercentDecoded("100%"), "100%");
    // "%zz" has no hex digits and the final "%4" has only one, so both stay as they are.
    EXPECT_EQ(rdf::PercentDecoded("%zz%4"), "%zz%4");
    EXPECT_EQ(rdf::PercentDecoded("%c3%A9"), "\xC3\xA9");
}

TEST(UriText, FindsTheScheme) {
    struct Case {
        const char* text;
        std::size_t length;
    } cases[] = {
        {"http://a/", 4}, {"urn:x", 3},     {"a+b-c.d:", 7}, {"g:h", 1},    {"1http:", 0},
        {"-a:", 0},       {"no scheme", 0}, {":x", 0},       {"ht tp:", 0}, {"", 0},
    };
    // The length excludes the colon ("a+b-c.d:" gives 7). A scheme must start with a letter, so
    // "1http:" and "-a:" give 0, and a blank inside gives 0 too.
    for (const Case& c : cases) {
        EXPECT_EQ(rdf::SchemeLength(c.text), c.length) << c.text;
        EXPECT_EQ(rdf::HasScheme(c.text), c.length > 0) << c.text;
    }
}

TEST(UriText, CharactersNeverInAnIri) {
    // std::string is built from the C string, so the loop covers each listed character up to and
    // including \x7F.
    for (const char c : std::string("<>\"{}|\\^` \t\n\x7F")) {
        EXPECT_TRUE(rdf::InUriClass(static_cast<unsigned char>(c), rdf::kUriNeverInIri)) << int(c);
        EXPECT_FALSE(rdf::IsPlausibleIri(std::string("http://a/") + c)) << int(c);
    }
    EXPECT_TRUE(rdf::IsPlausibleIri("http://a/b?c=d&e#f;g[1]@h!$'()*+,~%20"));
    EXPECT_TRUE(rdf::IsPlausibleIri("http://a/\xC3\xA9t\xC3\xA9"));
}

}  // namespace
