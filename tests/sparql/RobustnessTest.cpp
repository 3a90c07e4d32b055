// Bad input of every kind ends in a verdict: no crash, no hang, no read
// beyond the text (the sanitizer build watches the last).
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "sparql/CheckSparql.h"
#include "sparql/FormValues.h"

namespace sparql {
namespace {

// Checks a copy of the text in a buffer of exactly its size, so a read past
// the end is caught by the sanitizers.
CheckResult CheckExactly(const std::string& text) {
    // make_unique<char[]> zero-fills, so the one extra byte ends the copy. The length passed to
    // CheckSparql leaves that byte out.
    auto buffer = std::make_unique<char[]>(text.size() + 1);
    std::copy(text.begin(), text.end(), buffer.get());
    CSparqlScanner scanner;
    std::set<std::string> names;
    // Gives the scanner a set for form variable names, which this helper then discards.
    scanner.formVarSet = &names;
    CheckResult result;
    result.accepted = CheckSparql(buffer.get(), static_cast<int>(text.size()), scanner);
    result.errorText = scanner.errorText;
    return result;
}

TEST(Robustness, UnterminatedTokensEndWithTheText) {
    // Each text stops inside a token or an open group, so the scanner meets the end of the buffer
    // mid-construct and must report an error there.
    for (const std::string text :
         {"CONSTRUCT {?s ?p \"open", "CONSTRUCT {?s ?p \"\"\"open\"\"",
          "CONSTRUCT {?s ?p <urn:open", "CONSTRUCT {?s ?p \"a\\", "CONSTRUCT {?s ?p 1e",
          "CONSTRUCT {?s ?p 1.", "CONSTRUCT {_:", "CONSTRUCT {?s ?p @", "CONSTRUCT {$",
          "CONSTRUCT {(", "CONSTRUCT {[", "<", "!", "#"}) {
        const CheckResult result = CheckExactly(text);
        EXPECT_FALSE(result.accepted) << text;
        EXPECT_NE(result.errorText, "") << text;
    }
}

TEST(Robustness, ANulByteEndsTheText) {
    // The 24 bytes include a NUL after a complete query. The checker stops at that NUL, so the
    // braces after it never count.
    const std::string text("CONSTRUCT {} WHERE {}\0}}}", 24);
    EXPECT_TRUE(CheckExactly(text).accepted);
    // Here the NUL cuts the query right after 'CONSTRUCT {', so the error quotes only that part.
    const std::string cut("CONSTRUCT {\0} WHERE {}", 22);
    EXPECT_EQ(CheckExactly(cut).errorText, " Expected '}',found <EOF>\r\n\"CONSTRUCT {\"");
}

TEST(Robustness, InvalidUtf8IsRefusedNotTrusted) {
    const std::string text = "CONSTRUCT {?s ?p \xFF\xC3} WHERE {\xE2\x82}";
    const CheckResult result = CheckExactly(text);
    EXPECT_FALSE(result.accepted);
    // The message must begin by naming the first invalid byte as the token found.
    EXPECT_EQ(result.errorText.rfind(" Expected <EOF>,found '\xFF'", 0), 0u) << result.errorText;
    // A lone lead byte, and a four-byte sequence cut short at the very end, must also be refused.
    EXPECT_FALSE(CheckExactly("\xC3").accepted);
    EXPECT_FALSE(CheckExactly("\xF0\x9F").accepted);
}

TEST(Robustness, TenMegabytesOfOpeningBracketsAreRefusedQuickly) {
    for (const std::string prefix : {"", "CONSTRUCT {", "CONSTRUCT {} WHERE {?s ?p ?o FILTER ",
                                     "CONSTRUCT {?s ?p ?o} WHERE {} ORDER BY "}) {
        // Ten MiB of '(' after each prefix must be refused quickly, and the message stays short
        // because the quoted line is capped by kMaxQuotedLine.
        const std::string text = prefix + std::string(10 * 1024 * 1024, '(');
        const CheckResult result = CheckExactly(text);
        EXPECT_FALSE(result.accepted);
        EXPECT_LT(result.errorText.size(), kMaxQuotedLine + 200);
    }
    for (const char open : {'{', '['}) {
        const std::string text = "CONSTRUCT {} WHERE " + std::string(10 * 1024 * 1024, open);
        EXPECT_FALSE(CheckExactly(text).accepted);
    }
}

TEST(Robustness, LongFlatRequestsDoNotDeepenTheStack) {
    std::string text = "CONSTRUCT {";
    // 200000 triples come to more than two million bytes in one flat block, and the request must
    // still be accepted.
    for (int i = 0; i < 200000; ++i)
        text += "?s ?p ?o . ";
    text += "} WHERE {?s ?p ?o}";
    EXPECT_TRUE(CheckExactly(text).accepted);
}

TEST(Robustness, RandomBytesAlwaysGiveAVerdict) {
    // The fixed seed makes every run try the same 3000 texts.
    std::mt19937 random(20110302);
    const std::string alphabet =
        "CONSTRUCTWHEREFILTER{}()[]<>?$\"'\\:;.,_@#^|&!=+-*/ \n\r\t0159ae\0\xC3\xFF";
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 80);
        for (int i = 0; i < length; ++i) {
            // One byte in four is drawn from all 256 values, and the rest from the alphabet.
            text += random() % 4 == 0 ? static_cast<char>(random() % 256)
                                      : alphabet[random() % alphabet.size()];
        }
        const CheckResult result = CheckExactly(text);
        // A verdict means accepted exactly when the error text is empty.
        EXPECT_EQ(result.accepted, result.errorText.empty());
        std::string substituted = text;
        // Substitution runs on the same random text only to show that it returns; its result is
        // not checked.
        ApplyFormValues({{"x", {"", "xsd:string"}}, {"y", {"", ""}}}, substituted,
                        {{"x", "a\"b"}, {"y", "urn:y"}});
    }
}

}  // namespace
}  // namespace sparql
