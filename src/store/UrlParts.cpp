/*
 * Splits URL text into scheme, user information, host, port, path and query, and rewrites URLs
 * from those pieces. CrackUrl fills a local UrlParts and moves it into `out` only after every step
 * and every capacity check has passed, so a failed split leaves `out` as it was. UserInfoEnd is
 * shared by CrackUrl and StripUrlPassword, so both agree on where a user name and password end.
 * NormalizeStoreUrl cracks with decoding on and, when a query is present, reassembles the URL from
 * the decoded parts without that query.
 */
#include "store/UrlParts.h"

#include <cctype>

#include "rdf/UriText.h"

namespace store {

namespace {

// Each byte goes through unsigned char before tolower, since a negative char value is not a valid
// argument.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Length of "scheme:" at the start of `url` when it is followed by "//"; 0 otherwise.
size_t SchemeLength(std::string_view url) {
    // The count returned excludes the colon: CrackUrl takes substr(0, length) as the name and
    // skips length + 3 bytes for "://".
    const size_t length = rdf::SchemeLength(url);
    return length > 0 && url.substr(length + 1, 2) == "//" ? length : 0;
}

// At most five digits, so the value cannot overflow before the range check; "65536" fails, and
// "00080" gives 80. `port` is written only on success.
bool ParsePort(std::string_view text, uint16_t& port) {
    if (text.empty() || text.size() > 5)
        return false;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 65535)
        return false;
    port = static_cast<uint16_t>(value);
    return true;
}

// An empty text is not all digits, so an empty port after a colon never counts as a port here.
bool IsAllDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return !text.empty();
}

// Percent-escapes what would end a user name or password inside a URL.
std::string EscapeUserInfoPart(std::string_view text) {
    // The predicate separates ordinary bytes from control bytes, space, non-ASCII and the
    // delimiters '%', ':', '@', '/', '?', '#'. '%' is in that second group, so a decoded '%'
    // cannot read as an escape when the rebuilt URL is cracked again.
    return rdf::PercentEncoded(text, [](unsigned char c) {
        return !rdf::InUriClass(c, rdf::kUriControlOrSpace | rdf::kUriNonAscii) && c != '%' &&
               c != ':' && c != '@' && c != '/' && c != '?' && c != '#';
    });
}

bool Fits(const std::string& text, size_t capacity) {
    return text.size() <= capacity;
}

}  // namespace

// Example "u:p/q@h/x" from 0: the '@' at 5 lies past the '/' at 3, but the colon at 1 is followed
// by "p", not digits, so the check passes. The search for '/', '?' or '#' after 5 finds 7, and the
// last '@' before it is 5. By contrast, "h:80/p@x" (digits after the colon) and "h/p@x" (no colon)
// give npos.
size_t UserInfoEnd(std::string_view url, size_t start) {
    const size_t firstAt = url.find('@', start);
    if (firstAt == std::string_view::npos)
        return std::string_view::npos;
    const size_t authorityEnd = url.find_first_of("/?#", start);
    if (authorityEnd != std::string_view::npos && authorityEnd < firstAt) {
        // The '@' is past where the authority would end: user information only
        // when it reads "user:password" with a '#', '/' or '?' in the password,
        // not "host:port/path@..." nor an '@' in the path or the query.
        const size_t colon = url.find(':', start);
        if (colon == std::string_view::npos || colon > authorityEnd ||
            IsAllDigits(url.substr(colon + 1, authorityEnd - colon - 1)) ||
            colon + 1 == authorityEnd)
            return std::string_view::npos;
    }
    // The host follows the last '@' before the path or the query begins.
    const size_t hostEnd = url.find_first_of("/?#", firstAt);
    // rfind from hostEnd - 1 finds the last '@' before the host's end, which is at least firstAt,
    // so "a@b@h/p" returns 3.
    return hostEnd == std::string_view::npos ? url.rfind('@') : url.rfind('@', hostEnd - 1);
}

std::string UrlParts::ObjectName() const {
    // Example: an empty path with extraInfo "?q=1" gives "/?q=1".
    std::string name = path.empty() ? std::string("/") : path;
    name += extraInfo;
    return name;
}

// The comparison is exact, so the name must already be lower case, as CrackUrl makes it.
uint16_t DefaultPort(std::string_view schemeName) {
    if (schemeName == "http")
        return 80;
    if (schemeName == "https")
        return 443;
    if (schemeName == "ftp")
        return 21;
    return 0;
}

std::string DecodeUrlEscapes(std::string_view text) {
    return rdf::PercentDecoded(text);
}

