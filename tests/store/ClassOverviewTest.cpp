// The class overview of a loaded graph, and the store's grouped counts read
// back into the same shape.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "rdf/CDOMRDFgraph.h"
#include "store/ClassOverview.h"
#include "store/ClassOverviewRequest.h"

namespace store {
namespace {

const std::string kLib = "http://example.org/lib#";
const std::string kId = "http://example.org/id/";
const std::string kType = "http://www.w3.org/1999/02/22-rdf-syntax-ns#type";
const std::string kString = "http://www.w3.org/2001/XMLSchema#string";

// Builds the overview group for a class in the lib namespace.
OverviewGroup Class(const std::string& name) {
    return {GroupKind::Class, kLib + name};
}

rdf::StringObj Text(const std::string& value) {
    return rdf::StringObj::Literal(value, kString);
}

// Two books by one author who is also a translator (two types), an untyped
// publisher in the id namespace and a blank node for a place.
rdf::CDOMRDFgraph SmallLibrary() {
    rdf::CDOMRDFgraph graph;
    graph.Reset();
    auto resource = [](const std::string& iri) { return rdf::StringObj::Resource(iri); };
    for (const char* book : {"book/1", "book/2"}) {
        graph.AddTriple(kId + book, kType, resource(kLib + "Book"));
        graph.AddTriple(kId + book, kLib + "title", Text(book));
        graph.AddTriple(kId + book, kLib + "author", resource(kId + "person/ada"));
    }
    graph.AddTriple(kId + "book/1", kLib + "publisher", resource(kId + "org/press"));
    graph.AddTriple(kId + "book/2", kLib + "publisher", resource(kId + "org/press"));
    graph.AddTriple(kId + "person/ada", kType, resource(kLib + "Author"));
    graph.AddTriple(kId + "person/ada", kType, resource(kLib + "Translator"));
    graph.AddTriple(kId + "person/ada", kLib + "name", Text("Ada"));
    // genid7 is given as a plain resource name, yet the test expects it to land in the blank-node
    // group rather than in a namespace group.
    graph.AddTriple(kId + "person/ada", kLib + "born", resource("genid7"));
    graph.AddTriple("genid7", kLib + "name", Text("Harbour"));
    return graph;
}

TEST(ClassOverviewTest, OnePassCountsGroupsLinksAndLiterals) {
    // Each subject falls into one group per type. An untyped subject falls into its namespace
    // group or into the blank-node group. Links count statements between groups, literalPredicates
    // count literal-valued statements per group, and type statements appear as neither.
    const ClassOverview overview = OverviewOfGraph(SmallLibrary());
    const OverviewGroup press{GroupKind::Namespace, kId + "org/"};
    const OverviewGroup blank{GroupKind::BlankNodes, ""};

    std::map<OverviewGroup, long long> instances;
    for (const auto& [group, counts] : overview.groups)
        instances[group] = counts.instances;
    const std::map<OverviewGroup, long long> expectedInstances = {
        {Class("Book"), 2}, {Class("Author"), 1}, {Class("Translator"), 1}, {press, 1}, {blank, 1}};
    EXPECT_EQ(instances, expectedInstances);

    // Ada's statements count once for each of her two types.
    const std::map<OverviewLink, long long> expectedLinks = {
        {{Class("Book"), kLib + "author", Class("Author")}, 2},
        {{Class("Book"), kLib + "author", Class("Translator")}, 2},
        {{Class("Book"), kLib + "publisher", press}, 2},
        {{Class("Author"), kLib + "born", blank}, 1},
        {{Class("Translator"), kLib + "born", blank}, 1},
    };
    EXPECT_EQ(overview.links, expectedLinks);

    // Only the two titles are literal statements of Book, and the place's name is counted under
    // the blank-node group.
    const std::map<std::string, long long> bookLiterals = {{kLib + "title", 2}};
    EXPECT_EQ(overview.groups.at(Class("Book")).literalPredicates, bookLiterals);
    const std::map<std::string, long long> placeLiterals = {{kLib + "name", 1}};
    EXPECT_EQ(overview.groups.at(blank).literalPredicates, placeLiterals);
}

TEST(ClassOverviewTest, NamespaceIsTheIriUpToItsLastSeparator) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://x.org/id/person/7", "http://x.org/id/person/"},
        {"http://x.org/ns#Book", "http://x.org/ns#"},
        {"http://x.org/id/", "http://x.org/id/"},
        {"urn:isbn:0451450523", "urn:isbn:"},
        {"nothing", ""},
    };
    // The namespace is the IRI cut after its last '/', '#' or ':', keeping the separator. An IRI
    // with none of these has an empty namespace.
    for (const auto& [iri, expected] : cases)
        EXPECT_EQ(NamespaceOf(iri), expected) << iri;
}

