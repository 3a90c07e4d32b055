#pragma once
// The requests the RDF store answers: each is the store URL, taken as it is,
// followed directly by a query. Every value put into a query is escaped with
// EscapeUrlText, graph and rule set names included.
#include <string>
#include <string_view>
#include <vector>

namespace store {

// Letters, digits and ! ' ( ) * - . / : _ ~ stay; every other byte becomes
// %xx with two lower-case hex digits (a line feed gives "%0a", a '%' "%25"),
// so the store reads back exactly the text given.
std::string EscapeUrlText(std::string_view text);

// STORE?graphs&format=rdf: RDF/XML describing each named graph.
std::string GraphListUrl(std::string_view storeUrl);
// STORE?rules&format=rdf: RDF/XML describing each rule set.
std::string RuleListUrl(std::string_view storeUrl);
// STORE?graph=NAME: the graph's triples as RDF/XML.
std::string GraphUrl(std::string_view storeUrl, std::string_view graphName);
// STORE?rule=NAME: the rule set as text.
std::string RuleUrl(std::string_view storeUrl, std::string_view ruleName);
// STORE?query=TEXT then &default-graph-uri=NAME for each graph, in byte order of
// the names, each name once. `requestText` is the UTF-8 text with LF line ends.
std::string QueryUrl(std::string_view storeUrl, std::string_view requestText,
                     std::vector<std::string> graphNames);

}  // namespace store
