/*
 * Tests moving a prefix table to and from editable namespace rows. NamespaceRowsOf lists a table's
 * entries as rows and marks those whose prefix is standard. CheckNamespaceRows takes edited rows
 * and gives back either a warning or a rebuilt table, never both. SuggestPrefixes groups a graph's
 * resource URIs by BaseOfUri and asks a callback about each base that has no row, most-used first;
 * it appends a row for each yes. Every test starts from the rows of the standard table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/NamespaceRows.h"

namespace document {
namespace {

// The rdf namespace as the standard table stores it, already ending in '#'.
const std::string kRdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";

// Rows of the standard table alone. There are five, as the counts below show, and all are marked
// standard.
std::vector<NamespaceRow> StandardRows() {
    return NamespaceRowsOf(rdf::StandardPrefixes());
}

TEST(NamespaceRowsTest, RowsOfATableMarkTheStandardPrefixes) {
    // A PrefixTable is keyed by namespace URI and holds the prefix as its value.
    rdf::PrefixTable table = rdf::StandardPrefixes();
    table["http://example.org/"] = "ex";
    const std::vector<NamespaceRow> rows = NamespaceRowsOf(table);
    // Five standard rows plus the one added.
    ASSERT_EQ(rows.size(), 6u);
    size_t standard = 0;
    for (const NamespaceRow& row : rows) {
        EXPECT_EQ(row.standard, row.prefix != "ex") << row.prefix;
        standard += row.standard;
    }
    EXPECT_EQ(standard, 5u);
    // Rows come out in the table's own iteration order, so the first row belongs to the table's
    // first key.
    EXPECT_EQ(rows.front().uri, table.begin()->first);  // table order
}

TEST(NamespaceRowsTest, OkChecks) {
    struct Case {
        const char* name;
        std::vector<NamespaceRow> added;
        std::string warning;  // empty: accepted
    };
    // Warning texts are compared exactly. A URI shown in a warning gets '#' appended when it lacks
    // one, so "u" shows as "u#". An empty prefix may appear once, as the default namespace; twice
    // it counts as a duplicate. In the "comes first" row the duplicated "ex" comes before the
    // "owl" row, yet the standard-prefix warning is the one given. A row with both fields empty is
    // ignored, and the standard-prefix test is case-sensitive.
    const Case cases[] = {
        {"a standard prefix on another row",
         {{"http://example.org/other", "rdf", false}},
         "prefix rdf is standard and could not be redefined for:\nhttp://example.org/other#"},
        {"a standard prefix on the standard URI",
         {{kRdf, "rdf", false}},
         "prefix rdf is standard and could not be redefined for:\n" + kRdf},
        {"a prefix twice",
         {{"http://a.org/", "ex", false}, {"http://b.org/", "ex", false}},
         "Prefix: 'ex' is define twice"},
        {"two empty prefixes",
         {{"http://a.org/", "", false}, {"http://b.org/", "", false}},
         "Prefix: '' is define twice"},
        {"the standard check comes first",
         {{"http://a.org/", "ex", false}, {"http://b.org/", "ex", false}, {"u", "owl", false}},
         "prefix owl is standard and could not be redefined for:\nu#"},
        {"a prefix without a URI", {{"", "ex", false}}, "Prefix: 'ex' has no namespace URI"},
        {"one default namespace", {{"http://a.org/", "", false}}, ""},
        {"a row left empty is dropped", {{"", "", false}, {"", "", false}}, ""},
        {"a case-different standard name is not standard", {{"http://a.org/", "RDF", false}}, ""},
    };
    for (const Case& c : cases) {
        std::vector<NamespaceRow> rows = StandardRows();
        rows.insert(rows.end(), c.added.begin(), c.added.end());
        const NamespaceRowsCheck check = CheckNamespaceRows(rows);
        EXPECT_EQ(check.warning, c.warning) << c.name;
        // Each case yields exactly one of a warning and a table.
        EXPECT_EQ(check.table.has_value(), c.warning.empty()) << c.name;
    }
}

TEST(NamespaceRowsTest, AcceptedRowsGetAHashAndALaterRowWins) {
    std::vector<NamespaceRow> rows = StandardRows();
    rows.push_back({"http://a.org/ns", "a", false});
    rows.push_back({"http://b.org/ns/", "b", false});
    rows.push_back({"http://c.org/ns#", "c", false});
    rows.push_back({"http://a.org/ns#", "a2", false});  // the same namespace once stored
    const NamespaceRowsCheck check = CheckNamespaceRows(rows);
    ASSERT_TRUE(check.table) << check.warning;
    const rdf::PrefixTable& table = *check.table;
    // 5 standard entries plus a2, b and c. The "a" entry was overwritten, not kept beside a2.
    EXPECT_EQ(table.size(), 8u);
    EXPECT_EQ(table.at("http://a.org/ns#"), "a2");
    EXPECT_EQ(table.at("http://b.org/ns/"), "b");
    EXPECT_EQ(table.at("http://c.org/ns#"), "c");
    EXPECT_EQ(table.at(kRdf), "rdf");
}

TEST(NamespaceRowsTest, BaseOfUri) {
    EXPECT_EQ(BaseOfUri("http://a.org/ns#x"), "http://a.org/");  // a "/" anywhere wins
    EXPECT_EQ(BaseOfUri("http://a.org/p/x"), "http://a.org/p/");
    EXPECT_EQ(BaseOfUri("urn:x#y"), "urn:x#");
    EXPECT_EQ(BaseOfUri("_:b12"), "_:b12");
}

// One resource node per URI, plus a literal whose value and datatype both look like URIs. No
// suggestion is ever made from that literal, so literals are not counted.
layout::VisualGraph GraphOf(const std::vector<std::string>& uris) {
    layout::VisualGraph graph;
    for (const std::string& uri : uris)
        graph.emplace_back().SetTerm(rdf::StringObj::Resource(uri));
    graph.emplace_back().SetTerm(rdf::StringObj::Literal("http://lit.org/x", "http://t.org/#s"));
    return graph;
}

// five.org is used 5 times and urn:two# twice. x.org already has a row and is never asked about.
// Suggested names skip ns0 because a row already uses it.
TEST(NamespaceRowsTest, SuggestOffersTheMostUsedBaseFirstAndStopsAtNo) {
    const layout::VisualGraph graph = GraphOf({
        "http://five.org/1", "http://five.org/2", "http://five.org/3", "http://five.org/4",
        "http://five.org/5", "urn:two#a", "urn:two#b", "http://x.org/thing",  // x.org has a row
    });
    std::vector<NamespaceRow> rows = StandardRows();
    rows.push_back({"http://x.org/", "ns0", false});  // ns0 is taken

    std::vector<std::string> asked;
    const size_t added = SuggestPrefixes(graph, rows, [&](const std::string& question) {
        asked.push_back(question);
        return true;
    });
    ASSERT_EQ(added, 2u);
    ASSERT_EQ(asked.size(), 2u);
    // The question text, including its wording and spelling, is compared exactly.
    EXPECT_EQ(asked[0],
              "no prefix found for base URI\n5 occurences\nDo you want to add prefix \"ns1:\" for "
              "'http://five.org/' ?");
    EXPECT_EQ(asked[1],
              "no prefix found for base URI\n2 occurences\nDo you want to add prefix \"ns2:\" for "
              "'urn:two#' ?");
    // Accepted suggestions are appended after the existing rows, most used first.
    EXPECT_EQ(rows[rows.size() - 2].uri, "http://five.org/");
    EXPECT_EQ(rows.back().prefix, "ns2");
    // The appended rows pass the same check as typed ones.
    EXPECT_TRUE(CheckNamespaceRows(rows).table);

    // The rows named now are not offered again; No stops asking.
    std::vector<NamespaceRow> fresh = StandardRows();
    asked.clear();
    // The callback declines, so only the first question is asked and the rows stay at the five
    // standard ones.
    EXPECT_EQ(SuggestPrefixes(graph, fresh,
                              [&](const std::string& question) {
                                  asked.push_back(question);
                                  return false;
                              }),
              0u);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(fresh.size(), 5u);
    asked.clear();
    // These rows already hold both suggested bases, so there is nothing left to ask about.
    SuggestPrefixes(graph, rows, [&](const std::string& q) {
        asked.push_back(q);
        return true;
    });
    EXPECT_TRUE(asked.empty());
}

// A row added before the call keeps its place; the two suggestions for a.org and b.org, used once
// each, follow it in that order.
TEST(NamespaceRowsTest, SuggestKeepsRowsTypedBeforeIt) {
    const layout::VisualGraph graph = GraphOf({"http://a.org/x", "http://b.org/y"});
    std::vector<NamespaceRow> rows = StandardRows();
    rows.push_back({"http://typed.org/", "t", false});
    SuggestPrefixes(graph, rows, [](const std::string&) { return true; });
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[5].prefix, "t");
    EXPECT_EQ(rows[6].uri, "http://a.org/");
    EXPECT_EQ(rows[7].uri, "http://b.org/");
}

}  // namespace
}  // namespace document
