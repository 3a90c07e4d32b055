#include "store/CStringRDFloader.h"

#include <cctype>

namespace store {

CStringRDFloader::CStringRDFloader(StoreConnection& connection) : m_connection(connection) {}

bool IsUsableBaseUri(std::string_view base) {
    if (base.empty())
        return true;
    if (!std::isalpha(static_cast<unsigned char>(base[0])))
        return false;
    size_t i = 1;
    while (i < base.size() && (std::isalnum(static_cast<unsigned char>(base[i])) ||
                               base[i] == '+' || base[i] == '-' || base[i] == '.')) {
        ++i;
    }
    if (i == base.size() || base[i] != ':')
        return false;
    for (char c : base) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}

bool CStringRDFloader::Load(std::string_view url, std::string_view base) {
    errorBuffer.clear();
    rdf::MessageSink& messages = m_connection.Messages();
    if (!IsUsableBaseUri(base)) {
        messages.ShowMessage("Bad default base URI " + std::string(base));
        return false;
    }
    UrlParts parts;
    if (!CrackUrl(url, parts, CrackOptions{.decode = false, .defaultScheme = "http"})) {
        messages.ShowMessage("bad URL " + StripUrlPassword(url));
        return false;
    }

    Begin(base);
    bool parseFailed = false;
    auto reportParseError = [&] {
        parseFailed = true;
        errorBuffer = ErrorText();
        messages.ShowMessage(errorBuffer);
    };
    ChunkSink feed = [&](const char* data, size_t size) {
        if (Feed(data, size, false))
            return true;
        reportParseError();
        return false;
    };
    if (!HttpGet(feed, &errorBuffer, m_connection, parts))
        return false;
    // The end of the body: an unfinished document is reported like any parse error.
    if (!Feed(nullptr, 0, true)) {
        reportParseError();
        return false;
    }
    return !parseFailed;
}

}  // namespace store
