/*
 * Tests how filled-in form values become SPARQL terms. IsUrl and IsSafeIri decide which resource
 * values may be written as IRIs. FormatFormValue turns one value into a term by its datatype, or
 * refuses it with a message. The Read* helpers take raw field input and supply presets for empty
 * numbers. ApplyFormValues writes the terms in place of $ variables, leaves strings, IRIs and
 * comments alone, refuses any value that could change the request's shape, and is expected to
 * produce text that CheckRequest accepts.
 */
#include "sparql/FormValues.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "sparql/CheckSparql.h"
#include "sparql/IsUrl.h"

namespace sparql {
namespace {

// Only lowercase schemes followed by '//' and something after it are accepted, so urn: and an
// uppercase scheme fail. A space, angle brackets, a quote or non-ASCII bytes make the result
// false, while the listed punctuation and percent escapes are allowed.
TEST(IsUrl, FollowsTheSchemesAndTheAllowedBytes) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"http://a", true},
        {"http://", false},
        {"https://example.org/x?y=1&z=2#f", true},
        {"file:///tmp/a.rdf", true},
        {"ftp://host/file", true},
        {"HTTP://example.org", false},
        {"urn:isbn:123", false},
        {"http://example.org/a b", false},
        {"http://example.org/<x>", false},
        {"http://example.org/\"", false},
        {"http://example.org/caf\xC3\xA9", false},
        {"http://ex.org/~user/%20@x_y.z+-=:", true},
    };
    for (const auto& [text, url] : cases)
        EXPECT_EQ(IsUrl(text), url) << text;
}

// A scheme must start with a letter and end at ':', but no '//' is needed. The empty text is
// refused, and so is any byte that could end or break an IRI inside a request: '>', '<', quotes,
// braces, '|', '^', '`', a backslash, a space or a newline.
TEST(IsSafeIri, RefusesWhatCouldEndTheIri) {
    for (const char* good : {"http://example.org/x", "urn:isbn:1", "ftp://h/x", "a+b.c-d:x"}) {
        EXPECT_TRUE(IsSafeIri(good)) << good;
    }
    for (const char* bad :
         {"", "noscheme", ":x", "1a:x", "http://e/a b", "http://e/>", "urn:<", "urn:\"", "urn:{",
          "urn:}", "urn:|", "urn:^", "urn:`", "urn:\\", "urn:a\nb", "ftp://>x"}) {
        EXPECT_FALSE(IsSafeIri(bad)) << bad;
    }
}

struct TermCase {
    std::string datatype;
    std::string value;
    std::string term;  // empty: refused
};

class Terms : public testing::TestWithParam<TermCase> {};

TEST_P(Terms, AreWrittenOrRefused) {
    std::string term;
    std::string error;
    const bool written = FormatFormValue("v", GetParam().datatype, GetParam().value, term, error);
    // An empty expected term means FormatFormValue must refuse and still leave a non-empty error.
    if (GetParam().term.empty()) {
        EXPECT_FALSE(written) << term;
        EXPECT_NE(error, "");
    } else {
        ASSERT_TRUE(written) << error;
        EXPECT_EQ(term, GetParam().term);
    }
}

