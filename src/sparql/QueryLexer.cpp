/*
 * Splits a query text into tokens, one per call to Next: Next skips blanks and `#` comments,
 * records where the token starts and on which line, then picks a reader by the first byte (IRI,
 * string, number, variable, blank node label, language tag, word or prefixed name, punctuation).
 * Each reader moves m_pos past what it consumed, and m_line past any line break, then sets
 * token.kind. Next then takes token.text from the consumed span. Bad tokens are the exception:
 * Fail gives them at least one byte of text and puts the problem in value. Keywords are found by
 * folding an ASCII word to capitals and binary-searching a table whose order is checked at compile
 * time.
 */
#include "QueryLexer.h"

#include <algorithm>
#include <iterator>

namespace sparql {

namespace {

// Every keyword of the query language, in capitals and sorted, so a word is
// found by binary search after folding it to capitals.
constexpr std::string_view kKeywords[] = {
    "ABS",
    "ADD",
    "ALL",
    "AS",
    "ASC",
    "ASK",
    "AVG",
    "BASE",
    "BIND",
    "BNODE",
    "BOUND",
    "BY",
    "CEIL",
    "CLEAR",
    "COALESCE",
    "CONCAT",
    "CONSTRUCT",
    "CONTAINS",
    "COPY",
    "COUNT",
    "CREATE",
    "DATA",
    "DATATYPE",
    "DAY",
    "DEFAULT",
    "DELETE",
    "DESC",
    "DESCRIBE",
    "DISTINCT",
    "DROP",
    "ENCODE_FOR_URI",
    "EXISTS",
    "FALSE",
    "FILTER",
    "FLOOR",
    "FROM",
    "GRAPH",
    "GROUP",
    "GROUP_CONCAT",
    "HAVING",
    "HOURS",
    "IF",
    "IN",
    "INSERT",
    "INTO",
    "IRI",
    "ISBLANK",
    "ISIRI",
    "ISLITERAL",
    "ISNUMERIC",
    "ISURI",
    "LANG",
    "LANGMATCHES",
    "LCASE",
    "LIMIT",
    "LOAD",
    "MAX",
    "MD5",
    "MIN",
    "MINUS",
    "MINUTES",
    "MONTH",
    "MOVE",
    "NAMED",
    "NOT",
    "NOW",
    "OFFSET",
    "OPTIONAL",
    "ORDER",
    "PREFIX",
    "RAND",
    "REDUCED",
    "REGEX",
    "REPLACE",
    "ROUND",
    "RULES",
    "SAMETERM",
    "SAMPLE",
    "SECONDS",
    "SELECT",
    "SEPARATOR",
    "SERVICE",
    "SHA1",
    "SHA256",
    "SHA384",
    "SHA512",
    "SILENT",
    "STR",
    "STRAFTER",
    "STRBEFORE",
    "STRDT",
    "STRENDS",
    "STRLANG",
    "STRLEN",
    "STRSTARTS",
    "STRUUID",
    "SUBSTR",
    "SUM",
    "TIMEZONE",
    "TO",
    "TRUE",
    "TZ",
    "UCASE",
    "UNDEF",
    "UNION",
    "URI",
    "USING",
    "UUID",
    "VALUES",
    "WHERE",
    "WITH",
    "YEAR",
};
// binary_search in IsKeyword needs this order, so an entry added out of place stops the build
// instead of silently missing words.
static_assert(std::is_sorted(std::begin(kKeywords), std::end(kKeywords)));

bool IsKeyword(std::string_view word) {
    // No keyword is longer than this, so a longer word is refused without searching.
    constexpr std::size_t kLongest = 14;  // ENCODE_FOR_URI
    if (word.size() > kLongest)
        return false;
    return std::binary_search(std::begin(kKeywords), std::end(kKeywords), word);
}

bool InRange(char32_t c, char32_t low, char32_t high) {
    return c >= low && c <= high;
}

// Code point ranges that may start a name; unlike IsNameStartOrUnderscore this set has no `_`, so
// a prefix must begin with a letter from these ranges.
bool IsNameBase(char32_t c) {
    return InRange(c, 'A', 'Z') || InRange(c, 'a', 'z') || InRange(c, 0xC0, 0xD6) ||
           InRange(c, 0xD8, 0xF6) || InRange(c, 0xF8, 0x2FF) || InRange(c, 0x370, 0x37D) ||
           InRange(c, 0x37F, 0x1FFF) || InRange(c, 0x200C, 0x200D) || InRange(c, 0x2070, 0x218F) ||
           InRange(c, 0x2C00, 0x2FEF) || InRange(c, 0x3001, 0xD7FF) || InRange(c, 0xF900, 0xFDCF) ||
           InRange(c, 0xFDF0, 0xFFFD) || InRange(c, 0x10000, 0xEFFFF);
}

bool IsNameStartOrUnderscore(char32_t c) {
    return IsNameBase(c) || c == '_';
}

// Adds `-`, digits, U+00B7 and the combining ranges to the start set; readers that must not take
// `-` or must take `.` test for those themselves.
bool IsNameChar(char32_t c) {
    return IsNameStartOrUnderscore(c) || c == '-' || InRange(c, '0', '9') || c == 0xB7 ||
           InRange(c, 0x300, 0x36F) || InRange(c, 0x203F, 0x2040);
}

bool IsHex(unsigned char b) {
    return InRange(b, '0', '9') || InRange(b, 'a', 'f') || InRange(b, 'A', 'F');
}

bool IsAsciiLetter(unsigned char b) {
    return InRange(b, 'a', 'z') || InRange(b, 'A', 'Z');
}

bool IsDigitByte(unsigned char b) {
    return b >= '0' && b <= '9';
}

// Bytes that never stand in an IRI written in angle brackets.
bool IsIriExcluded(char32_t c) {
    // Everything up to 0x20 is refused, so space, tab and line breaks end no IRI and make it fail.
    return c <= 0x20 || c == '<' || c == '>' || c == '"' || c == '{' || c == '}' || c == '|' ||
           c == '^' || c == '`' || c == '\\';
}

// Encodes one code point in one to four bytes; callers pass values already checked to be at most
// 0x10FFFF and no surrogate. Example: U+00E9 gives 0xC0|(0xE9>>6)=0xC3, then
// 0x80|(0xE9&0x3F)=0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A \u or \U escape at `at` (which holds the backslash): the code point and
// the bytes it takes, or 0 bytes when it is malformed or names no character.
CodePoint CodePointEscape(std::string_view text, std::size_t at) {
    if (at + 1 >= text.size())
        return {};
    const int digits = text[at + 1] == 'u' ? 4 : text[at + 1] == 'U' ? 8 : 0;
    if (digits == 0 || at + 2 + digits > text.size())
        return {};
    char32_t value = 0;
    for (int i = 0; i < digits; ++i) {
        const unsigned char b = static_cast<unsigned char>(text[at + 2 + i]);
        if (!IsHex(b))
            return {};
        value = value * 16 + (IsDigitByte(b) ? b - '0' : (b | 0x20) - 'a' + 10);
    }
    if (value > 0x10FFFF || InRange(value, 0xD800, 0xDFFF))
        return {};
    return {value, 2 + digits};
}

}  // namespace

// Returns the code point and its byte count, or 0 bytes when the sequence is malformed. The byte
// lambda yields 0 past the end, so a sequence cut short fails the continuation test instead of
// reading out of range.
CodePoint DecodeUtf8(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    };
    const unsigned char b0 = byte(at);
    if (b0 < 0x80)
        return {b0, at < text.size() ? 1 : 0};
    int count = 0;
    char32_t value = 0;
    if ((b0 & 0xE0) == 0xC0) {
        count = 2;
        value = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        count = 3;
        value = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        count = 4;
        value = b0 & 0x07;
    } else {
        // A continuation byte or a byte of 0xF8 or more cannot lead a sequence.
        return {};
    }
    for (int i = 1; i < count; ++i) {
        const unsigned char b = byte(at + i);
        if ((b & 0xC0) != 0x80)
            return {};
        value = (value << 6) | (b & 0x3F);
    }
    // Smallest value each length may encode, so overlong forms are refused. Example: C0 80 decodes
    // to 0, which is below 0x80.
    constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kLeast[count] || value > 0x10FFFF || InRange(value, 0xD800, 0xDFFF))
        return {};
    return {value, count};
}

