// The requests of a graph fetched in parts, and which URLs are asked that way.
#include "store/EndpointGraphFetch.h"

#include <gtest/gtest.h>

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

TEST(EndpointGraphFetch, PartRequestsTakeOnlyHexPrefixesAndSafeNames) {
    EXPECT_EQ(*EndpointPartQuery("http://g/x", "a3"),
              "CONSTRUCT { ?s ?p ?o } WHERE { GRAPH <http://g/x> { ?s ?p ?o "
              "FILTER(STRSTARTS(MD5(STR(?s)), \"a3\")) } }");
    const std::string counts = *EndpointPartCountQuery("http://g/x", "a3");
    EXPECT_NE(counts.find("FILTER(STRSTARTS(MD5(STR(?s)), \"a3\"))"), std::string::npos);
    EXPECT_NE(counts.find("SUBSTR(MD5(STR(?s)), 1, 3)"), std::string::npos);
    EXPECT_EQ(PartCountSubject("a3"), "urn:x-orb:part:a3");
    for (const auto& [name, prefix] : std::vector<std::pair<std::string, std::string>>{
             {"http://g/x", "A3"}, {"http://g/x", "\") } #"}, {"http://g/x> } #", "a"}}) {
        EXPECT_FALSE(EndpointPartQuery(name, prefix)) << name << " " << prefix;
        EXPECT_FALSE(EndpointPartCountQuery(name, prefix)) << name << " " << prefix;
    }
}

}  // namespace
}  // namespace store