// Resources are written in angle brackets, strings are quoted with escapes, and booleans accept
// only true or false. A minus sign turns a number into a quoted literal with the full XSD IRI,
// while a plus sign is dropped and the number is written bare; for example, '+7' gives 7. Decimals
// always use the xsd: prefix and also accept '5.', which a double refuses. A custom datatype must
// itself be writable, so 'ex:Temp } DROP' is refused.
INSTANTIATE_TEST_SUITE_P(
    FormValues, Terms,
    testing::Values(
        TermCase{"", "http://example.org/a", "<http://example.org/a>"},
        TermCase{"", "http://example.org/a> } DROP", ""}, TermCase{"", "not a url", ""},
        TermCase{"xsd:string", "O\"Brien", "\"O\\\"Brien\""},
        TermCase{"xsd:string", "a\\b\nc\r\n", "\"a\\\\b\\nc\\r\\n\""},
        TermCase{"xsd:string", "", "\"\""}, TermCase{"xsd:boolean", "true", "true"},
        TermCase{"xsd:boolean", "false", "false"}, TermCase{"xsd:boolean", "yes", ""},
        TermCase{"xsd:integer", "-42", "\"-42\"^^<http://www.w3.org/2001/XMLSchema#integer>"},
        TermCase{"xsd:integer", "+7", "7"},
        TermCase{"xsd:double", "-1.5e3", "\"-1.5e3\"^^<http://www.w3.org/2001/XMLSchema#double>"},
        TermCase{"xsd:double", "+.5", ".5"}, TermCase{"xsd:integer", "4.2", ""},
        TermCase{"xsd:integer", "1 } ", ""}, TermCase{"xsd:integer", "", ""},
        TermCase{"xsd:double", "1.5e-3", "1.5e-3"}, TermCase{"xsd:double", ".5", ".5"},
        TermCase{"xsd:double", "3", "3"}, TermCase{"xsd:double", "5.", ""},
        TermCase{"xsd:double", "1e", ""}, TermCase{"xsd:double", "NaN", ""},
        TermCase{"xsd:decimal", "5.", "\"5.\"^^xsd:decimal"},
        TermCase{"xsd:decimal", "-0.25", "\"-0.25\"^^xsd:decimal"},
        TermCase{"xsd:decimal", "1e3", ""},
        TermCase{"xsd:dateTime", "2011-03-02T14:05:09Z",
                 "\"2011-03-02T14:05:09Z\"^^<http://www.w3.org/2001/XMLSchema#dateTime>"},
        TermCase{"http://example.org/dt#t", "x\"y", "\"x\\\"y\"^^<http://example.org/dt#t>"},
        TermCase{"ex:Temp", "20", "\"20\"^^ex:Temp"}, TermCase{"ex:Temp } DROP", "20", ""}));

// Empty or blank integer input reads as 0, and empty double or decimal input reads as 0.0.
// Surrounding spaces are trimmed, so ' 12 ' gives 12.
TEST(ReadingValues, UseThePresetsForEmptyNumbers) {
    EXPECT_EQ(ReadNumberValue("xsd:integer", ""), "0");
    EXPECT_EQ(ReadNumberValue("xsd:double", ""), "0.0");
    EXPECT_EQ(ReadNumberValue("xsd:decimal", "  "), "0.0");
    EXPECT_EQ(ReadNumberValue("xsd:integer", " 12 "), "12");
    EXPECT_EQ(ReadBooleanValue(false), "false");
    EXPECT_EQ(ReadBooleanValue(true), "true");
}

