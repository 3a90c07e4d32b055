// The full-query checker's own promises: the messages a user reads, the form
// variables it collects, the forms a graph-only target refuses, and the
// prefixes it takes from the catalog.
#include <gtest/gtest.h>

#include "sparql/QueryCheck.h"

namespace sparql {
namespace {

// A request text paired with the exact error text CheckQuery must give for it.
struct MessageCase {
    const char* text;
    const char* message;
};

TEST(QueryCheck, MessagesNameWhatWasExpectedAndQuoteTheLineUpToIt) {
    // A syntax error reads ' Expected X,found Y', then CRLF, then the text from the start of the
    // error's line up to the found token, in quotes. An extra token after a complete query gets
    // the '-- atline' form instead. A non-query form is refused by its name.
    const MessageCase cases[] = {
        {"SELECT * WHERE { ?s ?p ?o", " Expected '}',found <EOF>\r\n\"SELECT * WHERE { ?s ?p ?o\""},
        {"CONSTRUCT {?s ?p} WHERE {?s ?p ?o}",
         " Expected VARIABLE,found '}'\r\n\"CONSTRUCT {?s ?p}\""},
        {"ASK {}\n}", "-- atline 2: Expected <EOF>, found '}'.\r\n\"}\"."},
        {"SELECT ?x\n WHERE { ?x ex:p 1 }", "prefix 'ex' not declared\r\n\" WHERE { ?x ex:p\""},
        {"SELECT ?o { ?s ?p ?o } GROUP BY ?s",
         " Expected a variable of GROUP BY or an aggregate,found VARIABLE\r\n\"SELECT ?o\""},
        {"SELECT * { ?s ?p ?o BIND(1 AS ?o) }",
         " Expected a variable not bound before in the group,found VARIABLE\r\n"
         "\"SELECT * { ?s ?p ?o BIND(1 AS ?o\""},
        {"SELECT * { VALUES (?a ?b) { (1) } }",
         " Expected a row of 2 values,found '('\r\n\"SELECT * { VALUES (?a ?b) { (\""},
        {"SELECT * { ?s ?p 'a\\qb' }",
         " Expected VARIABLE,found ''a\\q' (unknown escape in a string)\r\n\"SELECT * { ?s ?p "
         "'a\\q\""},
        {"SELECT * { FILTER(COUNT(?x) > 1) }",
         " Expected an expression without aggregates,found COUNT\r\n\"SELECT * { FILTER(COUNT\""},
        {"INSERT DATA { <a:b> <a:c> <a:d> }", "INSERT not allowed.\nOnly queries could be used"},
        {"", " Expected SELECT, CONSTRUCT, DESCRIBE or ASK,found <EOF>\r\n\"\""},
    };
    for (const MessageCase& c : cases) {
        const QueryCheckResult result = CheckQuery(c.text);
        EXPECT_FALSE(result.accepted) << c.text;
        EXPECT_EQ(result.errorText, c.message) << c.text;
    }
}

TEST(QueryCheck, ErrorLineIsTheLineOfTheTokenFound) {
    // The stray ?x sits on the third line, and errorLine counts lines from 1.
    EXPECT_EQ(CheckQuery("SELECT *\nWHERE {\n  ?s ?p ?o ?x\n}").errorLine, 3);
}

TEST(QueryCheck, EveryFormIsAcceptedAndKnown) {
    // Keywords are matched regardless of case, as the lowercase 'describe' shows, and form reports
    // which of the four forms was parsed.
    const std::pair<const char*, QueryForm> cases[] = {
        {"SELECT ?g (COUNT(*) AS ?n) WHERE { GRAPH ?g { ?s ?p ?o } } GROUP BY ?g",
         QueryForm::Select},
        {"CONSTRUCT WHERE { ?s ?p ?o }", QueryForm::Construct},
        {"describe <urn:x>", QueryForm::Describe},
        {"ASK { ?s <urn:p>/<urn:q>* ?o FILTER NOT EXISTS { ?o a ?t } }", QueryForm::Ask},
    };
    for (const auto& [text, form] : cases) {
        const QueryCheckResult result = CheckQuery(text);
        EXPECT_TRUE(result.accepted) << text << ": " << result.errorText;
        EXPECT_EQ(result.form, form) << text;
    }
}

TEST(QueryCheck, ColumnsFollowTheRequest) {
    // Columns keep the order of first appearance, with repeats dropped. SELECT * lists variables
    // in pattern order and takes a subquery's projected ?inner but not its unprojected ?hidden.
    // ASK has no columns.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"SELECT ?b ?a (1 AS ?c) ?b { ?a ?p ?b }", {"b", "a", "c"}},
        {"SELECT * { ?s ?p ?o OPTIONAL { ?o ?q ?z } { SELECT ?inner { ?inner ?r ?hidden } } }",
         {"s", "p", "o", "q", "z", "inner"}},
        {"ASK { ?s ?p ?o }", {}},
    };
    for (const auto& [text, columns] : cases) {
        const QueryCheckResult result = CheckQuery(text);
        ASSERT_TRUE(result.accepted) << text << ": " << result.errorText;
        EXPECT_EQ(result.columns, columns) << text;
    }
}

TEST(QueryCheck, GraphOnlyTargetsTakeConstructAlone) {
    // With ConstructOnly, the other forms are refused by name, while CONSTRUCT with a BIND in its
    // WHERE clause is still accepted.
    QueryCheckOptions options;
    options.forms = FormRule::ConstructOnly;
    EXPECT_EQ(CheckQuery("SELECT * {}", options).errorText,
              "SELECT not allowed.\nOnly CONSTRUCT could be used");
    EXPECT_EQ(CheckQuery("ask {}", options).errorText,
              "ASK not allowed.\nOnly CONSTRUCT could be used");
    EXPECT_TRUE(CheckQuery("CONSTRUCT { ?s ?p ?n } WHERE { ?s ?p ?o BIND(STR(?o) AS ?n) }", options)
                    .accepted);
}

TEST(QueryCheck, FormVariablesAreTheDollarVariablesInTermsAndExpressions) {
    // Only $ variables used as pattern terms or inside expressions are collected. $shown and
    // $named in the projection, $v in VALUES, $order in ORDER BY and $bound as the argument of
    // BOUND are all left out.
    const QueryCheckResult result = CheckQuery(
        "SELECT ?x $shown (1 AS $named) WHERE { $who ?p ?x ; <urn:q> $what "
        "FILTER(?x > $least && BOUND($bound)) VALUES $v { 1 } } ORDER BY $order");
    ASSERT_TRUE(result.accepted) << result.errorText;
    EXPECT_EQ(result.formVariables, (std::set<std::string>{"least", "what", "who"}));
}

TEST(QueryCheck, CatalogPrefixesNeedNoDeclaration) {
    QueryCheckOptions options;
    // knownPrefixes maps prefix to namespace. Because the text declares ex itself, only lib is
    // reported as undeclared, and WithPrefixDeclarations puts one PREFIX line for it before the
    // text.
    options.knownPrefixes = {{"lib", "http://example.org/lib#"}, {"ex", "http://example.org/"}};
    const std::string text = "PREFIX ex: <urn:ex:> SELECT * { ?b a lib:Book ; ex:title ?t }";
    const QueryCheckResult result = CheckQuery(text, options);
    ASSERT_TRUE(result.accepted) << result.errorText;
    EXPECT_EQ(result.undeclaredKnownPrefixes, (std::set<std::string>{"lib"}));
    EXPECT_EQ(WithPrefixDeclarations(text, result.undeclaredKnownPrefixes, options.knownPrefixes),
              "PREFIX lib: <http://example.org/lib#>\n" + text);
    // A prefix that is neither declared nor in the catalog still gets the usual message.
    EXPECT_EQ(CheckQuery("SELECT * { ?b a dc:x }", options).errorText,
              "prefix 'dc' not declared\r\n\"SELECT * { ?b a dc:x\"");
}

TEST(QueryCheck, DeepNestingIsRefusedWithAMessage) {
    std::string text = "ASK { FILTER(";
    // 5000 nested parentheses must end in a refusal whose message mentions the nesting limit,
    // rather than a crash.
    text += std::string(5000, '(') + "1" + std::string(5000, ')') + ") }";
    const QueryCheckResult result = CheckQuery(text);
    EXPECT_FALSE(result.accepted);
    EXPECT_NE(result.errorText.find("levels of nesting"), std::string::npos);
}

}  // namespace
}  // namespace sparql
