#include "document/UrlTitle.h"

#include <optional>

#include "store/EndpointRequests.h"
#include "store/UrlParts.h"

namespace document {

std::string DecodedExtraPart(std::string_view url) {
    size_t start = url.find('?');
    if (start == std::string_view::npos)
        start = url.find('#');
    if (start == std::string_view::npos)
        return {};
    return store::DecodeUrlEscapes(url.substr(start));
}

namespace {

// The graph a SPARQL endpoint's "?query=CONSTRUCT ... GRAPH <NAME> ..." asks
// for, as Load Graph asks it; nothing for other requests.
std::optional<std::string> EndpointGraphName(const std::string& extra) {
    if (extra.rfind("?query=", 0) != 0)
        return std::nullopt;
    return store::GraphOfEndpointQuery(std::string_view(extra).substr(7));
}

// The decoded file name of a file:// URL; empty for other URLs and folders.
std::string FileNameOf(std::string_view url) {
    if (!url.starts_with("file://"))
        return {};
    std::string_view path = url.substr(7);
    path = path.substr(0, path.find_first_of("?#"));
    const size_t slash = path.rfind('/');
    return store::DecodeUrlEscapes(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

std::string TitleFor(std::string_view url, int& counter) {
    if (std::string name = FileNameOf(url); !name.empty())
        return name;
    const std::string extra = DecodedExtraPart(url);
    if (!extra.empty() && extra.find("?graph=") != std::string::npos)
        return extra.substr(7);
    if (std::optional<std::string> graph = EndpointGraphName(extra))
        return *graph;
    const bool query = extra.find("?query=") != std::string::npos;
    // The counter moves only here: with counter 3 a plain URL gets "graph3", and the counter
    // becomes 4.
    return (query ? "query" : "graph") + std::to_string(counter++);
}

std::string TabTitleFor(std::string_view title) {
    const size_t scheme = title.find("://");
    if (scheme == std::string_view::npos)
        return std::string(title);
    std::string_view rest = title.substr(scheme + 3);
    // Trailing separators name no segment: "http://h/a/" is "a".
    while (!rest.empty() && (rest.back() == '/' || rest.back() == '#'))
        rest.remove_suffix(1);
    const size_t cut = rest.find_last_of("/#");
    if (cut != std::string_view::npos && cut + 1 < rest.size())
        return std::string(rest.substr(cut + 1));
    return rest.empty() ? std::string(title) : std::string(rest);
}

std::string DisplayNameFor(std::string_view url) {
    const std::string extra = DecodedExtraPart(url);
    if (std::optional<std::string> graph = EndpointGraphName(extra))
        return *graph;
    if (extra.find("?graph=") != std::string::npos || extra.find("?query=") != std::string::npos)
        return extra.substr(7);
    return std::string(url);
}

}  // namespace document
