// The requests of a graph fetched in parts, and which URLs are asked that way.
#include "store/EndpointGraphFetch.h"

#include <gtest/gtest.h>

#include "store/EndpointPartRequests.h"
#include "store/EndpointRequests.h"
#include "store/StoreUrls.h"

namespace store {
namespace {

TEST(EndpointGraphFetch, OnlyAGraphAskedAsLoadGraphAsksItIsFetchedInParts) {
    const std::string endpoint = "http://h:8890/sparql";
    const std::string asked = QueryUrl(endpoint, *EndpointGraphQuery("http://g/x"), {});
    const std::optional<EndpointGraphUrl> graph = EndpointGraphOfUrl(asked);
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->endpoint, endpoint);
    EXPECT_EQ(graph->graphName, "http://g/x");
    for (const std::string& other :
         {QueryUrl(endpoint, "CONSTRUCT { ?s ?p ?o } WHERE { ?s ?p ?o }", {}),
          QueryUrl(endpoint, *EndpointGraphQuery("http://g/x"), {"http://g/y"}),
          GraphUrl(endpoint, "http://g/x"), endpoint + "?a=1&query=x", endpoint}) {
        EXPECT_FALSE(EndpointGraphOfUrl(other)) << other;
    }
}

TEST(EndpointGraphFetch, PartRequestsTakeOnlyHexBoundsAndSafeIris) {
    EXPECT_EQ(
        *EndpointPartQuery("http://g/x", {{"http://p/a", "http://p/b"}, "3a", "5c"}),
        "CONSTRUCT { ?s ?p ?o } WHERE { VALUES ?p { <http://p/a> <http://p/b> } GRAPH "
        "<http://g/x> { ?s ?p ?o FILTER(MD5(STR(?s)) >= \"3a\" && MD5(STR(?s)) < \"5c\") } }");
    EXPECT_EQ(*EndpointPartQuery("http://g/x", {{}, "", "8"}),
              "CONSTRUCT { ?s ?p ?o } WHERE { GRAPH <http://g/x> { ?s ?p ?o "
              "FILTER(MD5(STR(?s)) < \"8\") } }");
    const std::string counts = *EndpointPartCountQuery("http://g/x", {{"http://p/a"}, "a3", ""}, 3);
    EXPECT_NE(counts.find("SUBSTR(MD5(STR(?s)), 1, 3)"), std::string::npos);
    EXPECT_NE(counts.find("GROUP BY ?part"), std::string::npos);
    EXPECT_NE(EndpointPredicateCountQuery("http://g/x")->find("GROUP BY ?p "), std::string::npos);
    EXPECT_EQ(PartCountSubject("a3"), "urn:x-orb:part:a3");
    const std::vector<std::pair<std::string, PartRange>> refused = {
        {"http://g/x", {{}, "A3", ""}},     {"http://g/x", {{}, "", "\") } #"}},
        {"http://g/x> } #", {{}, "a", ""}}, {"http://g/x", {{"http://p/a> } #"}, "", ""}},
        {"http://g/x", {{""}, "", ""}},
    };
    for (const auto& [name, range] : refused) {
        EXPECT_FALSE(EndpointPartQuery(name, range)) << name;
        EXPECT_FALSE(EndpointPartCountQuery(name, range, 2)) << name;
    }
    EXPECT_FALSE(EndpointPredicateCountQuery("http://g/x> } #"));
    EXPECT_FALSE(EndpointGraphCountQuery("http://g/x> } #"));
    EXPECT_NE(EndpointGraphCountQuery("http://g/x")->find("<http://g/x> gro:tripleCount ?n"),
              std::string::npos);
    EXPECT_FALSE(EndpointPartCountQuery("http://g/x", {}, 0));
}

// Parts are packed up to the target; one too large stands alone (and is cut
// by hash later); hash ranges cover the parent's range without gaps.
TEST(EndpointGraphFetch, PartsArePackedUnderTheTargetAndCoverTheirParent) {
    const std::vector<CountedPart> byPredicate =
        PackPredicates({{"a", 300}, {"b", 500}, {"c", 1500}, {"d", 200}, {"e", 100}}, 900);
    ASSERT_EQ(byPredicate.size(), 3u);
    EXPECT_EQ(byPredicate[0].range.predicates, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(byPredicate[0].count, 800);
    EXPECT_EQ(byPredicate[1].range.predicates, (std::vector<std::string>{"c"}));
    EXPECT_EQ(byPredicate[2].range.predicates, (std::vector<std::string>{"d", "e"}));

    const PartRange parent{{"c"}, "3", "8"};
    const std::vector<CountedPart> byHash =
        PackHashGroups(parent, {{"31", 400}, {"45", 400}, {"5a", 1200}, {"7f", 100}}, 900);
    ASSERT_EQ(byHash.size(), 3u);
    EXPECT_EQ(byHash[0].range, (PartRange{{"c"}, "3", "5a"}));
    EXPECT_EQ(byHash[0].count, 800);
    EXPECT_EQ(byHash[1].range, (PartRange{{"c"}, "5a", "7f"}));
    EXPECT_EQ(byHash[1].count, 1200);
    EXPECT_EQ(byHash[2].range, (PartRange{{"c"}, "7f", "8"}));

    // Enough digits for groups of about a quarter of the target, never more
    // groups than one answer holds.
    EXPECT_EQ(CountDigits({}, 1500, 900, 1000), 1u);
    EXPECT_EQ(CountDigits({}, 200000, 900, 1000), 2u);
    EXPECT_EQ(CountDigits({}, 200000, 900, 10000), 3u);
    EXPECT_EQ(CountDigits({{}, "5a", "5b"}, 1200, 900, 1000), 3u);
}

}  // namespace
}  // namespace store
