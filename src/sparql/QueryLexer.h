#pragma once
// The lexer of full queries (every form, every construct of the query
// language): keywords in any case except `a`, prefixed names as one token,
// strings in single or double quotes, signed numbers, code point escapes in
// strings and IRIs. The CONSTRUCT checker keeps its own lexer (CSparqlScanner),
// whose tokens its messages are written for.
#include <cstdint>
#include <string>
#include <string_view>

namespace sparql {

enum class Tok : std::uint8_t {
    End,
    Bad,         // bytes that make no token; `problem` says why
    IriRef,      // <...>; `value` holds the IRI with escapes replaced
    PNameNS,     // prefix:   (`prefix` holds the prefix)
    PNameLN,     // prefix:local
    BlankLabel,  // _:name
    Var,         // ?name or $name
    LangTag,     // @en-US
    Integer,
    Decimal,
    Double,
    String,
    Nil,    // ( )
    Anon,   // [ ]
    Word,   // a keyword (`keyword` holds it in capitals) or the word `a`
    Punct,  // one or two punctuation bytes, in `text`
};

struct QueryToken {
    Tok kind = Tok::End;
    std::string_view text;    // the bytes as written
    std::string_view prefix;  // PNameNS, PNameLN: the part before the colon
    std::string keyword;      // Word: capitals; "a" for the word a
    std::string value;        // IriRef: the IRI; Bad: the problem
    bool sign = false;        // Integer, Decimal, Double written with + or -
    int line = 1;             // line of the token's first byte
    std::size_t start = 0;    // offset of the token's first byte
};

class QueryLexer {
public:
    explicit QueryLexer(std::string_view text) : m_text(text) {}

    // Reads the next token into `token`.
    void Next(QueryToken& token);

    std::string_view Text() const { return m_text; }

private:
    bool AtEnd() const { return m_pos >= m_text.size(); }
    unsigned char Byte(std::size_t at) const {
        return at < m_text.size() ? static_cast<unsigned char>(m_text[at]) : 0;
    }
    void SkipBlanksAndComments();
    bool ReadIri(QueryToken& token);
    void ReadString(QueryToken& token);
    void ReadNumber(QueryToken& token);
    void ReadWordOrName(QueryToken& token);
    bool ReadLocalName(QueryToken& token);
    void ReadVariable(QueryToken& token);
    void ReadBlankLabel(QueryToken& token);
    void Punctuation(QueryToken& token);
    void Fail(QueryToken& token, std::string problem);

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
};

// The code point of the UTF-8 character at `at` and its byte count; a byte
// that starts no well-formed character gives count 0.
struct CodePoint {
    char32_t value = 0;
    int bytes = 0;
};
CodePoint DecodeUtf8(std::string_view text, std::size_t at);

}  // namespace sparql
