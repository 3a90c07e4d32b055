#pragma once
// Titles and tab tool-tips of graph documents, from the URL they were loaded from.
#include <string>
#include <string_view>

namespace document {

// The percent-decoded extra part of a URL: from its first "?" (or, without
// one, its first "#") to the end; empty when it has neither.
std::string DecodedExtraPart(std::string_view url);

// The document title for `url`: a local file's name, the graph name after
// "?graph=" (or in a SPARQL endpoint's CONSTRUCT of one graph, see EndpointGraphQuery), else
// "query<n>" or "graph<n>" with the counter, which then counts up.
std::string TitleFor(std::string_view url, int& counter);

// What a tab shows of a title: for a URL, its last path segment (or fragment),
// "http://example.org/shop/catalogue" -> "catalogue", "http://example.org/v#"
// -> "v"; the host when there is no path; other titles unchanged.
std::string TabTitleFor(std::string_view title);

// The tab tool-tip: the graph name or the request text, else the whole URL.
std::string DisplayNameFor(std::string_view url);

}  // namespace document
