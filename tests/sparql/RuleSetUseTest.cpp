/*
 * Tests UsesRuleSets, which must report FROM RULES only when both words appear as tokens of the
 * request. The words may be in any case and split by any whitespace. FROM RULES inside a string
 * literal, a comment or an IRI does not count, nor do plain FROM or FROM NAMED.
 */
#include "sparql/RuleSetUse.h"

#include <gtest/gtest.h>

namespace sparql {
namespace {

TEST(UsesRuleSets, OnlyFromRulesAsTokens) {
    const struct {
        const char* text;
        bool uses;
    } cases[] = {
        {"CONSTRUCT { ?s ?p ?o } FROM RULES <http://r/x> WHERE { ?s ?p ?o }", true},
        {"construct { ?s ?p ?o }\nfrom\n  rules <http://r/x> where { ?s ?p ?o }", true},
        {"CONSTRUCT { ?s ?p ?o } FROM <http://g> WHERE { ?s ?p ?o }", false},
        {"CONSTRUCT { ?s ?p ?o } FROM NAMED <http://g> WHERE { ?s ?p ?o }", false},
        {"CONSTRUCT { ?s ?p \"FROM RULES\" } WHERE { ?s ?p ?o }", false},
        {"CONSTRUCT { ?s ?p ?o } WHERE { ?s ?p ?o } # FROM RULES <x>", false},
        {"CONSTRUCT { ?s <http://x/FROM RULES> ?o } WHERE { ?s ?p ?o }", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UsesRuleSets(c.text), c.uses);
    }
}

}  // namespace
}  // namespace sparql
