/*
 * Decides whether a drawing opened from a URL can be expanded from the connected store, and from
 * which graph. SourceOfDrawing turns down, in this order, a URL that is not HTTP, a missing store
 * and a URL outside that store, and puts the reason in `why`. IsBelow does the prefix test for the
 * last of these.
 */
#include "document/DrawingSource.h"

#include "store/EndpointGraphFetch.h"
#include "store/UrlParts.h"

namespace document {

namespace {

// Whether `url` is a request to the store at `base` (the store URL followed by
// its query or a path below it).
bool IsBelow(std::string_view url, std::string_view base) {
    while (!base.empty() && base.back() == '/')
        base.remove_suffix(1);
    if (base.empty() || !url.starts_with(base))
        return false;
    const std::string_view rest = url.substr(base.size());
    return rest.empty() || rest.front() == '?' || rest.front() == '/';
}

}  // namespace

std::optional<DrawingSource> SourceOfDrawing(std::string_view drawingUrl,
                                             const store::StoreAddress& store, std::string& why) {
    if (!drawingUrl.starts_with("http://") && !drawingUrl.starts_with("https://")) {
        why =
            "This drawing comes from a file: there is no store to ask for more statements. "
            "Load the file into a store and open it from there to expand it.";
        return std::nullopt;
    }
    if (store.url.empty()) {
        why = "Connect to the store this drawing came from to expand it.";
        return std::nullopt;
    }
    if (!IsBelow(drawingUrl, store.url)) {
        why = "This drawing did not come from the connected store (" +
              store::StripUrlPassword(store.url) + "): connect to its store to expand it.";
        return std::nullopt;
    }
    DrawingSource source{store, {}};
    // When EndpointGraphOfUrl yields nothing, the graph stays empty, which asks every graph.
    if (store.kind == store::StoreKind::SparqlEndpoint) {
        if (const auto graph = store::EndpointGraphOfUrl(drawingUrl))
            source.graph = graph->graphName;
        return source;
    }
    // STORE?graph=NAME: a graph of the list; anything else asks every graph.
    const std::string_view rest = drawingUrl.substr(drawingUrl.find('?') + 1);
    constexpr std::string_view kGraph = "graph=";
    if (drawingUrl.find('?') != std::string_view::npos && rest.starts_with(kGraph) &&
        rest.find('&') == std::string_view::npos)
        source.graph = store::DecodeUrlEscapes(rest.substr(kGraph.size()));
    return source;
}

}  // namespace document
