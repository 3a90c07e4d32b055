#pragma once
// UTF-8 helpers. Every cut of shown text (32-byte labels, 127-byte tool-tips,
// 63-character messages) ends on a character boundary.
#include <string>
#include <string_view>

namespace rdf {

// The longest prefix of `text` of at most `maxBytes` bytes that does not split a character.
inline std::string_view Utf8Prefix(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text;
    size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

}  // namespace rdf
