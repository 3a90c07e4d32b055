#pragma once
// The bytes that make up names (keywords, prefixed-name parts, variables,
// blank node labels, language tags) in request texts. The lexer and the
// substitution of form values share this rule.

namespace sparql {

inline bool IsAsciiLetter(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

inline bool IsDigit(unsigned char byte) {
    return byte >= '0' && byte <= '9';
}

// Letters, digits, `-` and `_` continue a name, and so do the bytes of UTF-8
// characters beyond ASCII (so `ex:café` is one prefixed name). A name itself
// starts with an ASCII letter.
inline bool IsNameByte(unsigned char byte) {
    return IsAsciiLetter(byte) || IsDigit(byte) || byte == '-' || byte == '_' || byte >= 0x80;
}

}  // namespace sparql
