// The prefixes a drawing's labels use: catalog first, then the graph's own,
// then the well-known table; a store's made-up nsN never wins over a name.
#include <gtest/gtest.h>

#include <string>

#include "document/DrawingPrefixes.h"

namespace document {
namespace {

// These namespaces are inputs only. kPerson is a namespace the well-known table does not name, as
// the "nobody else names" case relies on.
const std::string kFoaf = "http://xmlns.com/foaf/0.1/";
const std::string kLib = "http://demo.tarndb.org/ns/library#";
const std::string kPerson = "http://demo.tarndb.org/id/person/";

// Each case passes a catalog table and a graph table to DrawingPrefixes and checks only the listed
// entries. For example, with the catalog giving kLib "lib" and the graph giving "library", the
// result must map kLib to "lib".
TEST(DrawingPrefixes, OrderOfTheTables) {
    const struct {
        const char* what;
        rdf::PrefixTable catalog;
        rdf::PrefixTable graph;
        rdf::PrefixTable expected;  // the entries checked (others may be there)
    } cases[] = {
        {"the catalog's name wins over the graph's",
         {{kLib, "lib"}},
         {{kLib, "library"}},
         {{kLib, "lib"}}},
        {"a store's nsN loses to the catalog", {{kLib, "lib"}}, {{kLib, "ns3"}}, {{kLib, "lib"}}},
        {"a store's nsN loses to the well-known table", {}, {{kFoaf, "ns1"}}, {{kFoaf, "foaf"}}},
        {"the graph's own name wins over the table", {}, {{kFoaf, "friend"}}, {{kFoaf, "friend"}}},
        {"an nsN nobody else names is kept", {}, {{kPerson, "ns2"}}, {{kPerson, "ns2"}}},
        {"a prefix name taken by the catalog is not reused",
         {{kLib, "p"}},
         {{kPerson, "p"}},
         {{kLib, "p"}}},
    };
    for (const auto& c : cases) {
        const rdf::PrefixTable table = DrawingPrefixes(c.catalog, c.graph);
        for (const auto& [ns, prefix] : c.expected) {
            ASSERT_TRUE(table.contains(ns)) << c.what;
            EXPECT_EQ(table.at(ns), prefix) << c.what;
        }
        // Counting entries whose prefix is "p" shows that no name maps two namespaces. In the last
        // case, kPerson therefore cannot also get "p".
        int named = 0;  // each prefix names one namespace
        for (const auto& entry : table)
            named += entry.second == "p";
        EXPECT_LE(named, 1) << c.what;
    }
}

// WellKnownPrefixesUsedBy keeps the well-known entries for the namespaces the graph's terms use.
// Passed as the third argument, it limits the table, so the unused schema.org namespace is absent.
TEST(DrawingPrefixes, OnlyTheWellKnownNamespacesAGraphUses) {
    rdf::CDOMRDFgraph graph;
    graph.AddTriple(kPerson + "anna", kFoaf + "name",
                    rdf::StringObj::Literal("Anna", "http://www.w3.org/2001/XMLSchema#string"));
    const rdf::PrefixTable used = WellKnownPrefixesUsedBy(graph);
    EXPECT_TRUE(used.contains(kFoaf));
    EXPECT_FALSE(used.contains("http://www.w3.org/2004/02/skos/core#"));
    const rdf::PrefixTable table = DrawingPrefixes({}, graph.prefixes, used);
    EXPECT_EQ(table.at(kFoaf), "foaf");
    EXPECT_FALSE(table.contains("http://schema.org/"));
}

// The expected result is the prefix of a "prefix:local" pattern that the table lacks, or empty
// otherwise. "xsd2:int" gives "xsd2" because the table holds only "person"; full IRIs, text
// without a prefix, an empty prefix and text with a space give empty.
TEST(DrawingPrefixes, UndeclaredPrefixOfAPattern) {
    const rdf::PrefixTable table = {{kPerson, "person"}};
    const struct {
        const char* text;
        const char* undeclared;
    } cases[] = {
        {"person:*", ""}, {"people:*", "people"}, {"http://x/*", ""},   {"*anna*", ""},
        {":x", ""},       {"a b:c", ""},          {"xsd2:int", "xsd2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UndeclaredPrefix(c.text, table), c.undeclared) << c.text;
}

}  // namespace
}  // namespace document