// Callers move m_pos past the offending bytes before calling, so the next Next resumes after them.
// The quoted text spans at least one byte, so the error always shows something.
void QueryLexer::Fail(QueryToken& token, std::string problem) {
    token.kind = Tok::Bad;
    token.value = std::move(problem);
    token.text = m_text.substr(token.start, std::max<std::size_t>(m_pos - token.start, 1));
}

// Only `\n` counts as a line. A comment stops before its `\n`, so the next pass over the loop
// counts that line.
void QueryLexer::SkipBlanksAndComments() {
    while (!AtEnd()) {
        const unsigned char b = Byte(m_pos);
        if (b == '\n') {
            ++m_line;
            ++m_pos;
        } else if (b == ' ' || b == '\t' || b == '\r') {
            ++m_pos;
        } else if (b == '#') {
            while (!AtEnd() && m_text[m_pos] != '\n')
                ++m_pos;
        } else {
            return;
        }
    }
}

void QueryLexer::Next(QueryToken& token) {
    SkipBlanksAndComments();
    token.start = m_pos;
    token.line = m_line;
    // The same token object is reused across calls, so fields that only some readers set are
    // cleared here.
    token.sign = false;
    token.prefix = {};
    if (AtEnd()) {
        token.kind = Tok::End;
        token.text = {};
        return;
    }
    const unsigned char b = Byte(m_pos);
    const unsigned char after = Byte(m_pos + 1);
    // When ReadIri refuses (no closing `>` or a character no IRI takes), m_pos has not moved and
    // `<` falls through to Punctuation as a comparison operator, as in `?a < ?b`.
    if (b == '<' && ReadIri(token))
        return;
    if (b == '"' || b == '\'') {
        ReadString(token);
    } else if (IsDigitByte(b) || (b == '.' && IsDigitByte(after)) ||
               ((b == '+' || b == '-') &&
                (IsDigitByte(after) || (after == '.' && IsDigitByte(Byte(m_pos + 2)))))) {
        ReadNumber(token);
    } else if (b == '?' || b == '$') {
        ReadVariable(token);
    } else if (b == '_' && after == ':') {
        ReadBlankLabel(token);
    } else if (b == '@') {
        // Letters, then `-`-joined groups of letters and digits, as in `@en-GB`. A `-` with no
        // letter or digit after it is left for the next token.
        std::size_t end = m_pos + 1;
        while (IsAsciiLetter(Byte(end)))
            ++end;
        if (end == m_pos + 1) {
            // Moves past `@` so the error quotes it.
            ++m_pos;
            return Fail(token, "a language tag starts with a letter");
        }
        while (Byte(end) == '-' && (IsAsciiLetter(Byte(end + 1)) || IsDigitByte(Byte(end + 1)))) {
            ++end;
            while (IsAsciiLetter(Byte(end)) || IsDigitByte(Byte(end)))
                ++end;
        }
        m_pos = end;
        token.kind = Tok::LangTag;
    } else if (b == ':' || b >= 0x80 || IsAsciiLetter(b)) {
        ReadWordOrName(token);
    } else {
        Punctuation(token);
    }
    // Bad tokens keep the text Fail gave them.
    if (token.kind != Tok::Bad)
        token.text = m_text.substr(token.start, m_pos - token.start);
}

