#include "rdf/TurtleStatementSplitter.h"

#include <algorithm>

namespace rdf {

namespace {

bool IsBlankByte(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The bytes a state has to look at; the scan runs over all others without
// stopping. Line feeds are in every set, as they are counted.
struct StopBytes {
    bool stop[256] = {};
    constexpr explicit StopBytes(std::string_view bytes) {
        for (const char c : bytes)
            stop[static_cast<unsigned char>(c)] = true;
        stop[static_cast<unsigned char>('\n')] = true;
    }
    bool operator()(char c) const { return stop[static_cast<unsigned char>(c)]; }
};

constexpr StopBytes kTextStops("\\#<\"'[({])}.");
constexpr StopBytes kCommentStops("\r");
constexpr StopBytes kIriStops(">");
constexpr StopBytes kStringStops("\\\"'\r");

}  // namespace

bool TurtleStatementSplitter::Scan(std::string_view text, bool atEnd, size_t& lastCut) {
    size_t at = m_position;
    // True when byte `at + ahead` exists, or cannot come any more.
    const auto known = [&](size_t ahead) { return at + ahead < text.size() || atEnd; };
    const auto byteAt = [&](size_t i) { return i < text.size() ? text[i] : '\0'; };
    bool ok = true;
    while (at < text.size()) {
        const StopBytes& stops = m_state == State::Text      ? kTextStops
                                 : m_state == State::Comment ? kCommentStops
                                 : m_state == State::Iri     ? kIriStops
                                                             : kStringStops;
        while (at < text.size() && !stops(text[at]))
            ++at;
        if (at == text.size())
            break;
        const char c = text[at];
        if (c == '\n')
            ++m_line;
        // A backslash escapes the next byte in strings, and in names outside
        // them ("ex:a\.b"); comments and IRIs have no such escapes.
        if (c == '\\' && m_state != State::Comment && m_state != State::Iri) {
            if (!known(1))
                break;  // waiting for the escaped byte
            if (byteAt(at + 1) == '\n')
                ++m_line;
            at = std::min(at + 2, text.size());
            continue;
        }
        switch (m_state) {
            case State::Comment:
                if (c == '\n' || c == '\r')
                    m_state = State::Text;
                ++at;
                continue;
            case State::Iri:
                // A line end cannot stand in an IRI: the parser will say so.
                if (c == '>' || c == '\n')
                    m_state = State::Text;
                ++at;
                continue;
            case State::ShortString:
                if (c == m_quote || c == '\n' || c == '\r')
                    m_state = State::Text;
                ++at;
                continue;
            case State::LongString:
                if (c == m_quote) {
                    if (!known(2))
                        break;
                    if (byteAt(at + 1) == m_quote && byteAt(at + 2) == m_quote) {
                        m_state = State::Text;
                        at += 3;
                        continue;
                    }
                }
                ++at;
                continue;
            case State::Text:
                break;
        }
        if (m_state != State::Text)
            break;  // waiting for bytes to look ahead at
        // Outside strings, IRIs and comments.
        if (c == '#') {
            m_state = State::Comment;
        } else if (c == '<') {
            m_state = State::Iri;
        } else if (c == '"' || c == '\'') {
            if (!known(2))
                break;
            m_quote = c;
            if (byteAt(at + 1) == c && byteAt(at + 2) == c) {
                m_state = State::LongString;
                at += 3;
                continue;
            }
            m_state = State::ShortString;
        } else if (c == '[' || c == '(' || c == '{') {
            if (++m_depth > kMaxTurtleNesting) {
                ok = false;
                break;
            }
        } else if (c == ']' || c == ')' || c == '}') {
            if (m_depth > 0 && --m_depth == 0 && c == '}')
                m_lastCut = at + 1;  // a TriG graph ends here
        } else if (c == '.' && m_depth == 0) {
            // A dot followed by a blank ends a statement; one followed by a
            // name character or a digit is inside a name or a number.
            if (!known(1))
                break;
            if (at + 1 >= text.size() || IsBlankByte(text[at + 1]))
                m_lastCut = at + 1;
        }
        ++at;
    }
    m_position = at;
    lastCut = m_lastCut;
    return ok;
}

void TurtleStatementSplitter::Drop(size_t bytes) {
    m_position -= bytes;
    m_lastCut -= bytes;
}

}  // namespace rdf