// Sets TZ for one test and restores it in TearDown. tzset is called each time so that the C
// library's local-time conversions see the change.
class TimeZone : public testing::Test {
protected:
    void Use(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    void TearDown() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    // This is captured when the fixture is built, before any Use call, so that TearDown can put an
    // unset TZ back as unset.
    std::optional<std::string> saved_ =
        std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

TEST_F(TimeZone, DateTimesMarkedZAreInUtc) {
    Use("UTC0");
    // ReadDateTimeValue treats its fields as local time and converts them to UTC, marked Z. Under
    // UTC0 they come out unchanged.
    EXPECT_EQ(ReadDateTimeValue({2011, 3, 2, 14, 5, 9}), "2011-03-02T14:05:09Z");
    // Central European time: one hour ahead in winter, two in summer.
    Use("CET-1CEST,M3.5.0,M10.5.0/3");
    // In winter CET is one hour ahead, so 14:05 local time becomes 13:05Z.
    EXPECT_EQ(ReadDateTimeValue({2011, 3, 2, 14, 5, 9}), "2011-03-02T13:05:09Z");
    // Summer time is two hours ahead, so 01:00 local time falls back into the previous day at
    // 23:00Z.
    EXPECT_EQ(ReadDateTimeValue({2011, 7, 1, 1, 0, 0}), "2011-06-30T23:00:00Z");
    // FormatUtcDateTime does no conversion: the same fields come out unchanged under CET.
    EXPECT_EQ(FormatUtcDateTime({2011, 3, 2, 14, 5, 9}), "2011-03-02T14:05:09Z");
}

TEST(ReadingValues, ResourcesAreExpandedCheckedAndRemembered) {
    rdf::PrefixTable prefixes{{"http://xmlns.com/foaf/0.1/", "foaf"}};
    std::string value;
    std::string error;
    // The table maps namespace to prefix, so foaf:Person expands to the full IRI, which is then
    // recorded in s_resourceHistory.
    ASSERT_TRUE(ReadResourceValue("x", "foaf:Person", prefixes, value, error));
    EXPECT_EQ(value, "http://xmlns.com/foaf/0.1/Person");
    EXPECT_TRUE(s_resourceHistory.contains(value));

    // An unknown prefix cannot be expanded, so the value is refused with the variable named in the
    // message and is not recorded.
    EXPECT_FALSE(ReadResourceValue("x", "unknown:Person", prefixes, value, error));
    EXPECT_EQ(error, "Bad URL for variable 'x'");
    EXPECT_FALSE(s_resourceHistory.contains("unknown:Person"));
}

TEST(ReadingValues, AFormIsReadInNameOrderAndStopsAtTheFirstRefusal) {
    const FormVariables formVars{{"flag", {"", "xsd:boolean"}},
                                 {"n", {"", "xsd:integer"}},
                                 {"name", {"", "xsd:string"}},
                                 {"when", {"", "xsd:dateTime"}}};
    // Fields with no input fall back to presets: the boolean reads false and the integer 0. The
    // date-time comes out as 20 characters, the length of YYYY-MM-DDThh:mm:ssZ.
    std::map<std::string, FormFieldInput> inputs;
    inputs["name"].text = "O\"Brien";
    inputs["when"].dateTime = {2020, 1, 1, 0, 0, 0};
    FormValues values;
    std::string error;
    ASSERT_TRUE(ReadFormValues(formVars, inputs, {}, values, error)) << error;
    EXPECT_EQ(values.at("flag"), "false");
    EXPECT_EQ(values.at("n"), "0");
    EXPECT_EQ(values.at("name"), "O\"Brien");
    EXPECT_EQ(values.at("when").size(), 20u);

    // One bad field makes the whole read fail, with a message naming both the datatype and the
    // variable.
    inputs["n"].text = "twelve";
    EXPECT_FALSE(ReadFormValues(formVars, inputs, {}, values, error));
    EXPECT_EQ(error, "Bad xsd:integer value for variable 'n'");
}

struct SubstitutionCase {
    std::string text;
    FormValues values;
    std::string result;
};

class Substitution : public testing::TestWithParam<SubstitutionCase> {};

// Both x and x1 are defined so the cases show that $x1 is read as its own name, not as $x followed
// by 1.
const FormVariables kFormVars{{"x", {"", ""}},
                              {"n", {"", "xsd:integer"}},
                              {"flag", {"", "xsd:boolean"}},
                              {"name", {"", "xsd:string"}},
                              {"x1", {"", ""}},
                              {"d", {"", "xsd:decimal"}}};

TEST_P(Substitution, WritesTermsInPlaceOfVariables) {
    std::string text = GetParam().text;
    std::string error;
    ASSERT_TRUE(ApplyFormValues(kFormVars, text, GetParam().values, &error)) << error;
    EXPECT_EQ(text, GetParam().result);
}

// Each substituted term is followed by a space, so '$n}' becomes '0 }' and a term before ' .'
// leaves two spaces. A '$' that starts no form variable is dropped and its name kept as plain
// text. A '$' inside string literals, IRIs or comments is left alone. Empty text stays empty.
INSTANTIATE_TEST_SUITE_P(
    FormValues, Substitution,
    testing::Values(
        SubstitutionCase{"?s a $x .",
                         {{"x", "http://xmlns.com/foaf/0.1/Person"}},
                         "?s a <http://xmlns.com/foaf/0.1/Person>  ."},
        SubstitutionCase{"?s ?p $n}", {{"n", "0"}}, "?s ?p 0 }"},
        SubstitutionCase{"?s ?p $flag.", {{"flag", "false"}}, "?s ?p false ."},
        SubstitutionCase{"?s ?p $name", {{"name", "O\"Brien"}}, "?s ?p \"O\\\"Brien\" "},
        SubstitutionCase{"?s ?p $x1 .", {{"x1", "urn:a"}}, "?s ?p <urn:a>  ."},
        SubstitutionCase{"?s ?p $d .", {{"d", "1.5"}}, "?s ?p \"1.5\"^^xsd:decimal  ."},
        SubstitutionCase{"?s ?p $5 . a$ b", {}, "?s ?p 5 . a b"},
        SubstitutionCase{"?s ?p $other .", {}, "?s ?p other ."},
        SubstitutionCase{"?s ?p \"$x\" . <urn:$x> # $x\n$x",
                         {{"x", "urn:v"}},
                         "?s ?p \"$x\" . <urn:$x> # $x\n<urn:v> "},
        SubstitutionCase{
            "?s ?p '$x', '''$x\\n''' . $x", {{"x", "urn:v"}}, "?s ?p '$x', '''$x\\n''' . <urn:v> "},
        SubstitutionCase{"", {{"x", "urn:v"}}, ""}));

// Whatever number the form accepts, the request it fills in passes the
// checker, in a triple pattern and in a filter alike.
TEST(Substitution, EveryAcceptedNumberGivesARequestTheCheckerTakes) {
    const FormVariables formVars{{"n", {"", "xsd:integer"}}, {"r", {"", "xsd:double"}}};
    const struct {
        const char* integer;
        const char* real;
    } cases[] = {{"12", "1.5"}, {"+12", "+1.5e3"}, {"-12", "-.5"}, {"+0", "-1E-2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.integer) + " " + c.real);
        std::map<std::string, FormFieldInput> inputs;
        inputs["n"].text = c.integer;
        inputs["r"].text = c.real;
        FormValues values;
        std::string error;
        ASSERT_TRUE(ReadFormValues(formVars, inputs, {}, values, error)) << error;
        std::string text =
            "CONSTRUCT { ?s ?p ?o } WHERE { ?s ?p $n . ?s ?q $r FILTER(?o > $n && ?o < $r) }";
        ASSERT_TRUE(ApplyFormValues(formVars, text, values, &error)) << error;
        const CheckResult checked = CheckRequest(text);
        EXPECT_TRUE(checked.accepted) << text << "\n" << checked.errorText;
    }
}

TEST(Substitution, LeavesTheTextAloneWithoutAForm) {
    std::string text = "?s ?p $x";
    // With no form variables the call succeeds and changes nothing, even though a value is given
    // for $x. The error argument may be left out here.
    EXPECT_TRUE(ApplyFormValues({}, text, {{"x", "urn:v"}}));
    EXPECT_EQ(text, "?s ?p $x");
}

TEST(Substitution, RefusesAValueThatWouldChangeTheRequest) {
    const std::vector<std::pair<FormValues, std::string>> cases = {
        {{{"x", "http://e.org/> } INSERT { ?a ?b ?c"}}, "Bad URL for variable 'x'"},
        {{{"n", "1 } INSERT {"}}, "Bad xsd:integer value for variable 'n'"},
        {{{"flag", "true }"}}, "Bad xsd:boolean value for variable 'flag'"},
        {{{"d", "1\" } #"}}, "Bad xsd:decimal value for variable 'd'"},
    };
    for (const auto& [values, message] : cases) {
        const std::string original =
            "CONSTRUCT {?s ?p ?o} WHERE {?s ?p $x . ?s ?q $n . "
            "?s ?r $flag . ?s ?t $d}";
        std::string text = original;
        std::string error;
        // Each bad value is refused with a message naming its datatype and variable, and the text
        // is left exactly as it was, with no partial substitution.
        EXPECT_FALSE(ApplyFormValues(kFormVars, text, values, &error));
        EXPECT_EQ(error, message);
        EXPECT_EQ(text, original);
    }
}

}  // namespace
}  // namespace sparql