bool QueryLexer::ReadIri(QueryToken& token) {
    std::string value;
    std::size_t at = m_pos + 1;
    for (;;) {
        if (at >= m_text.size())
            return false;
        const unsigned char b = Byte(at);
        if (b == '>')
            break;
        CodePoint c;
        if (b == '\\') {
            c = CodePointEscape(m_text, at);
            if (c.bytes == 0 || IsIriExcluded(c.value))
                return false;
        } else {
            c = DecodeUtf8(m_text, at);
            if (c.bytes == 0 || IsIriExcluded(c.value))
                return false;
        }
        AppendUtf8(value, c.value);
        at += static_cast<std::size_t>(c.bytes);
    }
    m_pos = at + 1;
    token.kind = Tok::IriRef;
    token.value = std::move(value);
    token.text = m_text.substr(token.start, m_pos - token.start);
    return true;
}

// A tripled quote opens a long string, which may hold line breaks and lone quotes. Escapes are
// only checked, not decoded, and token.value is not set here.
void QueryLexer::ReadString(QueryToken& token) {
    const char quote = m_text[m_pos];
    const bool isLong = Byte(m_pos + 1) == static_cast<unsigned char>(quote) &&
                        Byte(m_pos + 2) == static_cast<unsigned char>(quote);
    m_pos += isLong ? 3 : 1;
    for (;;) {
        if (AtEnd()) {
            return Fail(token, "the string has no closing quote");
        }
        const unsigned char b = Byte(m_pos);
        if (b == static_cast<unsigned char>(quote)) {
            if (!isLong) {
                ++m_pos;
                break;
            }
            if (Byte(m_pos + 1) == b && Byte(m_pos + 2) == b) {
                m_pos += 3;
                // A long string may end in up to two more quotes of its own.
                break;
            }
            // A quote that is not part of a closing triple is string content.
            ++m_pos;
            continue;
        }
        if (b == '\\') {
            const unsigned char e = Byte(m_pos + 1);
            if (e == 'u' || e == 'U') {
                const CodePoint c = CodePointEscape(m_text, m_pos);
                if (c.bytes == 0) {
                    m_pos += 2;
                    return Fail(token, "a \\u or \\U escape names no character");
                }
                m_pos += static_cast<std::size_t>(c.bytes);
                continue;
            }
            static constexpr std::string_view kEscaped = "tbnrf\"'\\";
            if (kEscaped.find(static_cast<char>(e)) == std::string_view::npos || e == 0) {
                m_pos += 2;
                return Fail(token, "unknown escape in a string");
            }
            m_pos += 2;
            continue;
        }
        // A short string must end on its line. A long string counts its line breaks so later
        // tokens report the right line.
        if (!isLong && (b == '\n' || b == '\r'))
            return Fail(token, "a line break in a short string");
        if (b == '\n')
            ++m_line;
        const CodePoint c = DecodeUtf8(m_text, m_pos);
        if (c.bytes == 0) {
            ++m_pos;
            return Fail(token, "bytes that are not UTF-8");
        }
        m_pos += static_cast<std::size_t>(c.bytes);
    }
    token.kind = Tok::String;
}

