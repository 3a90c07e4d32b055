#include "store/StoreUrls.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace store {

namespace {

bool StaysUnescaped(unsigned char c) {
    if (c >= 0x80)
        return false;
    if (std::isalnum(c) != 0)
        return true;
    // '%' is escaped too: the store decodes the parameter once, so a request
    // holding "%20" inside an IRI must arrive as "%2520" to reach it unchanged.
    return c != '\0' && std::strchr("!'()*-./:_~", c) != nullptr;
}

}  // namespace

std::string EscapeUrlText(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 3);
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (StaysUnescaped(byte)) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        }
    }
    return out;
}

std::string GraphListUrl(std::string_view storeUrl) {
    return std::string(storeUrl) + "?graphs&format=rdf";
}

std::string RuleListUrl(std::string_view storeUrl) {
    return std::string(storeUrl) + "?rules&format=rdf";
}

std::string GraphUrl(std::string_view storeUrl, std::string_view graphName) {
    return std::string(storeUrl) + "?graph=" + EscapeUrlText(graphName);
}

std::string RuleUrl(std::string_view storeUrl, std::string_view ruleName) {
    return std::string(storeUrl) + "?rule=" + EscapeUrlText(ruleName);
}

std::string QueryUrl(std::string_view storeUrl, std::string_view requestText,
                     std::vector<std::string> graphNames) {
    std::string url = std::string(storeUrl) + "?query=" + EscapeUrlText(requestText);
    std::sort(graphNames.begin(), graphNames.end());
    graphNames.erase(std::unique(graphNames.begin(), graphNames.end()), graphNames.end());
    for (const std::string& name : graphNames) {
        url += "&default-graph-uri=";
        url += EscapeUrlText(name);
    }
    return url;
}

}  // namespace store
