/*
 * Shapes a request for sending: FROM graphs are normalised, deduplicated and sorted by a std::set,
 * the query URL comes from the store's QueryUrl, and each CR LF becomes LF.
 */
#include "ui/request/StoreRequest.h"

#include <set>

#include "store/StoreUrls.h"
#include "store/UrlParts.h"

namespace ui {

std::vector<std::string> CollectFromGraphs(const std::vector<std::string>& items) {
    std::set<std::string> graphs;
    for (std::string item : items) {
        store::NormalizeStoreUrl(item);
        if (!item.empty())
            graphs.insert(std::move(item));
    }
    return {graphs.begin(), graphs.end()};
}

std::string BuildQueryUrl(const StoreRequest& request) {
    return store::QueryUrl(request.storeUrl, request.text, request.fromGraphs);
}

std::string WithLineFeeds(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only the CR of a CR LF pair is dropped; a lone CR, such as one at the very end, is kept.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

}  // namespace ui
