#pragma once
// A CONSTRUCT request on its way to the store: the text with its form values
// in place and the graphs to ask, and the one place where it becomes the URL
// that is fetched. Every way of sending a request goes through
// BuildQueryUrl, so a store kind that asks differently branches here.
#include <string>
#include <vector>

namespace ui {

struct StoreRequest {
    std::string storeUrl;                 // the store the request goes to
    std::string text;                     // UTF-8, LF line ends, form values applied
    std::vector<std::string> fromGraphs;  // default graphs; empty: the text names them
};

// The FROM list as it is sent: each item normalised as a store URL, items
// that become empty left out, the rest in byte order, each once.
std::vector<std::string> CollectFromGraphs(const std::vector<std::string>& items);

// STORE?query=TEXT&default-graph-uri=G... (the text and each graph escaped).
std::string BuildQueryUrl(const StoreRequest& request);

// The text as the code box shows it, as it is sent: CR LF becomes LF.
std::string WithLineFeeds(std::string text);

}  // namespace ui
