// Packed parts: a group's literal read back into statements, and how a
// graph's predicates are planned into packed requests under a cap.
#include "store/PackedStatements.h"

#include <gtest/gtest.h>

#include "rdf/Namespaces.h"

namespace store {
namespace {

// The predicates a group may hold; a statement with any other predicate refuses the whole group.
const std::vector<std::string> kPredicates = {"http://p/a", "http://p/b",
                                              std::string(rdf::kRdfType)};

TEST(PackedStatements, AGroupReadsBackSortedWithEveryKindOfObject) {
    // A count line comes first, then one "subject predicate object" line per statement. An object
    // starting with '<' is an IRI running to the line end; a quoted object is a literal with
    // percent escapes followed by ^^datatype or @language. The last line has no newline.
    const std::string text =
        "5\n"
        "http://s/2 http://p/a <http://o/x y\n"
        "http://s/1 http://p/b \"caf%C3%A9 %22q%22 %5C %0A%25\"@en-gb\n"
        "http://s/1 http://p/a \"7\"^^http://www.w3.org/2001/XMLSchema#integer\n"
        "http://s/3 http://p/a \"\xC3\xBC raw\"^^http://www.w3.org/2001/XMLSchema#string\n"
        "http://s/3 http://p/b \"simple\"^^";
    // Statements come back sorted by subject, then by predicate, whatever order the lines had.
    const auto statements = DecodePackedGroup(text, kPredicates);
    ASSERT_TRUE(statements);
    ASSERT_EQ(statements->size(), 5u);
    const auto& s = *statements;
    EXPECT_EQ(s[0].subject, "http://s/1");
    EXPECT_EQ(s[0].predicate, "http://p/a");
    EXPECT_EQ(s[0].object,
              rdf::StringObj::Literal("7", "http://www.w3.org/2001/XMLSchema#integer"));
    // %22, %5C, %0A and %25 give back a quote, a backslash, a line break and a percent sign; a
    // language-tagged literal carries the xsd:string datatype.
    EXPECT_EQ(s[1].object, rdf::StringObj::Literal("caf\xC3\xA9 \"q\" \\ \n%",
                                                   std::string(rdf::kXsdString), "en-gb"));
    EXPECT_EQ(s[2].object, rdf::StringObj::Resource("http://o/x y"));  // an IRI runs to the end
    // Raw non-ASCII bytes in a literal are kept as they are, and an empty datatype after ^^ means
    // xsd:string.
    EXPECT_EQ(s[3].object, rdf::StringObj::Literal("\xC3\xBC raw", std::string(rdf::kXsdString)));
    EXPECT_EQ(s[4].object, rdf::StringObj::Literal("simple", std::string(rdf::kXsdString)));
}

// Whatever could make a statement wrong refuses the whole group: it is then
// fetched the ordinary way.
TEST(PackedStatements, AnythingDoubtfulRefusesTheGroup) {
    // Each of these refuses the group: a count that disagrees with the lines, blank nodes, extra
    // spaces, unknown predicates, broken escapes, untyped or unclosed literals, a literal for
    // rdf:type, and a missing object.
    const std::vector<std::pair<const char*, std::string>> refused = {
        {"count above the lines", "2\nhttp://s/1 http://p/a <http://o/1"},
        {"count below the lines",
         "1\nhttp://s/1 http://p/a <http://o/1\nhttp://s/1 http://p/a <http://o/2"},
        {"no count", "http://s/1 http://p/a <http://o/1"},
        {"blank subject", "1\n_: http://p/a <http://o/1"},
        {"blank object", "1\nhttp://s/1 http://p/a _:"},
        {"space in the subject", "1\nhttp://s/1 x http://p/a <http://o/1"},
        {"predicate of another part", "1\nhttp://s/1 http://p/z <http://o/1"},
        {"broken escape", "1\nhttp://s/1 http://p/a \"a%4\"^^http://d"},
        {"unclosed literal", "1\nhttp://s/1 http://p/a \"abc"},
        {"literal without datatype or language", "1\nhttp://s/1 http://p/a \"abc\""},
        {"literal type", "1\nhttp://s/1 " + std::string(rdf::kRdfType) + " \"Class\"^^"},
        {"empty object", "1\nhttp://s/1 http://p/a "},
    };
    for (const auto& [why, text] : refused)
        EXPECT_FALSE(DecodePackedGroup(text, kPredicates)) << why;
}

// Every predicate in one unit, each unit's requests consecutive hash ranges
// covering every hash, no request above the groups an answer holds, and
// groups of at most about kPackedGroupStatements.
TEST(PackedStatements, UnitsCoverEveryPredicateAndFitTheCap) {
    // Statement counts per predicate, summing to the 420144 checked below.
    const std::vector<std::pair<std::string, long long>> counts = {
        {"http://p/type", 220138}, {"http://p/item", 120000}, {"http://p/name", 40000},
        {"http://p/label", 6},     {"http://p/born", 10000},  {"http://p/joined", 30000}};
    for (const long long rows : {20LL, 1000LL, 10000LL, 1000000LL}) {
        SCOPED_TRACE(rows);
        const std::vector<PackedUnit> units = PlanPackedUnits(counts, rows);
        long long covered = 0;
        std::vector<std::string> seen;
        for (const PackedUnit& unit : units) {
            covered += unit.count;
            seen.insert(seen.end(), unit.predicates.begin(), unit.predicates.end());
            // A unit splits its subjects into 16^digits groups by a hex hash prefix, so 2 digits
            // give 256 groups.
            long long groups = 1;
            for (size_t d = 0; d < unit.digits; ++d)
                groups *= 16;
            // The average group, the count divided by the number of groups, may not exceed the
            // cap.
            EXPECT_LE(unit.count / groups, kPackedGroupStatements);
            ASSERT_FALSE(unit.requests.empty());
            // An empty bound is open. The first request starts at the lowest hash and the last
            // ends past the highest, and each from equals the previous to, so the ranges tile the
            // hash space.
            EXPECT_EQ(unit.requests.front().from, "");
            EXPECT_EQ(unit.requests.back().to, "");
            for (size_t i = 0; i < unit.requests.size(); ++i) {
                const PartRange& request = unit.requests[i];
                EXPECT_EQ(request.predicates, unit.predicates);
                if (i > 0) {
                    EXPECT_EQ(request.from, unit.requests[i - 1].to);
                }
                // Bounds are read as hex numbers, so "3a" is 58; an empty to stands for groups,
                // the end.
                const long long from =
                    request.from.empty() ? 0 : std::stoll(request.from, nullptr, 16);
                const long long to =
                    request.to.empty() ? groups : std::stoll(request.to, nullptr, 16);
                // A request spans to - from groups, each one answer row, kept to 90% of the cap:
                // with 1000 rows, at most 900 groups.
                EXPECT_LE(to - from, rows * 9 / 10);
                EXPECT_LT(from, to);
            }
        }
        EXPECT_EQ(covered, 420144);
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen.size(), counts.size());
        // After sorting, no two neighbours are equal, so no predicate sits in two units.
        EXPECT_TRUE(std::adjacent_find(seen.begin(), seen.end()) == seen.end());
    }
    // Too few rows an answer for sixteen groups: nothing is packed.
    EXPECT_TRUE(PlanPackedUnits(counts, 17).empty());
}

TEST(PackedStatements, TheRequestGroupsByTheHashAndRefusesWhatTheOthersRefuse) {
    // With three hash digits, subjects are grouped by the first three characters of the MD5 of the
    // subject, starting at "3a". Objects are percent-encoded, and each group's lines are joined
    // with line breaks, which is the form DecodePackedGroup reads.
    const std::string query =
        *EndpointPackedPartQuery("http://g/x", {{"http://p/a"}, "3a", "5c"}, 3);
    for (const char* part : {"VALUES ?p { <http://p/a> }", "MD5(STR(?s)) >= \"3a\"",
                             "SUBSTR(MD5(STR(?s)), 1, 3)", "GROUP_CONCAT(?line; separator=\"\\n\")",
                             "ENCODE_FOR_URI(STR(?o))", "GROUP BY ?part", "<urn:x-orb:statements>"})
        EXPECT_NE(query.find(part), std::string::npos) << part;
    // A graph, predicate or bound that could close the IRI or string it is written into refuses
    // the query, and so do zero digits.
    EXPECT_FALSE(EndpointPackedPartQuery("http://g/x> } #", {{"http://p/a"}, "", ""}, 2));
    EXPECT_FALSE(EndpointPackedPartQuery("http://g/x", {{"http://p/a> } #"}, "", ""}, 2));
    EXPECT_FALSE(EndpointPackedPartQuery("http://g/x", {{"http://p/a"}, "\") #", ""}, 2));
    EXPECT_FALSE(EndpointPackedPartQuery("http://g/x", {{"http://p/a"}, "", ""}, 0));
}

}  // namespace
}  // namespace store
