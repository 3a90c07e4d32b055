/*
 * Tests the form-definition helpers. MergeFormVariables keeps the label and datatype of each
 * variable still found in a checked request and drops the others. DefaultLabel and FormGroupTitle
 * describe an empty datatype as a resource. ApplyFormGrid writes edited grid rows back and reports
 * whether anything changed. FormGridRows turns the variables back into rows, and the datatype
 * choices are expected to include every datatype in use.
 */
#include "sparql/FormDefinition.h"

#include <gtest/gtest.h>

#include "sparql/CheckSparql.h"

namespace sparql {
namespace {

// The first merge brings in s with an empty label and datatype, since CheckRequest found $s in the
// text.
TEST(MergeFormVariables, FollowsTheVariablesOfTheCheckedText) {
    FormVariables formVars;
    MergeFormVariables(formVars,
                       CheckRequest("CONSTRUCT {$s ?p ?o} WHERE {$s ?p ?o}").formVariables);
    EXPECT_EQ(formVars, (FormVariables{{"s", {"", ""}}}));

    // In the next request $s appears only in the WHERE clause, yet its edited label and datatype
    // survive the merge while t is added empty.
    formVars["s"] = {"Subject", "xsd:string"};
    MergeFormVariables(formVars,
                       CheckRequest("CONSTRUCT {$t ?p ?o} WHERE {$t ?p $s}").formVariables);
    EXPECT_EQ(formVars, (FormVariables{{"s", {"Subject", "xsd:string"}}, {"t", {"", ""}}}));

    // No $s remains in this request, so its entry is dropped even though it had been edited.
    MergeFormVariables(formVars,
                       CheckRequest("CONSTRUCT {$t ?p ?o} WHERE {$t ?p ?o}").formVariables);
    EXPECT_EQ(formVars, (FormVariables{{"t", {"", ""}}}));

    MergeFormVariables(formVars, {});
    EXPECT_TRUE(formVars.empty());
}

TEST(FormDefinition, LabelsAndTitlesNameTheKind) {
    EXPECT_EQ(DefaultLabel("x", ""), "value of 'x' (a resource)");
    EXPECT_EQ(DefaultLabel("n", "xsd:integer"), "value of 'n' (a xsd:integer)");
    EXPECT_EQ(FormGroupTitle("x", ""), "x (a resource)");
    EXPECT_EQ(FormGroupTitle("d", "ex:Date"), "d (a ex:Date)");
}

TEST(FormDefinition, ApplyingTheGridFillsEmptyLabelsAndReportsChanges) {
    // The nameless middle row is expected to leave no variable behind. Both label cells are empty,
    // so n and x get default labels, which replaces the earlier label 'Who' on x.
    FormVariables formVars{{"n", {"", "xsd:integer"}}, {"x", {"Who", ""}}};
    const std::vector<FormGridRow> rows = {
        {"n", "", "xsd:integer"}, {"", "ignored", "xsd:string"}, {"x", "", ""}};
    EXPECT_TRUE(ApplyFormGrid(formVars, rows));
    EXPECT_EQ(formVars, (FormVariables{{"n", {"value of 'n' (a xsd:integer)", "xsd:integer"}},
                                       {"x", {"value of 'x' (a resource)", ""}}}));

    // The same rows again change nothing.
    EXPECT_FALSE(ApplyFormGrid(formVars, rows));

    // A datatype change alone is a change.
    EXPECT_TRUE(ApplyFormGrid(formVars, {{"n", "Count", "xsd:double"}, {"x", "Who", ""}}));
    EXPECT_EQ(formVars.at("n").datatype, "xsd:double");

    // Fewer rows than variables is a change too.
    EXPECT_TRUE(ApplyFormGrid(formVars, {{"x", "Who", ""}}));
    // Only x is left, so the variables follow the rows rather than being merged with them.
    EXPECT_EQ(formVars.size(), 1u);
}

TEST(FormDefinition, RowsFeedTheDatatypeChoices) {
    const FormVariables formVars{{"a", {"A", "ex:Custom"}}, {"b", {"B", "xsd:string"}}};
    const std::vector<FormGridRow> rows = FormGridRows(formVars);
    EXPECT_EQ(rows, (std::vector<FormGridRow>{{"a", "A", "ex:Custom"}, {"b", "B", "xsd:string"}}));
    for (const char* known : {"", "xsd:string", "xsd:double", "xsd:integer", "xsd:boolean",
                              "xsd:decimal", "xsd:dateTime", "ex:Custom"}) {
        // The built-in XSD choices and the empty resource choice are expected, and so is
        // ex:Custom, which appears only in the variables the rows were built from.
        EXPECT_TRUE(s_datatypeChoices.contains(known)) << known;
    }
    EXPECT_EQ(*s_datatypeChoices.begin(), "");  // the resource comes first in byte order
}

}  // namespace
}  // namespace sparql