// Integer unless a fraction or an exponent follows. `12` is Integer, `.5` and `1.5` are Decimal,
// `1.e5` and `2E-3` are Double. `1.` stays Integer `1` and leaves `.` as punctuation; `2e` stays
// Integer `2`.
void QueryLexer::ReadNumber(QueryToken& token) {
    if (Byte(m_pos) == '+' || Byte(m_pos) == '-') {
        token.sign = true;
        ++m_pos;
    }
    bool fraction = false;
    while (IsDigitByte(Byte(m_pos)))
        ++m_pos;
    // Returns where an exponent starting at `at` ends, or 0 when there is none. An exponent can
    // never end at position 0, so 0 is a free marker.
    const auto exponentAt = [this](std::size_t at) {
        if ((Byte(at) | 0x20) != 'e')
            return std::size_t{0};
        std::size_t digits = at + 1;
        if (Byte(digits) == '+' || Byte(digits) == '-')
            ++digits;
        if (!IsDigitByte(Byte(digits)))
            return std::size_t{0};
        while (IsDigitByte(Byte(digits)))
            ++digits;
        return digits;
    };
    if (Byte(m_pos) == '.' && IsDigitByte(Byte(m_pos + 1))) {
        m_pos += 1;
        while (IsDigitByte(Byte(m_pos)))
            ++m_pos;
        fraction = true;
    } else if (Byte(m_pos) == '.' && exponentAt(m_pos + 1) != 0) {
        m_pos += 1;  // 1.e5
    }
    if (const std::size_t end = exponentAt(m_pos); end != 0) {
        m_pos = end;
        token.kind = Tok::Double;
        return;
    }
    token.kind = fraction ? Tok::Decimal : Tok::Integer;
}

