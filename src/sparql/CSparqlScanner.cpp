/*
 * Turns a request text into tokens one at a time. NextToken skips blanks and # comments, counting
 * newlines into `line`. It then dispatches on the first byte to the name, number and string
 * helpers or to the operator rules, leaving the token's text in tokenText and its start in
 * tokenStart. Keywords come back as 256 plus their table index, and many single bytes as their own
 * value. RecordFormVariable reads tokenText, so it records the variable only while that is still
 * the last token scanned.
 */
#include "CSparqlScanner.h"

#include <cstring>

#include "KeywordTable.h"
#include "NameRule.h"
#include "TokenCodes.h"

namespace sparql {

namespace {

// The same five bytes NextToken skips between tokens; used to look past blanks after ( and [.
bool IsBlankByte(unsigned char byte) {
    return byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r' || byte == ' ';
}

}  // namespace

void CSparqlScanner::SetText(const char* data, int size) {
    text = data;
    length = 0;
    if (data != nullptr && size > 0) {
        const void* nul = std::memchr(data, '\0', static_cast<std::size_t>(size));
        // Only bytes before the first NUL count: a size of 10 with a NUL at index 4 gives length
        // 4; null data or a size of 0 or less gives 0.
        length = nul ? static_cast<int>(static_cast<const char*>(nul) - data) : size;
    }
    pos = 0;
    tokenStart = 0;
}

// Called with `pos` already past `first`. tokenText becomes `first` plus the name bytes that
// follow, so callers pass the lead byte they want kept (@, _, or a variable's first letter).
void CSparqlScanner::ScanName(char first) {
    tokenText.assign(1, first);
    const int start = pos;
    while (!AtEnd() && IsNameByte(Peek()))
        ++pos;
    tokenText.append(text + start, static_cast<std::size_t>(pos - start));
}

int CSparqlScanner::ScanNumber(char first) {
    tokenText.assign(1, first);
    while (!AtEnd() && IsDigit(Peek()))
        tokenText.push_back(text[pos++]);
    int code = T_INTEGER;
    if (!AtEnd() && Peek() == '.') {
        if (pos + 1 < length && IsDigit(static_cast<unsigned char>(text[pos + 1]))) {
            tokenText.push_back(text[pos++]);
            while (!AtEnd() && IsDigit(Peek()))
                tokenText.push_back(text[pos++]);
            code = T_DOUBLE;
        } else {
            return T_INTEGER;  // the dot is the next token: `5.}` gives 5 . }
        }
    }
    if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
        tokenText.push_back(text[pos++]);
        // The byte after e is taken unchecked, so 1e+5 and 1e5 both scan whole; signs are also
        // accepted among the exponent digits.
        if (!AtEnd())
            tokenText.push_back(text[pos++]);  // whatever it is
        while (!AtEnd() && (IsDigit(Peek()) || Peek() == '+' || Peek() == '-')) {
            tokenText.push_back(text[pos++]);
        }
        code = T_DOUBLE;
    }
    return code;
}

void CSparqlScanner::ScanString() {
    // NextToken has already consumed the opening quote, so tokenText runs from the first content
    // byte through the closing quote: "abc" gives abc". A backslash skips the byte after it, and
    // an unclosed string runs to the end of the text.
    const int start = pos;
    auto skipTo = [this](auto ends) {
        while (!AtEnd()) {
            const unsigned char byte = text[pos++];
            if (byte == '\\') {
                if (!AtEnd())
                    ++pos;
            } else if (ends(byte)) {
                return;
            }
        }
    };
    skipTo([](unsigned char byte) { return byte == '"'; });
    // True only for "", where the first byte after the opening quote closed it. A third quote then
    // makes a long string, whose text keeps everything but the opening quote.
    const bool emptyPair = pos == start + 1 && text[start] == '"';
    if (emptyPair && !AtEnd() && Peek() == '"') {
        ++pos;  // a long string: runs to three quotes in a row
        int quotes = 0;
        skipTo([&quotes](unsigned char byte) {
            quotes = byte == '"' ? quotes + 1 : 0;
            return quotes == 3;
        });
    }
    tokenText.assign(text + start, static_cast<std::size_t>(pos - start));
}

