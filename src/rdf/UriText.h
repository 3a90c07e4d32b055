#pragma once
// The characters of URI and IRI text, and the one way Orb percent-encodes.
// One table classifies every byte (RFC 3986 and 3987); the store URLs, the
// transfer URL, user information, the N-Triples writer, the request forms and
// reference resolution all ask it instead of keeping their own lists.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rdf {

enum UriCharClass : std::uint8_t {
    kUriUnreserved = 1 << 0,      // letters, digits, - . _ ~
    kUriSubDelimiter = 1 << 1,    // ! $ & ' ( ) * + , ; =
    kUriGenDelimiter = 1 << 2,    // : / ? # [ ] @
    kUriSchemeChar = 1 << 3,      // letters, digits, + - .
    kUriControlOrSpace = 1 << 4,  // bytes up to the space, and DEL
    kUriNeverInIri = 1 << 5,      // controls, space, DEL, < > " { } | \ ^ `
    kUriNonAscii = 1 << 6,        // bytes of multi-byte UTF-8 characters
};

// True when byte `c` is in one of the classes of `classes`.
bool InUriClass(unsigned char c, unsigned classes);

// True when some byte of `text` is in one of the classes.
bool AnyInUriClass(std::string_view text, unsigned classes);

// Appends "%XX" for each byte for which `keep` is false, the byte itself
// otherwise. Upper-case hex as RFC 3986 recommends; the store's parameters are
// written in lower case, as its clients always have (both decode the same).
using KeepByte = bool (*)(unsigned char);
enum class HexCase { Upper, Lower };
void AppendPercentEncoded(std::string& out, std::string_view text, KeepByte keep,
                          HexCase hexCase = HexCase::Upper);
std::string PercentEncoded(std::string_view text, KeepByte keep, HexCase hexCase = HexCase::Upper);

// Decodes %XX escapes; a '%' not followed by two hex digits stays as it is.
std::string PercentDecoded(std::string_view text);

// Two hex digits of `byte`.
void AppendHexByte(std::string& out, unsigned char byte, HexCase hexCase = HexCase::Upper);

// 0-15 for a hex digit of either case, -1 otherwise.
int HexDigitValue(char c);

// Length of the scheme at the start of `text` ("http" in "http://a/"): a
// letter, then letters, digits, "+", "-" or ".", then ":". 0 when there is none.
std::size_t SchemeLength(std::string_view text);

}  // namespace rdf
