// The search and neighbourhood requests as a store receives them, and the
// SPARQL results they are answered with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestHttpServer.h"
#include "sparql/CSparqlScanner.h"
#include "sparql/TokenCodes.h"
#include "store/Neighbourhood.h"
#include "store/ResourceSearch.h"
#include "store/SparqlSelect.h"
#include "store/StoreConnection.h"

namespace store {
namespace {

using store_test::HttpRequest;
using store_test::TestHttpServer;

// Every search is answered with no rows, because these tests look at the request, not at hits.
constexpr const char* kEmptyResults =
    "<?xml version=\"1.0\"?><sparql xmlns=\"http://www.w3.org/2005/sparql-results#\">"
    "<head><variable name=\"s\"/></head><results/></sparql>";

// Percent-decoding of a form value, written apart from the client's escaping.
std::string FormDecode(std::string_view text) {
    // A '%' with two more characters after it is decoded as hex, and '+' becomes a space; a '%' in
    // the last two places stays as it is.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// The query parameter of a request the store received.
std::string ReceivedQuery(const HttpRequest& request) {
    // target is the path with its query string, and the value runs to the next '&' or to the end.
    // For example, "/sparql?query=abc&x=1" gives start 8, end 17 and length 17 - 8 - 6 = 3.
    const size_t start = request.target.find("query=");
    const size_t end = request.target.find('&', start);
    return FormDecode(request.target.substr(
        start + 6, end == std::string::npos ? std::string::npos : end - start - 6));
}

// codes has every token in order; strings has only the T_STRING ones, in order.
struct Tokens {
    std::vector<int> codes;
    std::vector<std::string> strings;  // the string literals' contents, unescaped
};

// Cuts a request text with the request editor's own lexer.
Tokens Tokenize(const std::string& text) {
    Tokens tokens;
    sparql::CSparqlScanner scanner;
    scanner.SetText(text.data(), static_cast<int>(text.size()));
    for (int code = scanner.NextToken(); code != sparql::T_EOF; code = scanner.NextToken()) {
        tokens.codes.push_back(code);
        if (code == sparql::T_STRING) {
            const std::string& quoted = scanner.tokenText;
            std::string content;
            // The scanner keeps the closing quote, not the opening one.
            for (size_t i = 0; i + 1 < quoted.size(); ++i) {
                if (quoted[i] == '\\' && i + 2 < quoted.size()) {
                    const char escaped = quoted[++i];
                    content += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped;
                } else {
                    content += quoted[i];
                }
            }
            tokens.strings.push_back(content);
        }
    }
    return tokens;
}

class SearchRequestTest : public ::testing::Test {
protected:
    // Every request to /sparql gets the empty XML results with the SPARQL results content type.
    SearchRequestTest() : m_connection(InternetSettings{}, m_messages) {
        m_server.Route("/sparql", TestHttpServer::Fixed(200, kEmptyResults,
                                                        "Content-Type: "
                                                        "application/sparql-results+xml\r\n"));
    }

    // Sends the search for `text` and gives back the request text the store got.
    std::string Sent(const std::string& text, SearchMethod method) {
        std::string error;
        // Asks for a page of 50 from offset 0 in one named graph, with default-constructed
        // settings.
        const auto query = SearchQuery({text, "http://ex.org/g", 50, 0}, method, {}, error);
        EXPECT_TRUE(query) << error;
        SparqlResults results;
        EXPECT_TRUE(RunSparqlSelect(m_connection, m_server.Url("/sparql"), *query, results, error))
            << error;
        const std::vector<HttpRequest> requests = m_server.Requests();
        // The server keeps every request, so the last one is the search just sent; if there is
        // none, the text is empty.
        return requests.empty() ? std::string() : ReceivedQuery(requests.back());
    }

    rdf::RecordingMessageSink m_messages;
    StoreConnection m_connection;
    TestHttpServer m_server;
};

// Words that would change an unescaped request: each must reach the store as
// the string it is, in a request of exactly the shape a plain word gives.
TEST_F(SearchRequestTest, HostileWordsChangeOnlyTheSearchedText) {
    // Quotes, backslashes, braces, update keywords, a line break, triple quotes and a trailing
    // backslash.
    const std::vector<std::string> hostile = {
        "it\"s",      "back\\slash",  "\"}) } UNION { ?s ?p ?o } #",
        "{braces}",   "DELETE WHERE", "line\nbreak",
        "\"\"\"long", "end\\",
    };
    // The token codes of a plain one-word search are the shape every hostile single word must
    // keep.
    const Tokens plain = Tokenize(Sent("plain", SearchMethod::Scan));
    for (const std::string& words : hostile) {
        SCOPED_TRACE(words);
        const Tokens sent = Tokenize(Sent(words, SearchMethod::Scan));
        // SearchWords gives the words the search is made of, and every string literal sent must be
        // one of them.
        const std::vector<std::string> expectedWords = SearchWords(words);
        // One word: the same token sequence as the plain one.
        if (expectedWords.size() == 1) {
            // Inputs that split into several words are checked only through their literals.
            EXPECT_EQ(sent.codes, plain.codes);
        }
        for (const std::string& literal : sent.strings) {
            bool isAWord = false;
            for (const std::string& word : expectedWords)
                isAWord = isAWord || literal == word;
            EXPECT_TRUE(isAWord) << "unexpected literal: " << literal;
        }
        // At least one literal shows that the words did reach the store.
        EXPECT_FALSE(sent.strings.empty());
    }
}

TEST_F(SearchRequestTest, TextIndexExpressionKeepsOnlyWordCharacters) {
    // Only word characters are kept, so "Harb\"our}" becomes Harbour. Every word is quoted and
    // joined by AND, so OR stays a word; Harbour and light get a trailing '*', while OR and x do
    // not.
    const Tokens sent = Tokenize(Sent("Harb\"our} OR x light", SearchMethod::VirtuosoTextIndex));
    ASSERT_FALSE(sent.strings.empty());
    EXPECT_EQ(sent.strings.front(), "\"Harbour*\" AND \"OR\" AND \"x\" AND \"light*\"");
    // Four plain words give the same token codes, so the dropped characters added no tokens.
    EXPECT_EQ(sent.codes, Tokenize(Sent("a b c d", SearchMethod::VirtuosoTextIndex)).codes);
}

TEST(SearchQueryTest, TemplateMarkersAreFilledWithEscapedValues) {
    SearchSettings settings;
    // {{graph}} becomes "FROM <graph>" and a line break, and {{text}} becomes the text as one
    // escaped literal with its blank runs collapsed. {{words}} becomes the text-index expression
    // of the words, quotes dropped, as one escaped literal. {{limit}} and {{offset}} come from the
    // request.
    settings.userTemplate =
        "SELECT ?s ?label {{graph}}WHERE { ?label <urn:find> {{text}} . ?s <urn:l> ?label ."
        " ?label <urn:ft> {{words}} } LIMIT {{limit}} OFFSET {{offset}}";
    std::string error;
    const auto query = SearchQuery({"a\"b  c", "http://ex.org/g", 20, 40}, SearchMethod::Template,
                                   settings, error);
    ASSERT_TRUE(query) << error;
    EXPECT_EQ(*query,
              "SELECT ?s ?label FROM <http://ex.org/g>\nWHERE { ?label <urn:find> \"a\\\"b c\" . "
              "?s <urn:l> ?label . ?label <urn:ft> \"\\\"ab\\\" AND \\\"c\\\"\" } LIMIT 20 "
              "OFFSET 40");
}

TEST(SearchQueryTest, RefusesWhatCannotBeAsked) {
    SearchSettings badPredicate;
    // A '>' in a label predicate would end its IRI and add patterns.
    badPredicate.labelPredicates = {"http://ex.org/label> . ?x ?y <z"};
    SearchSettings noSubject;
    // The template must bind ?s, the hit's subject.
    noSubject.userTemplate = "SELECT ?x WHERE { ?x ?p {{text}} }";
    const struct {
        const char* name;
        SearchRequest request;
        SearchMethod method;
        SearchSettings settings;
        const char* error;
    } cases[] = {
        {"no words", {"  \t ", "", 50, 0}, SearchMethod::Scan, {}, "type a word"},
        {"graph",
         {"x", "http://ex.org/g> { ?s ?p ?o", 50, 0},
         SearchMethod::Scan,
         {},
         "the graph name"},
        {"relative graph", {"x", "graphs/g", 50, 0}, SearchMethod::Scan, {}, "the graph name"},
        {"label predicate", {"x", "", 50, 0}, SearchMethod::Scan, badPredicate, "label predicate"},
        {"template", {"x", "", 50, 0}, SearchMethod::Template, noSubject, "binds no ?s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(SearchQuery(c.request, c.method, c.settings, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(SearchSettingsTest, DefaultsAndSavedValues) {
    MemorySettingsStore settings;
    const SearchSettings defaults = LoadSearchSettings(settings);
    // Defaults read from an empty store: six label predicates and pages of 50.
    EXPECT_EQ(defaults.labelPredicates.size(), 6u);
    EXPECT_EQ(defaults.pageSize, 50);
    SearchSettings changed;
    changed.labelPredicates = {"http://ex.org/name", "http://ex.org/title"};
    changed.userTemplate = "SELECT ?s WHERE { ?s ?p {{text}} }";
    changed.pageSize = 20;
    // Saved into the same memory store, every changed field reads back.
    SaveSearchSettings(settings, changed);
    const SearchSettings read = LoadSearchSettings(settings);
    EXPECT_EQ(read.labelPredicates, changed.labelPredicates);
    EXPECT_EQ(read.userTemplate, changed.userTemplate);
    EXPECT_EQ(read.pageSize, 20);
}

TEST(NeighbourhoodTest, RefusesIrisThatCannotBeAsked) {
    // All three builders refuse an empty or relative IRI, and IRIs with a space, '>', '"', braces
    // or a backslash.
    for (const char* iri : {"", "relative/path", "http://ex.org/a b", "http://ex.org/a>b",
                            "http://ex.org/\"x", "http://ex.org/{x}", "http://ex.org/a\\b"}) {
        SCOPED_TRACE(iri);
        EXPECT_FALSE(IsRequestableIri(iri));
        EXPECT_FALSE(NeighbourhoodQuery({iri, "", 50, 0}));
        EXPECT_FALSE(NeighbourCountQuery(iri, ""));
    }
    // A graph name that is not an absolute IRI also refuses the query, while a urn: IRI is
    // accepted.
    EXPECT_FALSE(NeighbourhoodQuery({"http://ex.org/a", "not a graph", 50, 0}));
    EXPECT_TRUE(NeighbourhoodQuery({"urn:isbn:0451450523", "", 50, 0}));
}

TEST(NeighbourhoodTest, StatementsAfterAPage) {
    const NeighbourCounts counts{30, 100};
    // The results match the sum of both counts less offset and limit, floored at zero: 30 + 100 -
    // 0 - 50 = 80, while 130 - 100 - 50 and 130 - 0 - 200 both give 0.
    EXPECT_EQ(StatementsAfter({"urn:x", "", 50, 0}, counts), 80);
    EXPECT_EQ(StatementsAfter({"urn:x", "", 50, 100}, counts), 0);
    EXPECT_EQ(StatementsAfter({"urn:x", "", 200, 0}, counts), 0);
}

TEST(SearchHitsTest, BlankNodesAreNoHitsAndMissingFieldsStayEmpty) {
    SparqlResults results;
    results.variables = {"s", "label", "type"};
    // One full row, one row whose subject is a blank node, and one with only a subject.
    results.rows = {
        {{"s", rdf::StringObj::Resource("http://ex.org/a")},
         {"label", rdf::StringObj::Literal("A & B",
                                           "http://www.w3.org/1999/02/22-rdf-syntax-ns#"
                                           "langString",
                                           "en")},
         {"type", rdf::StringObj::Resource("http://ex.org/T")}},
        {{"s", rdf::StringObj::Resource("_:b0")}},
        {{"s", rdf::StringObj::Resource("http://ex.org/c")}},
    };
    // The blank-node row is dropped, the label is the literal's text without its language, and
    // absent fields give empty strings.
    const std::vector<SearchHit> hits = SearchHits(results);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].iri, "http://ex.org/a");
    EXPECT_EQ(hits[0].label, "A & B");
    EXPECT_EQ(hits[0].type, "http://ex.org/T");
    EXPECT_EQ(hits[1].iri, "http://ex.org/c");
    EXPECT_EQ(hits[1].label, "");
    EXPECT_EQ(hits[1].type, "");
}

TEST(SparqlSelectTest, RefusalsAndFailuresGiveOneLine) {
    TestHttpServer server;
    server.Route("/sparql",
                 TestHttpServer::Fixed(400, "Parse error: unexpected token\nat line 3\n"));
    rdf::RecordingMessageSink messages;
    StoreConnection connection(InternetSettings{}, messages);
    SparqlResults results;
    std::string error;
    EXPECT_FALSE(RunSparqlSelect(connection, server.Url("/sparql"), "SELECT * {}", results, error));
    // The message carries the status and only the first line of the body.
    EXPECT_EQ(error, "the store answered with status 400: Parse error: unexpected token");
    ASSERT_EQ(server.Requests().size(), 1u);
    // The request asks for a SPARQL results format.
    EXPECT_NE(server.Requests()[0].headers.at("accept").find("application/sparql-results"),
              std::string::npos);
    // A server that answers every request with 400 is not taken for a Virtuoso endpoint.
    EXPECT_FALSE(IsVirtuosoEndpoint(connection, server.Url("/sparql")));
}

}  // namespace
}  // namespace store
