#include "document/UrlTitle.h"

namespace document {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

std::string DecodedExtraPart(std::string_view url) {
    size_t start = url.find('?');
    if (start == std::string_view::npos)
        start = url.find('#');
    if (start == std::string_view::npos)
        return {};
    return PercentDecode(url.substr(start));
}

std::string TitleFor(std::string_view url, int& counter) {
    const std::string extra = DecodedExtraPart(url);
    if (!extra.empty() && extra.find("?graph=") != std::string::npos)
        return extra.substr(7);
    const bool query = extra.find("?query=") != std::string::npos;
    return (query ? "query" : "graph") + std::to_string(counter++);
}

std::string DisplayNameFor(std::string_view url) {
    const std::string extra = DecodedExtraPart(url);
    if (extra.find("?graph=") != std::string::npos || extra.find("?query=") != std::string::npos)
        return extra.substr(7);
    return std::string(url);
}

}  // namespace document
