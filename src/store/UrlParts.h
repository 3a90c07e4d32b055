#pragma once
// A URL split into the parts a GET works on. Splitting keeps the bytes of the
// URL as they are (no decoding) unless asked to decode; a part longer than its
// capacity makes the URL unsplittable ("Bad URL"). The query has no cap: a
// CONSTRUCT request travels in it, escaped, and may be long.
#include <cstdint>
#include <string>
#include <string_view>

namespace store {

enum class UrlScheme { Http, Https, File, Other };

struct UrlParts {
    // Capacities in bytes.
    static constexpr size_t kSchemeNameCapacity = 32;
    static constexpr size_t kHostNameCapacity = 256;
    static constexpr size_t kUserNameCapacity = 128;
    static constexpr size_t kPasswordCapacity = 128;
    static constexpr size_t kPathCapacity = 2048;

    std::string schemeName;  // "http", "https", "file", ... (lower case)
    UrlScheme scheme = UrlScheme::Other;
    std::string hostName;
    uint16_t port = 0;          // explicit port, else the scheme's default (0 when none)
    bool explicitPort = false;  // the URL named its port
    std::string userName;       // before the colon of the user information, decoded, else empty
    std::string password;       // after that colon, decoded, else empty
    std::string path;           // from the first '/' after the host up to the query
    std::string extraInfo;      // the query with its leading '?', else empty

    // The path followed by the query: what an HTTP GET asks for ("/" when both are empty).
    std::string ObjectName() const;
};

// 80 for http, 443 for https, 21 for ftp, 0 otherwise.
uint16_t DefaultPort(std::string_view schemeName);

struct CrackOptions {
    bool decode = false;             // decode %XX escapes in every part
    std::string_view defaultScheme;  // used when the URL has no "scheme://"; empty: required
};

// Splits `url`. False when it is not a URL or a part is over its capacity.
// A fragment ("#...") is not part of any field: it is never sent.
bool CrackUrl(std::string_view url, UrlParts& out, const CrackOptions& options = {});

// Decodes %XX escapes; a '%' not followed by two hex digits stays as it is.
std::string DecodeUrlEscapes(std::string_view text);

// Where the user information of a URL ends: the index of its '@', searching
// from `start` (the first byte after "//"); npos when there is none. It ends at
// the last '@' before the host's path or query, so a password may hold '@', and
// also '#', '/' or '?' when written "user:password".
size_t UserInfoEnd(std::string_view url, size_t start);

// The URL without its user information ("http://u:pw@h/" gives "http://h/").
// Works on the text alone, also for URLs that do not split; a text without
// "://" (a file path) is returned as it is. Every URL that is shown, logged,
// stored or used as a base IRI goes through this.
std::string StripUrlPassword(std::string_view url);

// Connect: a store URL with a query loses it and is rebuilt from its decoded
// parts; one without a query stays as typed; one that does not split becomes empty.
void NormalizeStoreUrl(std::string& url);

}  // namespace store
