/*
 * Builds the store's request URLs by appending a query to the store URL unchanged. Each value is
 * percent-encoded by EscapeUrlText. QueryUrl sorts its graph names and keeps each once, so the
 * same set of graphs always gives the same URL.
 */
#include "store/StoreUrls.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "rdf/UriText.h"

namespace store {

namespace {

// '%' is escaped too: the store decodes the parameter once, so a request
// holding "%20" inside an IRI must arrive as "%2520" to reach it unchanged.
bool StaysUnescaped(unsigned char c) {
    // Beyond the unreserved class, only ! ' ( ) * / : stay as they are, so '%', '&', '=' and '?'
    // in a value are always encoded.
    return rdf::InUriClass(c, rdf::kUriUnreserved) || c == '!' || c == '\'' || c == '(' ||
           c == ')' || c == '*' || c == '/' || c == ':';
}

}  // namespace

std::string EscapeUrlText(std::string_view text) {
    return rdf::PercentEncoded(text, StaysUnescaped, rdf::HexCase::Lower);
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
    // graphNames is taken by value, so sorting leaves the caller's vector alone. Example: {"b",
    // "a", "b"} gives default-graph-uri for a, then b.
    std::sort(graphNames.begin(), graphNames.end());
    graphNames.erase(std::unique(graphNames.begin(), graphNames.end()), graphNames.end());
    for (const std::string& name : graphNames) {
        url += "&default-graph-uri=";
        url += EscapeUrlText(name);
    }
    return url;
}

}  // namespace store
