/*
 * Checks one N-Triples line by recursive descent. A Reader walks the line with a single cursor,
 * m_at, and each grammar rule either moves the cursor past what it matched or records a message
 * through Fail and returns false. Check runs subject, blanks, predicate IRI, blanks and object,
 * then wants '.' and nothing but blanks after it. NTriplesLineProblem builds a fresh Reader for
 * each line: an empty result means the line is valid, anything else is the first problem plus the
 * byte offset where the cursor stopped.
 */
#include "NTriplesGrammar.h"

namespace store_test {

namespace {

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsNonAscii(char c) {
    return static_cast<unsigned char>(c) >= 0x80;
}

// Keeps only a view of the line, so the text must outlive the Reader; the cursor is never reset,
// so Check is meant for one call.
class Reader {
public:
    explicit Reader(std::string_view line) : m_line(line) {}

    // The || chain stops at the first failing rule. Blanks between terms are required, but those
    // around '.' are not, so "<a> <b> <c>." passes.
    std::string Check() {
        if (!Subject() || !Blanks(true) || !Iri() || !Blanks(true) || !Object())
            return Problem();
        Blanks(false);
        if (!Take('.'))
            return Fail("'.' expected"), Problem();
        Blanks(false);
        if (m_at != m_line.size())
            return Fail("text after '.'"), Problem();
        return {};
    }

private:
    // A subject is only a blank node or an IRI; a literal in subject place falls to Iri and fails
    // with "'<' expected".
    bool Subject() { return Peek() == '_' ? BlankNode() : Iri(); }
    bool Object() {
        if (Peek() == '_')
            return BlankNode();
        if (Peek() == '"')
            return Literal();
        return Iri();
    }
    bool Iri() {
        if (!Take('<'))
            return Fail("'<' expected");
        for (;;) {
            const char c = Peek();
            // Past the end, Peek gives '\0'. The bound is therefore tested here, before that '\0'
            // could reach the byte check below.
            if (m_at >= m_line.size())
                return Fail("unclosed IRI");
            if (c == '>') {
                ++m_at;
                return true;
            }
            if (c == '\\') {
                if (!Uchar())
                    return false;
                continue;
            }
            const auto byte = static_cast<unsigned char>(c);
            // Bytes up to 0x20 (controls and space) and the listed punctuation are refused; bytes
            // from 0x80 pass as UTF-8 content.
            if (byte <= 0x20 || c == '<' || c == '"' || c == '{' || c == '}' || c == '|' ||
                c == '^' || c == '`')
                return Fail("byte not allowed in an IRI");
            ++m_at;
        }
    }
    bool Uchar() {
        ++m_at;  // the backslash
        const size_t digits = Take('u') ? 4 : Take('U') ? 8 : 0;
        if (digits == 0)
            return Fail("only \\u and \\U escapes in an IRI");
        for (size_t i = 0; i < digits; ++i) {
            if (!IsHex(Peek()))
                return Fail("hex digit expected");
            ++m_at;
        }
        return true;
    }
    bool BlankNode() {
        if (!Take('_') || !Take(':'))
            return Fail("'_:' expected");
        const char first = Peek();
        if (!(IsLetter(first) || IsDigit(first) || first == '_' || IsNonAscii(first)))
            return Fail("bad first character of a blank node label");
        ++m_at;
        // Tracks the label's final character so that a trailing '.' is refused: "_:a.b" passes,
        // "_:a." does not.
        char last = first;
        while (IsLetter(Peek()) || IsDigit(Peek()) || Peek() == '_' || Peek() == '-' ||
               Peek() == '.' || IsNonAscii(Peek()))
            last = m_line[m_at++];
        if (last == '.')
            return Fail("blank node label ends with '.'");
        return true;
    }
    bool Literal() {
        ++m_at;  // the opening quote
        for (;;) {
            if (m_at >= m_line.size())
                return Fail("unclosed literal");
            const char c = Peek();
            if (c == '"') {
                ++m_at;
                break;
            }
            if (c == '\n' || c == '\r')
                return Fail("line end in a literal");
            if (c == '\\') {
                // '\0' stands for a backslash at the very end of the line, and no escape letter
                // matches it.
                const char next = m_at + 1 < m_line.size() ? m_line[m_at + 1] : '\0';
                if (next == 'u' || next == 'U') {
                    if (!Uchar())
                        return false;
                    continue;
                }
                if (std::string_view("tbnrf\"'\\").find(next) == std::string_view::npos ||
                    next == '\0')
                    return Fail("bad escape in a literal");
                m_at += 2;
                continue;
            }
            ++m_at;
        }
        // A tag is letters, then '-'-separated subtags of letters and digits, and it must be
        // followed by a space, tab or '.'. So "chat"@fr . passes and "chat"@fr_ fails.
        if (Take('@')) {
            if (!IsLetter(Peek()))
                return Fail("language tag must start with a letter");
            while (IsLetter(Peek()))
                ++m_at;
            while (Take('-')) {
                if (!IsLetter(Peek()) && !IsDigit(Peek()))
                    return Fail("empty subtag in a language tag");
                while (IsLetter(Peek()) || IsDigit(Peek()))
                    ++m_at;
            }
            if (Peek() != ' ' && Peek() != '\t' && Peek() != '.')
                return Fail("bad character in a language tag");
            return true;
        }
        if (Take('^')) {
            if (!Take('^'))
                return Fail("'^^' expected");
            return Iri();
        }
        return true;
    }
    bool Blanks(bool required) {
        const size_t start = m_at;
        while (Peek() == ' ' || Peek() == '\t')
            ++m_at;
        // With required set, this is true only if at least one space or tab was consumed; Fail
        // always returns false.
        return !required || m_at > start || Fail("blank expected");
    }
    char Peek() const { return m_at < m_line.size() ? m_line[m_at] : '\0'; }
    bool Take(char c) {
        // The bound check keeps Take('\0') from matching the '\0' that Peek returns at the end of
        // the line.
        if (Peek() != c || m_at >= m_line.size())
            return false;
        ++m_at;
        return true;
    }
    bool Fail(const char* what) {
        // Only the first message is kept: the innermost rule fails first, and its callers then
        // fail without overwriting it.
        if (m_problem.empty())
            m_problem = what;
        return false;
    }
    std::string Problem() const { return m_problem + " at byte " + std::to_string(m_at); }

    std::string_view m_line;
    size_t m_at = 0;
    std::string m_problem;
};

}  // namespace

std::string NTriplesLineProblem(std::string_view line) {
    return Reader(line).Check();
}

}  // namespace store_test
