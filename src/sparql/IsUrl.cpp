#include "IsUrl.h"

#include <cstring>

#include "NameRule.h"

namespace sparql {

bool IsUrl(std::string_view text) {
    if (text.size() < 8)
        return false;
    if (!text.starts_with("http://") && !text.starts_with("file:///") &&
        !text.starts_with("https://") && !text.starts_with("ftp://")) {
        return false;
    }
    for (std::size_t i = 7; i < text.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (IsAsciiLetter(byte) || IsDigit(byte))
            continue;
        if (byte == 0 || std::strchr("/:#@_.~%?&+-=", byte) == nullptr)
            return false;
    }
    return true;
}

bool IsSafeIri(std::string_view text) {
    std::size_t colon = 0;
    while (colon < text.size() && text[colon] != ':')
        ++colon;
    if (colon == 0 || colon == text.size())
        return false;
    if (!IsAsciiLetter(static_cast<unsigned char>(text[0])))
        return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (!IsAsciiLetter(byte) && !IsDigit(byte) && byte != '+' && byte != '-' && byte != '.') {
            return false;
        }
    }
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F)
            return false;
        if (std::strchr("<>\"{}|^`\\", byte) != nullptr)
            return false;
    }
    return true;
}

}  // namespace sparql