// One result row of the overview request; an empty value leaves the
// variable unbound.
std::map<std::string, rdf::StringObj> Row(const std::string& st, const std::string& sk,
                                          const std::string& p, const std::string& ot,
                                          const std::string& ok, const std::string& n) {
    std::map<std::string, rdf::StringObj> row;
    if (!st.empty())
        row["st"] = rdf::StringObj::Resource(st);
    if (!sk.empty())
        row["sk"] = Text(sk);
    if (!p.empty())
        row["p"] = rdf::StringObj::Resource(p);
    if (!ot.empty())
        row["ot"] = rdf::StringObj::Resource(ot);
    if (!ok.empty())
        row["ok"] = Text(ok);
    // Every row gets its count as an integer literal.
    row["n"] = rdf::StringObj::Literal(n, "http://www.w3.org/2001/XMLSchema#integer");
    return row;
}

TEST(ClassOverviewTest, StoreRowsAddUpIntoTheOverview) {
    SparqlResults results;
    results.variables = {"st", "sk", "p", "ot", "ok", "n"};
    // The sk key names the subject's group: 't' for a class given in st, 'n' followed by a
    // namespace, or 'b' for blank nodes. ok names the object's group the same way, with 'l' for a
    // literal. A row without p counts instances; a row with p counts a link or a literal
    // predicate.
    results.rows = {
        Row(kLib + "Book", "t", "", "", "", "2"),
        Row("", "n" + kId + "org/", "", "", "", "1"),
        Row(kLib + "Book", "t", kLib + "title", "", "l", "1"),
        // A store that splits a group sends it in parts.
        Row(kLib + "Book", "t", kLib + "title", "", "l", "1"),
        Row(kLib + "Book", "t", kLib + "author", kLib + "Author", "t", "2"),
        Row(kLib + "Book", "t", kLib + "publisher", "", "n" + kId + "org/", "2"),
        Row("", "b", kLib + "name", "", "l", "1"),
    };
    ClassOverview overview;
    std::string error;
    ASSERT_TRUE(ReadClassOverview(results, overview, error)) << error;
    EXPECT_EQ(overview.groups.at(Class("Book")).instances, 2);
    EXPECT_EQ(overview.groups.at(Class("Book")).literalPredicates.at(kLib + "title"), 2);
    EXPECT_EQ(overview.groups.at({GroupKind::Namespace, kId + "org/"}).instances, 1);
    EXPECT_EQ(overview.groups.at({GroupKind::BlankNodes, ""}).literalPredicates.at(kLib + "name"),
              1);
    const std::map<OverviewLink, long long> expectedLinks = {
        {{Class("Book"), kLib + "author", Class("Author")}, 2},
        {{Class("Book"), kLib + "publisher", {GroupKind::Namespace, kId + "org/"}}, 2},
    };
    EXPECT_EQ(overview.links, expectedLinks);
    // StatementCount adds up the link and literal counts only: 2 titles, 2 authors, 2 publishers
    // and 1 blank-node name make 7. The instance rows are left out.
    EXPECT_EQ(overview.StatementCount(), 7);
}

// Asked a page at a time, the request's last row says the overview is whole.
TEST(ClassOverviewTest, TheLastRowTellsTheOverviewIsWhole) {
    SparqlResults results;
    // The extra variable end marks the last page, and a row that binds only end sets ended.
    results.variables = {"st", "sk", "p", "ot", "ok", "n", "end"};
    results.rows = {Row(kLib + "Book", "t", "", "", "", "2")};
    ClassOverview overview;
    std::string error;
    bool ended = false;
    ASSERT_TRUE(ReadClassOverview(results, overview, error, &ended)) << error;
    // No row on this page binds end, so the overview is not yet whole.
    EXPECT_FALSE(ended);
    // This page's count of 1 adds to the 2 read before, and its end row completes the overview.
    results.rows = {Row(kLib + "Book", "t", "", "", "", "1"), {{"end", Text("end")}}};
    ASSERT_TRUE(ReadClassOverview(results, overview, error, &ended)) << error;
    EXPECT_TRUE(ended);
    EXPECT_EQ(overview.groups.at(Class("Book")).instances, 3);  // pages add up
}