int CSparqlScanner::NextToken() {
    for (;;) {
        // Reset each time round the loop, so it points past any blanks and comments to the token's
        // first byte.
        tokenStart = pos;
        if (AtEnd()) {
            tokenText.clear();
            return T_EOF;
        }
        const unsigned char x = text[pos++];
        switch (x) {
            case '\t':
            case '\f':
            case '\r':
            case ' ':
                continue;
            case '\n':
                ++line;
                continue;
            case '#':
                while (!AtEnd()) {
                    if (text[pos++] == '\n') {
                        ++line;
                        break;
                    }
                }
                continue;
            default:
                break;
        }
        tokenText.assign(1, static_cast<char>(x));
        if (IsAsciiLetter(x)) {
            ScanName(static_cast<char>(x));
            const int keyword = KeywordCode(tokenText.data(), tokenText.size());
            if (keyword >= 0)
                return 256 + keyword;
            if (tokenText == "a")
                return T_A;
            return T_NAME;
        }
        if (IsDigit(x))
            return ScanNumber(static_cast<char>(x));
        const bool more = !AtEnd();
        const unsigned char y = more ? Peek() : 0;
        switch (x) {
            case '?':
            case '$':
                if (more && IsAsciiLetter(y)) {
                    ++pos;
                    ScanName(static_cast<char>(y));
                    tokenText.insert(tokenText.begin(), static_cast<char>(x));
                    return T_VARIABLE;
                }
                // A ? or $ not followed by a letter comes back as '?' either way, with tokenText
                // holding just that byte.
                return '?';
            case '"':
                ScanString();
                return T_STRING;
            case '<':
                if (more && y == '=') {
                    ++pos;
                    return T_LESS_EQUAL;
                }
                if (more && y == '>') {
                    ++pos;
                    tokenText.clear();
                    return T_IRIREF;
                }
                // An IRI is read only when a letter follows <. It runs to the next > or to the end
                // of the text, and tokenText holds it without the brackets.
                if (more && IsAsciiLetter(y)) {
                    const int start = pos;
                    while (!AtEnd() && Peek() != '>')
                        ++pos;
                    tokenText.assign(text + start, static_cast<std::size_t>(pos - start));
                    if (!AtEnd())
                        ++pos;  // the closing `>`
                    return T_IRIREF;
                }
                return '<';
            case '>':
                if (more && y == '=') {
                    ++pos;
                    return T_GREATER_EQUAL;
                }
                return '>';
            case '!':
                if (more && y == '=') {
                    ++pos;
                    return T_NOT_EQUAL;
                }
                return T_NOT;
            case '&':
            case '|':
            case '^':
                if (more && y == x) {
                    ++pos;
                    return x == '&' ? T_AND : x == '|' ? T_OR : T_DATATYPE_MARK;
                }
                return x;
            case '_':
                if (more && y == ':') {
                    ++pos;
                    // The colon is consumed but not kept: _:b1 gives tokenText _b1.
                    ScanName('_');
                    return T_BLANK;
                }
                return '_';
            case '(': {
                // Looks ahead past blanks: "( )" is the single NIL token; otherwise the blanks are
                // consumed along with the (.
                int look = pos;
                while (look < length && IsBlankByte(static_cast<unsigned char>(text[look]))) {
                    ++look;
                }
                if (look < length && text[look] == ')') {
                    pos = look + 1;
                    return T_NIL;
                }
                pos = look;
                return '(';
            }
            case '[':
                while (!AtEnd() && IsBlankByte(Peek()))
                    ++pos;
                return '[';
            case '@':
                ScanName('@');
                return T_LANGTAG;
            default:
                break;
        }
        if (x >= 0xC0) {
            // One character beyond ASCII is one token, so messages quote it whole.
            const int extra = x >= 0xF0 ? 3 : x >= 0xE0 ? 2 : 1;
            for (int i = 0; i < extra && !AtEnd() && (Peek() & 0xC0) == 0x80; ++i) {
                tokenText.push_back(text[pos++]);
            }
        }
        return x;
    }
}

void CSparqlScanner::RecordFormVariable() {
    // Only variables written with $ are recorded, and the stored name drops the $. Nothing is
    // stored when there is no set.
    if (formVarSet == nullptr || tokenText.empty() || tokenText[0] != '$')
        return;
    formVarSet->insert(tokenText.substr(1));
}

}  // namespace sparql
