/*
 * Tests the request checker through CheckRequest, which returns acceptance, an error text and the
 * collected form variables, and through CheckSparql, which leaves its message and error count on a
 * caller's scanner. Parameterised suites list accepted requests, refused requests with their exact
 * messages, and requests with the $ variables each should yield. Two further tests pin the nesting
 * limit and where a long quoted line is cut. Syntax errors appear either as ' Expected X,found Y'
 * or as '-- atline N: ... .', and each is followed by the offending line in quotes.
 */
#include "sparql/CheckSparql.h"

#include <gtest/gtest.h>

#include <string>

namespace sparql {
namespace {

// A minimal accepted CONSTRUCT; several cases append clauses or stray text to it.
const std::string kRequest = "CONSTRUCT {?subj ?pred ?obj} WHERE {?subj ?pred ?obj}";

class Accepted : public testing::TestWithParam<std::string> {};

// Acceptance also requires an empty errorText.
TEST_P(Accepted, PassesTheCheck) {
    const CheckResult result = CheckRequest(GetParam());
    EXPECT_TRUE(result.accepted) << GetParam() << "\n" << result.errorText;
    EXPECT_EQ(result.errorText, "");
}

// Covers an omitted WHERE keyword, FROM, FROM NAMED and FROM RULES, the BASE and PREFIX prologue,
// blank nodes, collections and literals in templates, UNION, GRAPH and OPTIONAL groups, filter
// operators and calls, and comments. The last string is built with an explicit length of 29 so
// that the NUL and the text after it are really passed.
INSTANTIATE_TEST_SUITE_P(
    Checker, Accepted,
    testing::Values(
        kRequest, "CONSTRUCT {?subj ?pred ?obj} FROM <urn:g> WHERE {?subj ?pred ?obj}",
        "CONSTRUCT {?subj ?pred ?obj} {?subj ?pred ?obj}", kRequest + " LIMIT 10",
        kRequest + " OFFSET 2 LIMIT 10", kRequest + " ORDER BY ?s DESC(?o) ASC(?p + 1) str(?x)",
        "CONSTRUCT {?s ?p ?o} FROM RULES <urn:r> FROM NAMED <urn:g> FROM ex:g WHERE {?s ?p ?o}",
        "BASE <http://example.org/>\nPREFIX ex: <http://example.org/ns#>\nPREFIX : <urn:d#>\n"
        "CONSTRUCT { ex:s ex:b :c ; a ex:Type , ex:Other . } WHERE { ?s :p ?o . }",
        "CONSTRUCT {[] <urn:p> \"x\"} WHERE {?s ?p ?o}",
        "CONSTRUCT {[ <urn:p> ?o ] <urn:q> ( ?a [] () 1 2.5 1e3 true \"s\"@en \"t\"^^xsd:string )} "
        "WHERE {?s ?p ?o}",
        "CONSTRUCT {_:b _:p _:o} WHERE {GRAPH _:g {?s ?p ?o} OPTIONAL {?s ?q ?r .} . ?a ?b ?c}",
        "CONSTRUCT {} WHERE {}", "CONSTRUCT {?s ?p ?o .} WHERE {{?s ?p ?o} UNION {?o ?p ?s}}",
        "CONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o FILTER (?o > 5 && !bound(?x) || ?o != -2 * +3)}",
        "CONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o FILTER regex(str(?o), \"^a\", \"i\") "
        "FILTER langMatches(lang(?o), \"en\") FILTER sameTerm(?s, ?o) FILTER isIRI(?s) "
        "FILTER isURI(?s) FILTER isBlank(?s) FILTER isLiteral(?o) FILTER (datatype(?o) = "
        "xsd:int) FILTER ex:f(?o, 1) FILTER <urn:f>() FILTER (<urn:g>(?o) <= 1.5 / 2 - 1)}",
        "# leading comment\nCONSTRUCT {?s ?p ?o} # trailing\nWHERE {?s ?p ?o}\n# end",
        kRequest + std::string("\0 } anything after a NUL byte", 29)));

struct Refusal {
    std::string text;
    std::string message;
};

// Names each case by its request text only, which keeps parameter descriptions short.
void PrintTo(const Refusal& r, std::ostream* os) {
    *os << testing::PrintToString(r.text);
}

class Refused : public testing::TestWithParam<Refusal> {};

// The scanner gets a caller-owned variable set before CheckSparql runs, and each refusal must
// count exactly one error.
TEST_P(Refused, WithTheMessage) {
    CSparqlScanner scanner;
    std::set<std::string> names;
    scanner.formVarSet = &names;
    const std::string& text = GetParam().text;
    EXPECT_FALSE(CheckSparql(text.data(), static_cast<int>(text.size()), scanner));
    EXPECT_EQ(scanner.errorText, GetParam().message);
    EXPECT_EQ(scanner.errorCount, 1);
}

// Ending shared by the refusals of non-CONSTRUCT forms; the form's name is prepended.
const std::string kOnly = " not allowed.\nOnly CONSTRUCT could be used";

// The CR LF and the quoted offending line that follow most syntax messages.
std::string Quoted(const std::string& line) {
    return "\r\n\"" + line + "\"";
}

// SELECT and ASK are named in the refusal, while lower-case select, an empty request, a prologue
// alone and DESCRIBE all report DESCRIBE. Only the line holding the error is quoted, such as the
// WHERE line of the three-line FILTER case. Nothing is quoted when the error falls on the empty
// line after a final break. Stray text after a LIMIT and OFFSET pair switches to the '-- atline N'
// form, while many misplaced tokens in triples report Expected <EOF>.
INSTANTIATE_TEST_SUITE_P(
    Checker, Refused,
    testing::Values(
        Refusal{"SELECT * WHERE {?s ?p ?o}", "SELECT" + kOnly},
        Refusal{"select * WHERE {?s ?p ?o}", "DESCRIBE" + kOnly}, Refusal{"", "DESCRIBE" + kOnly},
        Refusal{"# only a comment\nPREFIX ex: <urn:x#>\n", "DESCRIBE" + kOnly},
        Refusal{"DESCRIBE <urn:x>", "DESCRIBE" + kOnly}, Refusal{"ASK {?s ?p ?o}", "ASK" + kOnly},
        Refusal{"PREFIX ex: <urn:x#> SELECT ?s {}", "SELECT" + kOnly},
        Refusal{"CONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o",
                " Expected '}',found <EOF>" + Quoted("CONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o")},
        Refusal{"CONSTRUCT {?s ?p ?o}\r\nWHERE {?s ?p ?o\n", " Expected '}',found <EOF>\r\n"},
        Refusal{"CONSTRUCT {?s ?p} WHERE {?s ?p ?o}",
                " Expected VARIABLE,found '}'" + Quoted("CONSTRUCT {?s ?p} WHERE {?s ?p ?o}")},
        Refusal{kRequest + " }", " Expected <EOF>,found '}'" + Quoted(kRequest + " }")},
        Refusal{kRequest + "\nLIMIT 5 OFFSET 2 }",
                "-- atline 2: Expected <EOF>, found '}'." + Quoted("LIMIT 5 OFFSET 2 }") + "."},
        Refusal{kRequest + " LIMIT 5 OFFSET 2 }", "-- atline 1: Expected <EOF>, found '}'." +
                                                      Quoted(kRequest + " LIMIT 5 OFFSET 2 }") +
                                                      "."},
        Refusal{"CONSTRUCT {?s ?p ?o} FROM RULES WHERE {?s ?p ?o}",
                " Expected T_IRIREF,found WHERE" +
                    Quoted("CONSTRUCT {?s ?p ?o} FROM RULES WHERE {?s ?p ?o}")},
        Refusal{kRequest + " LIMIT 10.5",
                " Expected <EOF>,found T_DOUBLE" + Quoted(kRequest + " LIMIT 10.5")},
        Refusal{"CONSTRUCT {?s ex: ?o} WHERE {}",
                " Expected T_NAME,found VARIABLE" + Quoted("CONSTRUCT {?s ex: ?o} WHERE {}")},
        Refusal{"CONSTRUCT {?s ex:a ?o} WHERE {}",
                " Expected <EOF>,found A" + Quoted("CONSTRUCT {?s ex:a ?o} WHERE {}")},
        Refusal{"CONSTRUCT {?s ex:FILTER ?o} WHERE {}",
                " Expected <EOF>,found FILTER" + Quoted("CONSTRUCT {?s ex:FILTER ?o} WHERE {}")},
        Refusal{"CONSTRUCT {} WHERE {\"x\" <urn:p> ?o}",
                " Expected <EOF>,found STRING" + Quoted("CONSTRUCT {} WHERE {\"x\" <urn:p> ?o}")},
        Refusal{"CONSTRUCT {?s <urn:p> -5} WHERE {}",
                " Expected <EOF>,found '-'" + Quoted("CONSTRUCT {?s <urn:p> -5} WHERE {}")},
        Refusal{"CONSTRUCT {() <urn:p> 1} WHERE {}",
                " Expected <EOF>,found ()" + Quoted("CONSTRUCT {() <urn:p> 1} WHERE {}")},
        Refusal{kRequest + " INSERT",
                " Expected <EOF>,found INSERT" + Quoted(kRequest + " INSERT")},
        Refusal{"CONSTRUCT {?s ?p 'x'} WHERE {}",
                " Expected <EOF>,found '''" + Quoted("CONSTRUCT {?s ?p 'x'} WHERE {}")},
        Refusal{"CONSTRUCT {?s ?p \xC3\xA9} WHERE {}",
                " Expected <EOF>,found '\xC3\xA9'" + Quoted("CONSTRUCT {?s ?p \xC3\xA9} WHERE {}")},
        Refusal{"CONSTRUCT\n{ ?s ?p ?o }\nWHERE { ?s ?p ?o FILTER (?o = ) }",
                " Expected T_IRIREF,found ')'" + Quoted("WHERE { ?s ?p ?o FILTER (?o = ) }")},
        Refusal{"CONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o FILTER bound(?x}",
                " Expected ')',found '}'" +
                    Quoted("CONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o FILTER bound(?x}")},
        Refusal{"CONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o FILTER regex(?o)}",
                " Expected <EOF>,found ')'" +
                    Quoted("CONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o FILTER regex(?o)}")},
        Refusal{"PREFIX <urn:x> CONSTRUCT {} WHERE {}",
                " Expected ':',found T_IRIREF" + Quoted("PREFIX <urn:x> CONSTRUCT {} WHERE {}")},
        Refusal{"CONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o} ORDER ?s",
                " Expected BY,found VARIABLE" +
                    Quoted("CONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o} ORDER ?s")}));

// One opening brace beyond kMaxNestingDepth is refused with the atline message, while exactly
// kMaxNestingDepth braces, closed again, are accepted.
TEST(Checker, RefusesNestingBeyondTheLimitWithAMessage) {
    std::string text = "CONSTRUCT {} WHERE ";
    for (int i = 0; i <= kMaxNestingDepth; ++i)
        text += "{";
    const CheckResult result = CheckRequest(text);
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(result.errorText,
              "-- atline 1: Nesting deeper than 200 levels is not supported." + Quoted(text) + ".");

    std::string fits = "CONSTRUCT {} WHERE ";
    for (int i = 0; i < kMaxNestingDepth; ++i)
        fits += "{";
    for (int i = 0; i < kMaxNestingDepth; ++i)
        fits += "}";
    EXPECT_TRUE(CheckRequest(fits).accepted);
}

// 'CONSTRUCT {} WHERE {' is 20 bytes, and with 979 spaces that makes 999. The next character, two
// bytes long, would cross the 1000-byte limit, so the quote stops at 999 bytes and adds '...'.
TEST(Checker, QuotesAtMostAThousandBytesOfALongLine) {
    // 999 ASCII bytes, then a two-byte character that would straddle the cut.
    const std::string text = "CONSTRUCT {} WHERE {" + std::string(979, ' ') + "\xC3\xA9 }";
    const CheckResult result = CheckRequest(text);
    EXPECT_EQ(result.errorText,
              " Expected <EOF>,found '\xC3\xA9'\r\n\"" + text.substr(0, 999) + "...\"");
}

struct VariableCase {
    std::string text;
    std::set<std::string> names;
};

class FormVariables : public testing::TestWithParam<VariableCase> {};

// Only $ variables are collected, without the sign and once each, from the template, patterns,
// filter comparisons, GRAPH names and ORDER BY calls. A bare $y after ORDER BY, one inside
// bound(), and $ text in a string or comment are left out, while case and hyphens are kept.
TEST_P(FormVariables, AreCollectedWhereTheyMayStand) {
    const CheckResult result = CheckRequest(GetParam().text);
    ASSERT_TRUE(result.accepted) << result.errorText;
    EXPECT_EQ(result.formVariables, GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(
    Checker, FormVariables,
    testing::Values(
        VariableCase{"CONSTRUCT {$s ?p ?o} WHERE {$s ?p ?o}", {"s"}},
        VariableCase{"CONSTRUCT {$who ?p ?x} WHERE {?x ?p ?o FILTER (?o = $who)}", {"who"}},
        VariableCase{"CONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o} ORDER BY $y", {}},
        VariableCase{"CONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o} ORDER BY DESC($y) ex:f($z)",
                     {"y", "z"}},
        VariableCase{"CONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o FILTER bound($b)}", {}},
        VariableCase{"CONSTRUCT {?s $p ($c [ $q $o ])} WHERE {GRAPH $g {?s ?p ?o}}",
                     {"c", "g", "o", "p", "q"}},
        VariableCase{"CONSTRUCT {?s ?p ?o} WHERE {?s ?p \"$notAVariable\" # $nor\n}", {}},
        VariableCase{"CONSTRUCT {$x-1 $B ?o} WHERE {}", {"B", "x-1"}}));

}  // namespace
}  // namespace sparql
