/*
 * Builds one 256-entry class table at compile time and answers every character question from it.
 * The encoding, decoding and scheme helpers go through InUriClass or plain digit tests. Each entry
 * is a bit set of UriCharClass flags, so one byte can belong to several classes: '-' is both
 * unreserved and a scheme character, and a space is both control-or-space and never-in-IRI.
 */
#include "rdf/UriText.h"

#include <array>

namespace rdf {

namespace {

// Flags are OR-ed in, never replaced, so lists that share bytes add up. Bytes that no rule names
// stay 0 and fall in no class. The space (0x20) counts among the controls here.
constexpr std::array<std::uint8_t, 256> MakeTable() {
    std::array<std::uint8_t, 256> table{};
    auto add = [&table](std::string_view bytes, std::uint8_t cls) {
        for (const char c : bytes)
            table[static_cast<unsigned char>(c)] |= cls;
    };
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (letter || digit)
            table[c] |= kUriUnreserved | kUriSchemeChar;
        if (c <= 0x20 || c == 0x7F)
            table[c] |= kUriControlOrSpace | kUriNeverInIri;
        if (c >= 0x80)
            table[c] |= kUriNonAscii;
    }
    add("-._~", kUriUnreserved);
    add("+-.", kUriSchemeChar);
    add("!$&'()*+,;=", kUriSubDelimiter);
    add(":/?#[]@", kUriGenDelimiter);
    add("<>\"{}|\\^`", kUriNeverInIri);
    return table;
}

constexpr std::array<std::uint8_t, 256> kTable = MakeTable();

}  // namespace

bool InUriClass(unsigned char c, unsigned classes) {
    // `classes` may combine flags; the result is true when the byte has any of them. For example,
    // InUriClass('+', kUriUnreserved | kUriSchemeChar) is true through the second flag.
    return (kTable[c] & classes) != 0;
}

bool AnyInUriClass(std::string_view text, unsigned classes) {
    for (const char c : text) {
        if (InUriClass(static_cast<unsigned char>(c), classes))
            return true;
    }
    return false;
}

void AppendHexByte(std::string& out, unsigned char byte, HexCase hexCase) {
    const char* digits = hexCase == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // The high nibble comes first: 0xA5 gives "A5" or "a5".
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
}

void AppendPercentEncoded(std::string& out, std::string_view text, KeepByte keep, HexCase hexCase) {
    // Reserves only the unencoded size; each escaped byte adds two more characters.
    out.reserve(out.size() + text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (keep(byte)) {
            out += c;
        } else {
            out += '%';
            AppendHexByte(out, byte, hexCase);
        }
    }
}

std::string PercentEncoded(std::string_view text, KeepByte keep, HexCase hexCase) {
    std::string out;
    AppendPercentEncoded(out, text, keep, hexCase);
    return out;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string PercentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must be present. A '%' among the last two characters, or one followed by a
        // non-hex character, is copied, and the scan goes on from the next character, so "%4G"
        // stays "%4G".
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexDigitValue(text[i + 1]);
            const int low = HexDigitValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                // Any byte value can come out, "%00" included.
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::size_t SchemeLength(std::string_view text) {
    const bool startsWithLetter =
        !text.empty() && ((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z'));
    // The first character must be an ASCII letter, so a leading digit or ':' gives 0.
    if (!startsWithLetter)
        return 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == ':')
            return i;
        if (!InUriClass(c, kUriSchemeChar))
            return 0;
    }
    return 0;
}

}  // namespace rdf