bool CrackUrl(std::string_view url, UrlParts& out, const CrackOptions& options) {
    // Built apart from `out` so that every early return leaves the caller's parts unchanged.
    UrlParts parts;
    std::string_view rest;
    size_t schemeLength = SchemeLength(url);
    if (schemeLength > 0) {
        parts.schemeName = Lower(url.substr(0, schemeLength));
        rest = url.substr(schemeLength + 3);
    } else {
        if (options.defaultScheme.empty() || url.empty())
            return false;
        parts.schemeName = Lower(options.defaultScheme);
        rest = url;
        if (rest.substr(0, 2) == "//")
            rest.remove_prefix(2);
    }
    // Any other scheme keeps its text in schemeName and UrlScheme::Other.
    if (parts.schemeName == "http") {
        parts.scheme = UrlScheme::Http;
    } else if (parts.schemeName == "https") {
        parts.scheme = UrlScheme::Https;
    } else if (parts.schemeName == "file") {
        parts.scheme = UrlScheme::File;
    }

    // User name and password, percent-escapes decoded (they are given to the
    // transfer apart, never as part of the URL).
    if (const size_t at = UserInfoEnd(rest, 0); at != std::string_view::npos) {
        const std::string_view userInfo = rest.substr(0, at);
        // This runs before the fragment is cut, so a '#' that UserInfoEnd accepted inside a
        // password stays in the password.
        rest.remove_prefix(at + 1);
        const size_t colon = userInfo.find(':');
        // The first colon splits the two, so a password may itself hold ':'. With no colon,
        // substr(0, npos) takes the whole text as the user name.
        parts.userName = DecodeUrlEscapes(userInfo.substr(0, colon));
        if (colon != std::string_view::npos)
            parts.password = DecodeUrlEscapes(userInfo.substr(colon + 1));
    }

    // Drop the fragment: it is never sent.
    if (size_t hash = rest.find('#'); hash != std::string_view::npos)
        rest = rest.substr(0, hash);

    // With no '/' or '?', afterAuthority is empty, the path stays empty and ObjectName falls back
    // to "/".
    size_t authorityEnd = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view afterAuthority =
        authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);

    std::string_view host = authority;
    std::string_view portText;
    bool hasPortColon = false;
    // A bracketed IPv6 host keeps its brackets in hostName. Only ':' may follow ']', so "[::1]x"
    // and an unclosed "[::1" both fail.
    if (!host.empty() && host[0] == '[') {
        size_t close = host.find(']');
        if (close == std::string_view::npos)
            return false;
        std::string_view after = host.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':')
                return false;
            hasPortColon = true;
            portText = after.substr(1);
        }
        host = host.substr(0, close + 1);
    } else if (size_t colon = host.rfind(':'); colon != std::string_view::npos) {
        hasPortColon = true;
        portText = host.substr(colon + 1);
        host = host.substr(0, colon);
    }
    parts.hostName = std::string(host);
    parts.port = DefaultPort(parts.schemeName);
    if (hasPortColon && !portText.empty()) {
        if (!ParsePort(portText, parts.port))
            return false;
        parts.explicitPort = true;
    }

    // The path runs up to the first '?'. extraInfo keeps that '?' so ObjectName can append it
    // unchanged.
    size_t query = afterAuthority.find('?');
    parts.path = std::string(afterAuthority.substr(0, query));
    if (query != std::string_view::npos)
        parts.extraInfo = std::string(afterAuthority.substr(query));

    // Decoding comes after splitting, so an escaped "%2F" or "%3F" cannot move a part boundary.
    if (options.decode) {
        parts.hostName = DecodeUrlEscapes(parts.hostName);
        parts.path = DecodeUrlEscapes(parts.path);
        parts.extraInfo = DecodeUrlEscapes(parts.extraInfo);
    }

    // extraInfo is left out of these checks: the query has no cap.
    if (!Fits(parts.schemeName, UrlParts::kSchemeNameCapacity) ||
        !Fits(parts.hostName, UrlParts::kHostNameCapacity) ||
        !Fits(parts.userName, UrlParts::kUserNameCapacity) ||
        !Fits(parts.password, UrlParts::kPasswordCapacity) ||
        !Fits(parts.path, UrlParts::kPathCapacity)) {
        return false;
    }
    out = std::move(parts);
    return true;
}

std::string StripUrlPassword(std::string_view url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos)
        return std::string(url);
    const size_t start = scheme + 3;
    const size_t at = UserInfoEnd(url, start);
    if (at == std::string_view::npos)
        return std::string(url);
    std::string out(url.substr(0, start));
    out += url.substr(at + 1);
    return out;
}

void NormalizeStoreUrl(std::string& url) {
    UrlParts parts;
    if (!CrackUrl(url, parts, CrackOptions{.decode = true, .defaultScheme = {}})) {
        url.clear();
        return;
    }
    // Without a query the text is kept exactly as typed, not decoded.
    if (parts.extraInfo.empty())
        return;
    std::string rebuilt = parts.schemeName + "://";
    // An empty user name drops the password too. Otherwise ':' is always written, even before an
    // empty password.
    if (!parts.userName.empty())
        rebuilt +=
            EscapeUserInfoPart(parts.userName) + ":" + EscapeUserInfoPart(parts.password) + "@";
    rebuilt += parts.hostName;
    if (parts.port != DefaultPort(parts.schemeName)) {
        rebuilt += ":" + std::to_string(parts.port);
    }
    // The host and path are appended in decoded form, and extraInfo is not appended, which removes
    // the query.
    rebuilt += parts.path;
    url = std::move(rebuilt);
}

}  // namespace store
