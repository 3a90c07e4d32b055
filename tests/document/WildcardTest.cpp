#include <gtest/gtest.h>

#include <string>

#include "document/Wildcard.h"

namespace document {
namespace {

struct Case {
    const char* pattern;
    std::string text;
    bool matches;
};

TEST(WildcardTest, MatchTable) {
    const Case cases[] = {
        // The star: any run, the empty one included, anywhere in the pattern.
        {"*Person", "http://example.org/Person", true},
        {"*Person", "http://example.org/Personal", false},
        {"*Person", "Person", true},
        {"lib:*", "lib:", true},
        {"lib:*", "lib:book", true},
        {"lib:*", "li", false},
        {"a*b*c", "abc", true},
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "acb", false},
        {"a*a", "a", false},  // the runs around a star never overlap
        {"a*a", "aa", true},
        {"*ab*ab", "xabyab", true},
        {"*ab*ab", "xab", false},
        {"*aab", "aaab", true},  // the last run sits at the end, not at its first place
        {"a**b", "ab", true},
        {"*", "", true},
        {"***", "anything at all", true},
        {"x***", "x", true},  // trailing stars match the end
        {"x*", "", false},
        // The question mark: one character.
        {"?", "a", true},
        {"?", "", false},
        {"?", "ab", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"*?", "", false},
        {"*?x?", "abxc", true},
        {"*?x?", "x", false},
        // The backslash: the next byte as it stands; at the end, itself.
        {"a\\*b", "a*b", true},
        {"a\\*b", "aXb", false},
        {"a\\?", "a?", true},
        {"a\\?", "ab", false},
        {"a\\\\b", "a\\b", true},
        {"\\a", "a", true},
        {"ab\\", "ab\\", true},
        {"ab\\", "ab", false},
        {"*\\", "path\\", true},
        // Without wildcards the pattern is compared as it stands.
        {"", "", true},
        {"", "a", false},
        {"abc", "abc", true},
        {"abc", "ABC", false},  // case counts
        {"abc", "abcd", false},
        // UTF-8: a question mark takes a whole character; bytes compare as bytes.
        {"caf?", "caf\xC3\xA9", true},
        {"caf??", "caf\xC3\xA9", false},
        {"?", "\xE2\x82\xAC", true},                  // one three-byte character
        {"*?", "\xF0\x9F\x98\x80", true},             // one four-byte character at the end
        {"*\xC3\xA9*", "caf\xC3\xA9 au lait", true},  // a run holding multi-byte characters
        {"?\xC3\xA9", "\xC3\xA9\xC3\xA9", true},
        {"*?\xC3\xA9?*", "x\xC3\xA9\xC3\xA9y", true},
        {"?", "\xA9", true},  // a stray continuation byte counts as one character
    };
    for (const Case& c : cases)
        EXPECT_EQ(Match(c.pattern, c.text), c.matches) << c.pattern << " on " << c.text;
}

TEST(WildcardTest, WildcardPatternIsAnyStarOrQuestionMark) {
    EXPECT_TRUE(IsWildcardPattern("a*"));
    EXPECT_TRUE(IsWildcardPattern("a\\*b"));  // escaped, but still matched as a pattern
    EXPECT_TRUE(IsWildcardPattern("?"));
    EXPECT_FALSE(IsWildcardPattern("a\\b"));
    EXPECT_FALSE(IsWildcardPattern(""));
}

// Patterns that would make a backtracking matcher search for minutes finish at
// once: a wrong result or a hang here is the fault.
TEST(WildcardTest, PathologicalPatternsOnLongTexts) {
    const std::string as(200000, 'a');
    EXPECT_FALSE(Match("*a*a*a*a*a*b", as));
    EXPECT_TRUE(Match("*a*a*a*a*a*b", as + "b"));
    EXPECT_FALSE(Match("*?*?*?*?*?b", as));

    std::string manyRuns;
    for (int i = 0; i < 50000; ++i)
        manyRuns += "*a";
    EXPECT_TRUE(Match(manyRuns, std::string(50000, 'a')));
    EXPECT_FALSE(Match(manyRuns, std::string(49999, 'a')));
    EXPECT_TRUE(Match(manyRuns + "*b", std::string(50000, 'a') + "b"));

    const std::string longRun = std::string(50000, 'a') + "b";
    EXPECT_FALSE(Match("*" + longRun + "*", std::string(100000, 'a')));
    EXPECT_TRUE(Match("*" + longRun + "*", std::string(100000, 'a') + "b"));

    const std::string stars(100000, '*');
    EXPECT_TRUE(Match(stars, as));
    EXPECT_TRUE(Match(stars, ""));
    EXPECT_FALSE(Match(std::string(100000, '?'), "short"));
    EXPECT_TRUE(Match(std::string(100000, '?'), std::string(100000, 'x')));
}

TEST(WildcardTest, CompiledPatternServesManyTexts) {
    const WildcardPattern pattern("http://example.org/person/*");
    EXPECT_TRUE(pattern.Matches("http://example.org/person/alice"));
    EXPECT_TRUE(pattern.Matches("http://example.org/person/"));
    EXPECT_FALSE(pattern.Matches("http://example.org/place/paris"));
    EXPECT_TRUE(pattern.Matches("http://example.org/person/bob"));
}

}  // namespace
}  // namespace document
