#pragma once
// Wildcard patterns of the exploration commands: the whole text must match
// the whole pattern, case-sensitively.
//   *   any run of text, the empty run included
//   ?   any one character (a UTF-8 sequence; a stray byte counts as one)
//   \c  exactly the character c; a backslash that ends the pattern is itself
//   anything else matches itself, byte for byte
//
// A pattern is compiled once and then tested against many texts. The test is
// linear-ish: the runs between stars are found leftmost, one after the other,
// never revisited (runs without "?" by a Knuth-Morris-Pratt scan), so a
// pattern such as *a*a*a*a*b costs one pass over the text, not a search tree.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace document {

// True when the text holds "*" or "?" anywhere (escaped or not): such a text
// is matched as a pattern, any other is compared for equality.
bool IsWildcardPattern(std::string_view text);

class WildcardPattern {
public:
    explicit WildcardPattern(std::string_view pattern);
    bool Matches(std::string_view text) const;

private:
    // One run between stars: literal bytes and "?" places, kept in the flat
    // arrays below from `begin` on, `size` long.
    struct Segment {
        size_t begin = 0;
        size_t size = 0;
        bool hasAny = false;  // any "?" in the run
    };
    struct Run;
    Run RunOf(const Segment& segment) const;
    static size_t MatchForward(const Run& run, std::string_view text, size_t start);
    static size_t MatchBackward(const Run& run, std::string_view text, size_t begin, size_t end);
    static size_t Find(const Run& run, std::string_view text, size_t from, size_t limit);

    std::string m_bytes;              // literal bytes of every run; a "?" place holds '\0'
    std::string m_any;                // per byte of m_bytes: 1 for a "?" place
    std::vector<int> m_border;        // per byte: Knuth-Morris-Pratt failure table of its run
    std::vector<Segment> m_segments;  // at least one; no empty run between two stars
    bool m_hasStar = false;
};

// Match(pattern, text) of a pattern used once.
bool Match(std::string_view pattern, std::string_view text);

}  // namespace document
