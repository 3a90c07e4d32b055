/*
 * Builds the SPARQL text of a resource search and reads its hits back. SearchWords splits the
 * user's text. SearchQuery checks the words, the graph and the label predicates, then either fills
 * the user's template or builds a SELECT that matches the words against labels and IRIs, through
 * CONTAINS or the free-text index. SearchHits turns the result rows into hits. The search settings
 * are read from and written to the "Settings" section of a SettingsStore, with the label
 * predicates stored one per line so that SearchWords splits them back.
 */
#include "store/ResourceSearch.h"

#include <cctype>

#include "rdf/QuotedString.h"
#include "store/Neighbourhood.h"
#include "store/UserSettingsFile.h"

namespace store {
namespace {

constexpr std::string_view kRdfType = "http://www.w3.org/1999/02/22-rdf-syntax-ns#type";

std::string Literal(std::string_view text) {
    return rdf::QuotedString(text, rdf::QuotedStringSyntax::Sparql);
}

std::string Joined(const std::vector<std::string>& words, std::string_view separator) {
    std::string out;
    for (const std::string& word : words) {
        if (!out.empty())
            out += separator;
        out += word;
    }
    return out;
}

// FILTER(CONTAINS(LCASE(STR(?var)), LCASE("w1")) && ...): every word, any case.
std::string ContainsAll(std::string_view variable, const std::vector<std::string>& words) {
    // For example, words {"Harb", "of"} on "?l" give FILTER(CONTAINS(LCASE(STR(?l)),
    // LCASE("Harb")) && CONTAINS(LCASE(STR(?l)), LCASE("of"))), with each word quoted by Literal.
    std::string out = "FILTER(";
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            out += " && ";
        out +=
            "CONTAINS(LCASE(STR(" + std::string(variable) + ")), LCASE(" + Literal(words[i]) + "))";
    }
    return out + ")";
}

// '"harb*" AND "of"': the free-text index finds words, so a word is kept to its
// letters and digits (and bytes of other scripts); four or more of them also
// match as the start of a longer word. Empty when no word keeps anything.
std::string FreeTextTerms(const std::vector<std::string>& words) {
    std::vector<std::string> terms;
    for (const std::string& word : words) {
        std::string kept;
        for (unsigned char c : word) {
            // Bytes of 0x80 and above are kept, so the bytes of a UTF-8 letter in another script
            // stay together; commas, quotes and other punctuation are dropped.
            if (std::isalnum(c) || c >= 0x80)
                kept += static_cast<char>(c);
        }
        if (kept.empty())
            continue;
        // For example, {"harbour,", "of", "--"} keeps "harbour" (seven bytes, so it gets the
        // star), keeps "of" as is, and drops "--", giving "harbour*" AND "of".
        terms.push_back("\"" + kept + (kept.size() >= 4 ? "*\"" : "\""));
    }
    return Joined(terms, " AND ");
}

std::string FreeTextExpression(const std::vector<std::string>& words) {
    return Literal(FreeTextTerms(words));
}

std::string ReplaceAll(std::string text, std::string_view marker, std::string_view value) {
    // The next search starts after the inserted value, so a value that itself contains the marker
    // is not replaced again and the loop ends.
    for (size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
    return text;
}

}  // namespace

std::string_view SearchMethodLabel(SearchMethod method) {
    switch (method) {
        case SearchMethod::Scan:
            return "label scan";
        case SearchMethod::VirtuosoTextIndex:
            return "text index (bif:contains)";
        case SearchMethod::Template:
            return "search template";
    }
    // Reached only for a value outside the enum's three.
    return "label scan";
}

std::vector<std::string> DefaultLabelPredicates() {
    return {"http://www.w3.org/2000/01/rdf-schema#label",
            "http://www.w3.org/2004/02/skos/core#prefLabel",
            "http://xmlns.com/foaf/0.1/name",
            "http://purl.org/dc/terms/title",
            "http://purl.org/dc/elements/1.1/title",
            "http://schema.org/name"};
}

SearchSettings LoadSearchSettings(const SettingsStore& settings) {
    SearchSettings search;
    if (const auto list = settings.Read("Settings", "searchLabelPredicates")) {
        // Predicates are split at blanks or line breaks; a setting that yields none keeps the
        // defaults rather than leaving the search with no label predicate.
        std::vector<std::string> predicates = SearchWords(*list);
        if (!predicates.empty())
            search.labelPredicates = std::move(predicates);
    }
    if (const auto text = settings.Read("Settings", "searchTemplate"))
        search.userTemplate = *text;
    // A missing, unreadable or non-positive size keeps 50.
    if (const auto size = settings.ReadInt("Settings", "searchPageSize"); size && *size > 0)
        search.pageSize = *size;
    return search;
}

SearchSettings LoadUserSearchSettings() {
    const std::filesystem::path file = UserSettingsFile();
    // With no settings file path, the defaults are returned.
    if (file.empty())
        return SearchSettings{};
    return LoadSearchSettings(IniSettingsStore(file));
}

void SaveSearchSettings(SettingsStore& settings, const SearchSettings& search) {
    settings.Write("Settings", "searchLabelPredicates", Joined(search.labelPredicates, "\n"));
    settings.Write("Settings", "searchTemplate", search.userTemplate);
    settings.WriteInt("Settings", "searchPageSize", search.pageSize);
}

std::vector<std::string> SearchWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

std::optional<std::string> SearchQuery(const SearchRequest& request, SearchMethod method,
                                       const SearchSettings& settings, std::string& error) {
    const std::vector<std::string> words = SearchWords(request.text);
    // The checks run in this order: words, graph, then each label predicate. The first failure
    // sets `error` and no text is built.
    if (words.empty()) {
        error = "type a word to search for";
        return std::nullopt;
    }
    if (!request.graph.empty() && !IsRequestableIri(request.graph)) {
        error = "the graph name " + request.graph + " cannot be put in a request";
        return std::nullopt;
    }
    std::string labelValues = "VALUES ?lp {";
    for (const std::string& predicate : settings.labelPredicates) {
        // Each predicate is written between angle brackets, so each must pass IsRequestableIri, as
        // the graph does.
        if (!IsRequestableIri(predicate)) {
            error = "the label predicate " + predicate + " in the settings is not an IRI";
            return std::nullopt;
        }
        labelValues += " <" + predicate + ">";
    }
    labelValues += " }";
    const std::string from = request.graph.empty() ? "" : "FROM <" + request.graph + ">\n";
    // A limit of zero or less becomes 50, and a negative offset becomes 0: limit -1 and offset -5
    // give "LIMIT 50 OFFSET 0".
    const std::string limit = std::to_string(request.limit > 0 ? request.limit : 50);
    const std::string offset = std::to_string(request.offset > 0 ? request.offset : 0);

    if (method == SearchMethod::Template) {
        // This is a plain substring check: any "?s" anywhere in the text passes.
        if (settings.userTemplate.find("?s") == std::string::npos) {
            error = "the search template in the settings binds no ?s";
            return std::nullopt;
        }
        std::string text = settings.userTemplate;
        // The markers are replaced in this order, each over the whole text produced so far.
        text = ReplaceAll(std::move(text), "{{text}}", Literal(Joined(words, " ")));
        text = ReplaceAll(std::move(text), "{{words}}", FreeTextExpression(words));
        text = ReplaceAll(std::move(text), "{{graph}}", from);
        text = ReplaceAll(std::move(text), "{{limit}}", limit);
        return ReplaceAll(std::move(text), "{{offset}}", offset);
    }

    // Words of punctuation alone find nothing in a free-text index.
    const std::string labelMatch = method != SearchMethod::VirtuosoTextIndex
                                       ? "FILTER(isLiteral(?l))\n    " + ContainsAll("?l", words)
                                   : FreeTextTerms(words).empty()
                                       ? std::string("FILTER(false)")
                                       : "?l bif:contains " + FreeTextExpression(words) + " .";
    const std::string type = "<" + std::string(kRdfType) + ">";
    // The first branch matches labels through any of the label predicates. The second matches the
    // subject's IRI text against every word, but only for subjects that have some rdf:type, and
    // then picks up a literal label if one exists. GROUP BY ?s with SAMPLE gives one row per
    // resource even when several labels or types match, and ORDER BY ?s keeps the pages cut by
    // LIMIT and OFFSET in a fixed order.
    return "SELECT ?s (SAMPLE(?l) AS ?label) (SAMPLE(?t) AS ?type)\n" + from +
           "WHERE {\n"
           "  { " +
           labelValues + "\n    ?s ?lp ?l .\n    " + labelMatch +
           " }\n"
           "  UNION\n"
           "  { ?s " +
           type + " ?anyType .\n    " + ContainsAll("?s", words) + "\n    OPTIONAL { " +
           labelValues +
           " ?s ?lp ?l . FILTER(isLiteral(?l)) } }\n"
           "  OPTIONAL { ?s " +
           type +
           " ?t }\n"
           "}\nGROUP BY ?s\nORDER BY ?s\nLIMIT " +
           limit + " OFFSET " + offset + "\n";
}

std::vector<SearchHit> SearchHits(const SparqlResults& results) {
    std::vector<SearchHit> hits;
    for (size_t row = 0; row < results.rows.size(); ++row) {
        const rdf::StringObj* subject = results.Find(row, "s");
        // Blank nodes, recognised by their "_:" prefix, count as having no IRI here.
        if (subject == nullptr || subject->IsLiteral() || subject->uri.starts_with("_:"))
            continue;
        SearchHit hit{subject->uri, {}, {}};
        if (const rdf::StringObj* label = results.Find(row, "label"))
            hit.label = label->IsLiteral() ? label->value : label->uri;
        // A literal ?type is ignored, and the type stays empty.
        if (const rdf::StringObj* type = results.Find(row, "type"); type && !type->IsLiteral())
            hit.type = type->uri;
        hits.push_back(std::move(hit));
    }
    return hits;
}

}  // namespace store
