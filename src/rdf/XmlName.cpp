/*
 * Checks NCNames in UTF-8 text. DecodeAt turns the bytes at an offset into a code point, and the
 * name-start and name-character ranges decide membership. NcNameTailStart makes one forward pass,
 * tracking where the current run of name characters first had a name-start character. IsNcName
 * requires that run to begin at offset 0 and reach the end.
 */
#include "rdf/XmlName.h"

#include <cstdint>

namespace rdf {
namespace {

// One decoded character: its code point and byte length; length 0 for bytes
// that are not UTF-8.
struct Decoded {
    uint32_t code = 0;
    size_t length = 0;
};

// Decodes by the lead byte's high bits and the 10xxxxxx pattern of continuation bytes. A stray
// continuation byte, a bad lead, a truncated sequence or a broken continuation gives length 0.
// `at` must be below text.size().
Decoded DecodeAt(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length;
    uint32_t code;
    if (lead < 0x80)
        return {lead, 1};
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return {};
    }
    if (at + length > text.size())
        return {};
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return {};
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    return {code, length};
}

bool IsNameStart(uint32_t c) {
    // No range goes past 0xFFFD, so four-byte characters decode but end a name.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD);
}

bool IsNameChar(uint32_t c) {
    return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

}  // namespace

bool IsNcName(std::string_view text) {
    return !text.empty() && NcNameTailStart(text) == 0;
}

size_t NcNameTailStart(std::string_view text) {
    // Walk forward: `tail` is the first name-start character of the current
    // run of name characters; a character outside names ends the run.
    size_t tail = text.size();
    for (size_t at = 0; at < text.size();) {
        const Decoded d = DecodeAt(text, at);
        if (d.length == 0 || !IsNameChar(d.code)) {
            tail = text.size();
            // An undecodable byte advances the scan by one, so it always moves forward.
            at += d.length ? d.length : 1;
            continue;
        }
        // Digits, '-' and '.' at the head of a run do not start a tail: in "x/1a" the tail starts
        // at "a", offset 3.
        if (tail == text.size() && IsNameStart(d.code))
            tail = at;
        at += d.length;
    }
    return tail;
}

}  // namespace rdf