void QueryLexer::ReadVariable(QueryToken& token) {
    const unsigned char sigil = Byte(m_pos);
    ++m_pos;
    const CodePoint first = DecodeUtf8(m_text, m_pos);
    // A variable name may start with a digit, as in `?1`.
    if (first.bytes == 0 ||
        !(IsNameStartOrUnderscore(first.value) || InRange(first.value, '0', '9'))) {
        if (sigil == '?') {
            // A `?` with no name after it is the path modifier; Next gives it the text `?`.
            token.kind = Tok::Punct;  // a path's `?`
            return;
        }
        return Fail(token, "a variable name after '$'");
    }
    m_pos += static_cast<std::size_t>(first.bytes);
    for (;;) {
        const CodePoint c = DecodeUtf8(m_text, m_pos);
        // `-` is a name character but ends a variable, so `?a-b` reads as `?a`, `-`, then `b`.
        if (c.bytes == 0 || c.value == '-' || !(IsNameChar(c.value)))
            break;
        m_pos += static_cast<std::size_t>(c.bytes);
    }
    token.kind = Tok::Var;
}

void QueryLexer::ReadBlankLabel(QueryToken& token) {
    m_pos += 2;
    const CodePoint first = DecodeUtf8(m_text, m_pos);
    if (first.bytes == 0 ||
        !(IsNameStartOrUnderscore(first.value) || InRange(first.value, '0', '9')))
        return Fail(token, "a blank node label after '_:'");
    m_pos += static_cast<std::size_t>(first.bytes);
    // Dots may stand inside a label. m_pos is pulled back to the last non-dot, so `_:b1.` gives
    // `_:b1` and leaves `.` as the statement end.
    std::size_t lastNameEnd = m_pos;
    for (;;) {
        const CodePoint c = DecodeUtf8(m_text, m_pos);
        if (c.bytes == 0 || !(IsNameChar(c.value) || c.value == '.'))
            break;
        m_pos += static_cast<std::size_t>(c.bytes);
        if (c.value != '.')
            lastNameEnd = m_pos;
    }
    m_pos = lastNameEnd;  // a label never ends in a dot
    token.kind = Tok::BlankLabel;
}

void QueryLexer::ReadWordOrName(QueryToken& token) {
    // The prefix (or the whole word): a name character first, then name
    // characters and dots, never ending in a dot.
    std::size_t lastNameEnd = m_pos;
    // Only ASCII letters, digits and `_` keep this true, so a word with `-`, `.` or non-ASCII
    // characters is never taken as a keyword.
    bool asciiWord = true;  // only letters, digits and `_`: could be a keyword
    if (Byte(m_pos) != ':') {
        const CodePoint first = DecodeUtf8(m_text, m_pos);
        if (first.bytes == 0 || !IsNameBase(first.value)) {
            m_pos += std::max(first.bytes, 1);
            return Fail(token, first.bytes == 0 ? "bytes that are not UTF-8"
                                                : "a character that starts no token");
        }
        m_pos += static_cast<std::size_t>(first.bytes);
        lastNameEnd = m_pos;
        asciiWord = first.value < 0x80;
        for (;;) {
            const CodePoint c = DecodeUtf8(m_text, m_pos);
            if (c.bytes == 0 || !(IsNameChar(c.value) || c.value == '.'))
                break;
            if (c.value >= 0x80 || c.value == '-' || c.value == '.')
                asciiWord = false;
            m_pos += static_cast<std::size_t>(c.bytes);
            if (c.value != '.')
                lastNameEnd = m_pos;
        }
    }
    // The name is a prefix only if it ends right before a colon with no trailing dots: `ex:` is a
    // prefix, `ex.:` is not. A token that starts with `:` leaves both positions at the colon and
    // gets the empty prefix.
    if (Byte(lastNameEnd) != ':' || lastNameEnd != m_pos) {
        // Not a prefixed name: a keyword or the word `a`.
        m_pos = lastNameEnd;
        const std::string_view word = m_text.substr(token.start, m_pos - token.start);
        // `a` is matched case-sensitively. `A` goes on to the keyword table, misses there and
        // fails.
        if (word == "a") {
            token.kind = Tok::Word;
            token.keyword.assign(word);
            return;
        }
        std::string upper(word);
        for (char& ch : upper) {
            if (ch >= 'a' && ch <= 'z')
                ch = static_cast<char>(ch - 'a' + 'A');
        }
        // Keywords ignore case, so `select` and `Select` both give the keyword `SELECT`.
        if (asciiWord && IsKeyword(upper)) {
            token.kind = Tok::Word;
            token.keyword = std::move(upper);
            return;
        }
        return Fail(token, "a name that is no keyword (a prefixed name needs its ':')");
    }
    token.prefix = m_text.substr(token.start, m_pos - token.start);
    ++m_pos;  // the colon
    if (!ReadLocalName(token))
        return;
    // PNameLN when anything follows the colon, as in `ex:x`; PNameNS for a bare `ex:`.
    token.kind = m_pos > token.start + token.prefix.size() + 1 ? Tok::PNameLN : Tok::PNameNS;
}

