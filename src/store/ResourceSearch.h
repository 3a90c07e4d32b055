#pragma once
// Finding resources by the words of their label or IRI: the request text a
// store is sent, in one of three ways, and the hits read from its results.
//
// Every word the user typed reaches the request only inside a SPARQL string
// literal (QuotedString), so quotes, backslashes, braces or keywords in the
// words change what is searched for, never the request around it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/SettingsStore.h"
#include "store/SparqlResults.h"

namespace store {

enum class SearchMethod {
    Scan,               // FILTER(CONTAINS(LCASE(...))) over labels and IRIs: any store
    VirtuosoTextIndex,  // the store's free-text index through bif:contains
    Template,           // the user's own request text from the settings
};

// "label scan", "text index (bif:contains)", "search template": as the status
// bar names the way a search was made.
std::string_view SearchMethodLabel(SearchMethod method);

// rdfs:label, skos:prefLabel, foaf:name, dcterms:title, dc:title, schema:name.
std::vector<std::string> DefaultLabelPredicates();

// What the settings say about searching (section "Settings"):
//   searchLabelPredicates  label predicate IRIs separated by blanks or lines
//   searchTemplate         the user's request text; empty: none
//   searchPageSize         hits asked for at a time (50)
struct SearchSettings {
    std::vector<std::string> labelPredicates = DefaultLabelPredicates();
    std::string userTemplate;
    int pageSize = 50;
};
SearchSettings LoadSearchSettings(const SettingsStore& settings);
// The same from the window's settings file (UserSettingsFile), for the headless commands.
SearchSettings LoadUserSearchSettings();
void SaveSearchSettings(SettingsStore& settings, const SearchSettings& search);

struct SearchRequest {
    std::string text;   // what the user typed
    std::string graph;  // the graph to search; empty: all of them
    int limit = 50;
    int offset = 0;
};

// The words of a search text: split at blanks, empty ones dropped.
std::vector<std::string> SearchWords(std::string_view text);

// The request text, or nothing (with the reason in `error`) when there are no
// words, the graph or a label predicate is not an IRI that can be put in a
// request, or the template lacks ?s.
//
// A template is a SELECT that binds ?s, and optionally ?label and ?type; these
// markers in it are replaced:
//   {{text}}     the words joined by one blank, as a string literal
//   {{words}}    the words as a free-text expression in a string literal
//                ('"a" AND "b"'), letters and digits only
//   {{graph}}    FROM <graph> when a graph is chosen, otherwise nothing
//   {{limit}}    {{offset}}   the numbers of the page
std::optional<std::string> SearchQuery(const SearchRequest& request, SearchMethod method,
                                       const SearchSettings& settings, std::string& error);

struct SearchHit {
    std::string iri;
    std::string label;  // empty when the resource has none of the label predicates
    std::string type;   // an rdf:type IRI; empty when it has none
};
// The hits of a search's results, in their order; rows without an IRI for ?s skipped.
std::vector<SearchHit> SearchHits(const SparqlResults& results);

}  // namespace store