TEST(ClassOverviewTest, RowsTheRequestDoesNotMakeAreRefused) {
    const std::vector<std::map<std::string, rdf::StringObj>> bad = {
        Row(kLib + "Book", "x", "", "", "", "2"),               // unknown key
        Row("", "t", "", "", "", "2"),                          // class key without a class
        Row(kLib + "Book", "t", "", "", "", "two"),             // not a count
        Row(kLib + "Book", "t", kLib + "author", "", "", "1"),  // link without object group
    };
    for (const auto& row : bad) {
        SparqlResults results;
        results.rows = {row};
        ClassOverview overview;
        std::string error;
        EXPECT_FALSE(ReadClassOverview(results, overview, error));
        // Each refusal names the offending row by its 1-based position, so the single row here is
        // row 1.
        EXPECT_NE(error.find("row 1"), std::string::npos) << error;
    }
}

TEST(ClassOverviewTest, GraphNamesThatCannotBeInARequestAreRefused) {
    // The graph name is checked before it goes into FROM: a name that would close the IRI, has no
    // scheme, or holds a space is refused.
    EXPECT_FALSE(ClassOverviewQuery("http://x.org/g> } DROP ALL { <http://x.org/h"));
    EXPECT_FALSE(ClassOverviewQuery("no scheme"));
    EXPECT_FALSE(ClassOverviewQuery("http://x.org/a b"));
    const std::optional<std::string> query = ClassOverviewQuery("http://x.org/g");
    ASSERT_TRUE(query);
    EXPECT_NE(query->find("FROM <http://x.org/g>"), std::string::npos);
    // An empty graph name leaves FROM out of the query.
    EXPECT_EQ(ClassOverviewQuery("")->find("FROM"), std::string::npos);
    // The pages of a class and of a graph check their names the same way.
    EXPECT_FALSE(ClassInstancesQuery("http://x.org/g", "http://x.org/C> } #", 100, 0));
    // A bad class IRI is refused, and so is a bad graph name such as 'g', which has no scheme.
    EXPECT_FALSE(ClassInstancesQuery("g", "http://x.org/C", 100, 0));
    EXPECT_FALSE(GraphFirstPageQuery("http://x.org/g> } #", 100));
    const std::optional<std::string> page = ClassInstancesQuery("", "http://x.org/C", 100, 200);
    ASSERT_TRUE(page);
    // Limit and offset are written as given, after ORDER BY ?s, so the pages follow one fixed
    // order.
    EXPECT_NE(page->find("ORDER BY ?s LIMIT 100 OFFSET 200"), std::string::npos) << *page;
}

TEST(ClassOverviewTest, TheDrawingsUrlNamesItsStoreAndGraph) {
    // For this store kind, the endpoint is the base address with '/sparql' appended. The URL must
    // read back to that endpoint and the same graph, whether the graph is named or empty.
    const StoreAddress tarn{StoreKind::TarnStore, "http://127.0.0.1:1/store"};
    for (const std::string graph : {"http://x.org/g", ""}) {
        const std::string url = ClassOverviewUrl(tarn, graph);
        const std::optional<ClassOverviewRequestUrl> read = ClassOverviewOfUrl(url);
        ASSERT_TRUE(read) << url;
        EXPECT_EQ(read->endpoint, "http://127.0.0.1:1/store/sparql");
        EXPECT_EQ(read->graph, graph);
        // Any other request to the same endpoint is not an overview.
        EXPECT_FALSE(ClassOverviewOfUrl(url + "%20LIMIT%201"));
    }
    // A graph name that cannot go into the request gives an empty URL.
    EXPECT_TRUE(ClassOverviewUrl(tarn, "http://x.org/a b").empty());
    // A URL that does not carry the overview request is not read as one.
    EXPECT_FALSE(ClassOverviewOfUrl("http://127.0.0.1:1/store?graph=http://x.org/g"));
}

}  // namespace
}  // namespace store
