#pragma once
// Finds where the statements of Turtle, TriG, N-Triples and N-Quads text end
// without parsing them, so that text arriving piece by piece can be handed to
// the parser one run of whole statements at a time (the parser reads each run
// as a document of its own). It knows just enough of the lexical rules to
// tell a statement's final '.' (or a TriG graph's closing '}') from the same
// bytes inside IRIs, strings, comments, names and numbers.
//
// It also measures how deeply blank nodes, collections and graphs are nested:
// the parser recurses once per level, so text nested past kMaxTurtleNesting is
// refused here, before the parser sees it.
#include <cstddef>
#include <string_view>

namespace rdf {

inline constexpr int kMaxTurtleNesting = 1000;

class TurtleStatementSplitter {
public:
    // Scans `text` from where the last call stopped (the same text, perhaps
    // longer; the caller keeps every byte after the last cut). Returns the
    // offset just past the last statement end found so far (0: none yet).
    // With `atEnd`, the text is complete and bytes needing a look ahead are
    // decided without it. False when the nesting limit was passed; Line()
    // then tells where.
    bool Scan(std::string_view text, bool atEnd, size_t& lastCut);

    // The caller dropped the first `bytes` bytes of its text (up to a cut).
    void Drop(size_t bytes);

    // 1-based line of the byte the scan stopped at.
    unsigned Line() const { return m_line; }

private:
    enum class State { Text, Comment, Iri, ShortString, LongString };
    State m_state = State::Text;
    char m_quote = 0;
    int m_depth = 0;
    size_t m_position = 0;  // next byte to look at
    size_t m_lastCut = 0;
    unsigned m_line = 1;
};

}  // namespace rdf