// The local part after the colon, if any: name characters, colons, dots
// inside, %xx and \-escapes; never ending in a dot.
bool QueryLexer::ReadLocalName(QueryToken& token) {
    // Percent and backslash escapes are checked and kept in the text, not decoded. It returns
    // false only after Fail. Trailing dots are dropped, so `ex:a.` gives `ex:a` and leaves the
    // `.`.
    const std::size_t begin = m_pos;
    std::size_t lastEnd = m_pos;
    for (;;) {
        const unsigned char b = Byte(m_pos);
        if (b == '%') {
            if (!IsHex(Byte(m_pos + 1)) || !IsHex(Byte(m_pos + 2))) {
                m_pos += 1;
                Fail(token, "'%' in a local name needs two hex digits");
                return false;
            }
            m_pos += 3;
            lastEnd = m_pos;
            continue;
        }
        if (b == '\\') {
            static constexpr std::string_view kEscapable = "_~.-!$&'()*+,;=/?#@%";
            const unsigned char e = Byte(m_pos + 1);
            if (e == 0 || kEscapable.find(static_cast<char>(e)) == std::string_view::npos) {
                m_pos += 1;
                Fail(token, "'\\' in a local name escapes only punctuation");
                return false;
            }
            m_pos += 2;
            lastEnd = m_pos;
            continue;
        }
        const CodePoint c = DecodeUtf8(m_text, m_pos);
        if (c.bytes == 0)
            break;
        const bool first = m_pos == begin;
        // A colon is allowed anywhere in the local part. Unlike a prefix, the local part may start
        // with a digit or `_`.
        const bool ok = c.value == ':' ||
                        (first ? IsNameStartOrUnderscore(c.value) || InRange(c.value, '0', '9')
                               : IsNameChar(c.value) || c.value == '.');
        if (!ok)
            break;
        m_pos += static_cast<std::size_t>(c.bytes);
        if (c.value != '.')
            lastEnd = m_pos;
    }
    m_pos = lastEnd;
    return true;
}

// `()` and `[]` with only blanks between them become one Nil or Anon token. Line breaks skipped
// here are added to m_line, since SkipBlanksAndComments does not see them. A comment inside the
// brackets keeps them two tokens.
void QueryLexer::Punctuation(QueryToken& token) {
    const unsigned char b = Byte(m_pos);
    const unsigned char next = Byte(m_pos + 1);
    token.kind = Tok::Punct;
    if (b == '(' || b == '[') {
        std::size_t at = m_pos + 1;
        int lines = 0;
        while (Byte(at) == ' ' || Byte(at) == '\t' || Byte(at) == '\r' || Byte(at) == '\n') {
            lines += Byte(at) == '\n';
            ++at;
        }
        if (Byte(at) == (b == '(' ? ')' : ']')) {
            m_pos = at + 1;
            m_line += lines;
            token.kind = b == '(' ? Tok::Nil : Tok::Anon;
            return;
        }
    }
    // Two-byte operators are tried before single bytes, so `<=` is not read as `<` then `=`.
    static constexpr std::string_view kPairs[] = {"||", "&&", "!=", "<=", ">=", "^^"};
    for (std::string_view pair : kPairs) {
        if (b == static_cast<unsigned char>(pair[0]) &&
            next == static_cast<unsigned char>(pair[1])) {
            m_pos += 2;
            return;
        }
    }
    static constexpr std::string_view kSingles = "{}()[].,;*/|^?+-!=<>";
    if (kSingles.find(static_cast<char>(b)) != std::string_view::npos) {
        ++m_pos;
        return;
    }
    const CodePoint c = DecodeUtf8(m_text, m_pos);
    // The whole character is skipped so the error quotes it entire. The `max` ensures at least one
    // byte of progress on invalid UTF-8.
    m_pos += static_cast<std::size_t>(std::max(c.bytes, 1));
    Fail(token, "a character that starts no token");
}

}  // namespace sparql
