// The bundled store answered over HTTP, read the way Orb reads it: Orb's
// store connection and URL forms for the requests, Orb's RDF/XML parser for
// the replies, the store vocabulary of rdf/Namespaces.h for the graph and rule
// lists. Only the reply headers (content types) are read with libcurl directly.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TarnStoreProcess.h"
#include "rdf/CStringRDFparser.h"
#include "rdf/MessageSink.h"
#include "rdf/Namespaces.h"
#include "store/StoreConnection.h"
#include "store/StoreUrls.h"

namespace {

using store::EscapeUrlText;
using testsupport::TarnStoreProcess;

// Bases of the graph names, rule-set names and demo vocabulary. Each test adds a relative path
// such as "library/catalogue" to one of these.
const std::string kGraphs = "http://graphs.tarndb.org/";
const std::string kRules = "http://rules.tarndb.org/";
const std::string kLib = "http://demo.tarndb.org/ns/library#";

// Reply: the HTTP status, and the body or error text that the Errors test compares against
// expected message starts.
struct Reply {
    long status = 0;
    std::string body;  // the body of a 200 reply, or the error text of any other
};

// One GET through Orb's store connection: a 200 body arrives through the chunk
// sink, any other status leaves its body in the error buffer.
Reply Get(const std::string& url) {
    // Any message that reaches this sink fails the test, at the loop after the transfer.
    rdf::RecordingMessageSink messages;
    store::StoreConnection connection(store::InternetSettings{}, messages);
    store::UrlParts parts;
    Reply reply;
    // The failure is reported, but the request is still attempted, so the test goes on and shows
    // what the store did.
    EXPECT_TRUE(store::CrackUrl(url, parts)) << url;
    std::string errorText;
    store::TransferResult transfer;
    const bool ok = store::HttpGet(
        [&reply](const char* data, size_t size) {
            reply.body.append(data, size);
            return true;
        },
        &errorText, connection, parts, &transfer);
    reply.status = transfer.status;
    // On failure the error text is added to the body, so callers find a non-200 reply's message in
    // `body` either way.
    if (!ok)
        reply.body += errorText;
    // ADD_FAILURE is non-fatal, so the reply is still returned and the caller's own checks also
    // run.
    for (const auto& entry : messages.entries)
        ADD_FAILURE() << url << ": " << entry.text;
    return reply;
}

// libcurl write callback: it takes size × count bytes and returns that count. A different count
// would tell libcurl that writing failed.
size_t Append(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// The reply's Content-Type, read with libcurl (Orb itself does not look at it).
std::string ContentTypeOf(const std::string& url) {
    std::string body;
    // The body is downloaded only because libcurl needs somewhere to write it; only the header is
    // used.
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    EXPECT_EQ(curl_easy_perform(curl), CURLE_OK) << url;
    char* type = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
    // The string libcurl gives for CURLINFO_CONTENT_TYPE belongs to the handle, so it is copied
    // before curl_easy_cleanup frees it. A reply without the header gives "".
    std::string result = type ? type : "";
    curl_easy_cleanup(curl);
    return result;
}

// The object is kept whole: `value` holds a literal's text and `uri` a resource's IRI, and
// ConstructRequests reads whichever is set.
struct Triple {
    std::string subject, predicate;
    rdf::StringObj object;
};

// Keeps every triple the parser delivers, in order, for the tests to inspect after the parse.
class CollectingParser : public rdf::CStringRDFparser {
public:
    std::vector<Triple> triples;

protected:
    void OnTriple(const std::string& s, const std::string& p, const rdf::StringObj& o) override {
        triples.push_back({s, p, o});
    }
};

// Parses a reply with Orb's parser; fails the test with the parser's message.
std::vector<Triple> Parse(const std::string& body, const std::string& base) {
    // Begin sets the base IRI that relative names are resolved against. A 2 500-byte body is fed
    // as 1 000, 1 000 and 500 bytes with `false`, then ended with an empty `true` call. Pieces can
    // split a tag or a multibyte character.
    CollectingParser parser;
    parser.Begin(base);
    // Fed in small pieces, as the network delivers them.
    bool ok = true;
    for (size_t at = 0; ok && at < body.size(); at += 1000) {
        ok = parser.Feed(body.data() + at, std::min<size_t>(1000, body.size() - at), false);
    }
    // The closing call is made only if every piece was accepted. On failure the triples collected
    // so far are still returned after the test is marked failed.
    ok = ok && parser.Feed(nullptr, 0, true);
    EXPECT_TRUE(ok) << parser.ErrorText() << "\n" << body.substr(0, 2000);
    return parser.triples;
}

// subject -> (local name in the store vocabulary -> value)
std::map<std::string, std::map<std::string, std::string>> StoreVocabulary(
    const std::vector<Triple>& triples) {
    // Keeps only the triples whose predicate starts with kGroNs, keyed by subject and by the rest
    // of the predicate after that namespace. A repeated subject and name keeps its last value, and
    // objects are read as literal text.
    std::map<std::string, std::map<std::string, std::string>> out;
    const std::string gro(rdf::kGroNs);
    for (const auto& t : triples) {
        if (t.predicate.rfind(gro, 0) == 0)
            out[t.subject][t.predicate.substr(gro.size())] = t.object.value;
    }
    return out;
}

class TarnStoreE2E : public ::testing::Test {
protected:
    TarnStoreProcess store;
};

// The graph list must be RDF/XML describing exactly eight graphs, each with a tripleCount and a
// 20-character timeStamp. Fetching each graph must then give that many triples.
TEST_F(TarnStoreE2E, GraphListGivesEveryGraphItsSizeAndEveryGraphHasThatSize) {
    Reply list = Get(store::GraphListUrl(store.StoreUrl()));
    ASSERT_EQ(list.status, 200) << list.body;
    EXPECT_NE(ContentTypeOf(store::GraphListUrl(store.StoreUrl())).find("application/rdf+xml"),
              std::string::npos);
    auto graphs = StoreVocabulary(Parse(list.body, store.StoreUrl()));

    const std::map<std::string, std::string> expectedCounts = {
        {"library/catalogue", "234"},          {"library/people", "59"},
        {"library/vocabulary", "153"},         {"library/circulation/2023", "10000"},
        {"library/circulation/2024", "12000"}, {"org/branches", "131"},
        {"places/gazetteer", "138"},           {"samples/awkward-names", "34"},
    };
    ASSERT_EQ(graphs.size(), expectedCounts.size());
    for (const auto& [name, count] : expectedCounts) {
        // `graphs[...]` inserts an empty entry for a graph that is missing from the list. The
        // count() guards then turn a missing property into "" or 0, and the test fails instead of
        // throwing.
        const auto& described = graphs[kGraphs + name];
        EXPECT_EQ(described.count("tripleCount") ? described.at("tripleCount") : "", count) << name;
        EXPECT_EQ(described.count("timeStamp") ? described.at("timeStamp").size() : 0u, 20u)
            << name;

        // The graph itself, its name escaped as Orb sends it.
        Reply graph = Get(store::GraphUrl(store.StoreUrl(), kGraphs + name));
        ASSERT_EQ(graph.status, 200) << name << ": " << graph.body;
        // The parsed triple count is compared as text, because tripleCount is read from the list
        // as a literal string.
        EXPECT_EQ(std::to_string(Parse(graph.body, kGraphs + name).size()), count) << name;
    }
}

// There must be exactly two rule sets, each listed with nbRules "5" and a timeStamp. Each one's
// text is served as text/plain and contains a `PREFIX lib:` line.
TEST_F(TarnStoreE2E, RuleListAndRuleText) {
    Reply list = Get(store::RuleListUrl(store.StoreUrl()));
    ASSERT_EQ(list.status, 200) << list.body;
    auto rules = StoreVocabulary(Parse(list.body, store.StoreUrl()));
    ASSERT_EQ(rules.size(), 2u);
    // Each name is a const char* literal copied into a std::string, so `kRules + name` is a string
    // concatenation.
    for (const std::string name : {"library/inverse-links", "library/schema-entailment"}) {
        EXPECT_EQ(rules[kRules + name]["nbRules"], "5") << name;
        EXPECT_FALSE(rules[kRules + name]["timeStamp"].empty()) << name;
        const std::string url = store::RuleUrl(store.StoreUrl(), kRules + name);
        Reply text = Get(url);
        // EXPECT rather than ASSERT, so the content type and the text are still checked when the
        // status is wrong.
        EXPECT_EQ(text.status, 200);
        const std::string type = ContentTypeOf(url);
        EXPECT_EQ(type.rfind("text/plain", 0), 0u) << type;
        EXPECT_NE(text.body.find("PREFIX lib:"), std::string::npos);
    }
}

TEST_F(TarnStoreE2E, ConstructRequestsAsTheClientBuildsThem) {
    const std::string titles = "PREFIX lib: <" + kLib +
                               ">\r\nCONSTRUCT { ?w lib:title ?t }\nWHERE { ?w lib:title ?t .\n"
                               "  FILTER (lang(?t) = \"el\") }";
    std::string withLf = titles;
    // Only the first '\r' is removed, which turns the one CRLF after the PREFIX line into LF.
    withLf.erase(withLf.find('\r'), 1);

    // `graphs` are relative names, prefixed with kGraphs before the URL is built. `objects` is
    // compared as an exact set, so both missing and extra objects fail.
    struct Case {
        std::string what, query;
        std::vector<std::string> graphs;
        std::set<std::string> objects;  // expected object values
    };
    // A long request, as generated requests are: 600 works listed by name, of
    // which one has a Greek title; more than 20 000 characters, three times
    // that once escaped.
    std::string works;
    for (int i = 1; i <= 600; ++i) {
        char id[8];
        std::snprintf(id, sizeof id, "%04d", i);
        works += " <http://demo.tarndb.org/id/work/W" + std::string(id) + ">";
    }
    const std::string longRequest = "PREFIX lib: <" + kLib +
                                    ">\nCONSTRUCT { ?w lib:title ?t }\nWHERE { VALUES ?w {" +
                                    works + " }\n ?w lib:title ?t . FILTER (lang(?t) = \"el\") }";
    // Guards the case's purpose: if the text were shortened, the "more than 20 000 characters"
    // case would no longer test a long URL.
    ASSERT_GT(longRequest.size(), 20000u);

    const std::vector<Case> cases = {
        // Only titles: the Greek chapter names of the same work must not appear.
        {"one graph", withLf, {"library/catalogue"}, {"Η κουζίνα του νησιού"}},
        {"a graph without such titles", withLf, {"library/people"}, {}},
        {"rules named in the request",
         "PREFIX lib: <" + kLib + ">\nCONSTRUCT { ?p lib:wrote ?w }\nFROM RULES <" + kRules +
             "library/inverse-links>\nWHERE { ?p lib:wrote <http://demo.tarndb.org/id/work/W0009> "
             ". ?p lib:wrote ?w }",
         {"library/catalogue"},
         {"http://demo.tarndb.org/id/work/W0001", "http://demo.tarndb.org/id/work/W0009"}},
        {"a request of more than 20 000 characters",
         longRequest,
         {"library/catalogue"},
         {"Η κουζίνα του νησιού"}},
        // Escapes and percent signs in the text reach the store as written.
        {"percent signs",
         "CONSTRUCT { ?w <http://x/p> <http://x/caf%C3%A9>, \"50%\" } WHERE { ?w a ?c }",
         {"library/people"},
         {"http://x/caf%C3%A9", "50%"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> graphNames;
        for (const auto& g : c.graphs)
            graphNames.push_back(kGraphs + g);
        // QueryUrl escapes the query text and adds the graph names. The same URL then serves as
        // the base for parsing the reply.
        const std::string url = store::QueryUrl(store.StoreUrl(), c.query, graphNames);
        Reply reply = Get(url);
        ASSERT_EQ(reply.status, 200) << c.what << ": " << reply.body;
        std::set<std::string> objects;
        for (const auto& t : Parse(reply.body, url))
            objects.insert(t.object.value.empty() ? t.object.uri : t.object.value);
        EXPECT_EQ(objects, c.objects) << c.what;
    }
}

// Each case adds a raw query string to the store's base URL. The status and the start of the
// message are checked, and a 404 body must be one line ending in a single newline.
TEST_F(TarnStoreE2E, ErrorsCarryTheirStatusAndAOneLineMessage) {
    struct Case {
        std::string query;
        long status;
        std::string messageStart;
    };
    const std::vector<Case> cases = {
        {"?graph=" + kGraphs + "no/such/graph", 404, "unknown graph: " + kGraphs + "no/such/graph"},
        {"?rule=" + kRules + "no-such-rules", 404, "unknown rule set: "},
        {"?query=" + EscapeUrlText("CONSTRUCT { ?s ?p ?o } WHERE { ?s ?p"), 400, "error at 1:"},
        {"?query=" + EscapeUrlText("SELECT ?s WHERE { ?s ?p ?o }"), 400,
         "SELECT requests are answered at"},
        {"?query=" + EscapeUrlText("CONSTRUCT { ?s ?p ?o } WHERE { ?s ?p ?o }") +
             "&default-graph-uri=" + EscapeUrlText(kGraphs + "missing"),
         404, "unknown graph: "},
    };
    for (const auto& c : cases) {
        Reply reply = Get(store.StoreUrl() + c.query);
        EXPECT_EQ(reply.status, c.status) << c.query << ": " << reply.body;
        EXPECT_EQ(reply.body.rfind(c.messageStart, 0), 0u) << reply.body;
        if (c.status == 404) {
            // The first newline must be the last character. A body with no newline gives npos and
            // fails, and so does one with two lines.
            EXPECT_EQ(reply.body.find('\n'), reply.body.size() - 1) << reply.body;
        }
    }
}

// Row 17 of the awkward-names graph carries predicates that start with a digit or a hyphen,
// contain a dot, use non-Latin letters, end in a fragment or look like a query string. Its
// literals hold markup characters, a CDATA end marker, LF, CRLF, tabs and surrounding spaces. Each
// must come back from the store's RDF/XML unchanged.
TEST_F(TarnStoreE2E, AwkwardPredicatesAndLiteralsReachTheClientIntact) {
    const std::string name = kGraphs + "samples/awkward-names";
    Reply reply = Get(store::GraphUrl(store.StoreUrl(), name));
    ASSERT_EQ(reply.status, 200) << reply.body;
    std::map<std::string, std::string> byPredicate;
    for (const auto& t : Parse(reply.body, name)) {
        // Only that subject's triples are kept; a predicate that repeats keeps its last value.
        if (t.subject == "http://demo.tarndb.org/import/2019-stocktake/row/17")
            byPredicate[t.predicate] = t.object.value;
    }
    const std::string col = "http://demo.tarndb.org/import/2019-stocktake/column";
    const std::vector<std::pair<std::string, std::string>> expected = {
        {col + "/1st-count", "14"},
        {col + "/2019checked", "yes"},
        {col + "/shelf.mark", "942.81 SAL"},
        {col + "/-notes", "missing dust jacket"},
        {col + "/棚番号", "C-12"},
        {col + "#9a", "column 9a"},
        {col + "?sheet=2&col=B", "query-shaped predicate"},
        {col + "/remarks", "Price <£5> & \"worn\" — see ]]> in the old export"},
        {col + "/multiline", "first line\nsecond line\n\tindented third line"},
        {col + "/carriageReturn", "windows\r\nline end"},
        {col + "/spaces", "  leading and trailing  "},
    };
    for (const auto& [predicate, value] : expected) {
        // ASSERT stops before `byPredicate[predicate]` can insert an empty value and report a
        // misleading mismatch.
        ASSERT_TRUE(byPredicate.count(predicate)) << predicate;
        EXPECT_EQ(byPredicate[predicate], value) << predicate;
    }
}

// The demo catalogue must be readable and the store binary executable. A store given a data
// directory that does not exist must throw std::runtime_error from its constructor instead of
// starting.
TEST(TarnStoreSupport, DemoFilesExistAndAnUnstartableStoreIsReported) {
    EXPECT_EQ(::access(testsupport::DemoCatalogPath().c_str(), R_OK), 0);
    EXPECT_EQ(::access(testsupport::TarnStoreExecutable().c_str(), X_OK), 0);
    testsupport::TarnStoreOptions bad;
    bad.dataDir = "/nonexistent/tarn-store-data";
    EXPECT_THROW(TarnStoreProcess store(bad), std::runtime_error);
}

}  // namespace
