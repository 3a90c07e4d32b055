/*
 * Tests the SPARQL scanner through a table of inputs with their expected tokens, the keyword
 * lookup, the line counter, the recording of dollar variables and the display names used in
 * messages. Scan runs one scanner up to the end token and keeps the text only for token kinds
 * whose spelling matters. That way, table rows compare codes alone for keywords and punctuation,
 * and code plus text for names, literals and variables.
 */
#include "sparql/CSparqlScanner.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "sparql/KeywordTable.h"
#include "sparql/TokenCodes.h"

namespace sparql {
namespace {

// The defaulted equality compares code and text, which is why Scan stores an empty text for every
// kind outside its keep list.
struct Token {
    int code;
    std::string text;  // compared only for tokens whose text matters
    friend bool operator==(const Token&, const Token&) = default;
};

// The cut-off after 100 tokens ends the loop even if the scanner never returns T_EOF, so a broken
// scanner fails the test instead of hanging it.
std::vector<Token> Scan(const std::string& text) {
    CSparqlScanner scanner;
    scanner.SetText(text.data(), static_cast<int>(text.size()));
    std::vector<Token> tokens;
    for (;;) {
        const int code = scanner.NextToken();
        const bool keepText = code == T_VARIABLE || code == T_IRIREF || code == T_NAME ||
                              code == T_BLANK || code == T_LANGTAG || code == T_INTEGER ||
                              code == T_DOUBLE || code == T_STRING;
        tokens.push_back({code, keepText ? scanner.tokenText : std::string()});
        if (code == T_EOF || tokens.size() > 100)
            break;
    }
    return tokens;
}

// Found by gtest through argument-dependent lookup, so a mismatch prints as code and text.
void PrintTo(const Token& t, std::ostream* os) {
    *os << "{" << t.code << ", \"" << t.text << "\"}";
}

struct ScanCase {
    std::string text;
    std::vector<Token> tokens;  // without the final end token
};

class ScanTable : public testing::TestWithParam<ScanCase> {};

// Every scan ends with T_EOF, so each row lists only the tokens before it, and an empty row means
// nothing but the end token.
TEST_P(ScanTable, GivesTheTokens) {
    std::vector<Token> expected = GetParam().tokens;
    expected.push_back({T_EOF, ""});
    EXPECT_EQ(Scan(GetParam().text), expected) << GetParam().text;
}

// Upper-case keywords match, but function names like str match only in lower case, so construct
// and Select scan as names. A prefixed name splits into name, ':' and name, and a lone a becomes
// T_A even after a colon. A $ or ? not followed by a name gives '?'. Parentheses with only blanks
// between them make one T_NIL. String text starts after the opening quote and keeps the closing
// one. An unclosed string or IRI runs to the end of the text, and a NUL byte ends it.
INSTANTIATE_TEST_SUITE_P(
    Lexer, ScanTable,
    testing::Values(
        ScanCase{"CONSTRUCT", {{K_CONSTRUCT, ""}}}, ScanCase{"construct", {{T_NAME, "construct"}}},
        ScanCase{"Select STR str", {{T_NAME, "Select"}, {T_NAME, "STR"}, {K_STR, ""}}},
        ScanCase{"foaf:name", {{T_NAME, "foaf"}, {':', ""}, {T_NAME, "name"}}},
        ScanCase{":x", {{':', ""}, {T_NAME, "x"}}},
        ScanCase{"ex:a", {{T_NAME, "ex"}, {':', ""}, {T_A, ""}}},
        ScanCase{"?x $x ?x-1", {{T_VARIABLE, "?x"}, {T_VARIABLE, "$x"}, {T_VARIABLE, "?x-1"}}},
        ScanCase{"$1", {{'?', ""}, {T_INTEGER, "1"}}}, ScanCase{"? x", {{'?', ""}, {T_NAME, "x"}}},
        ScanCase{"<urn:ex:b>", {{T_IRIREF, "urn:ex:b"}}}, ScanCase{"<>", {{T_IRIREF, ""}}},
        ScanCase{"< 5", {{'<', ""}, {T_INTEGER, "5"}}},
        ScanCase{"<= >= > <", {{T_LESS_EQUAL, ""}, {T_GREATER_EQUAL, ""}, {'>', ""}, {'<', ""}}},
        ScanCase{"( ) () (\n)", {{T_NIL, ""}, {T_NIL, ""}, {T_NIL, ""}}},
        ScanCase{"( ?x )", {{'(', ""}, {T_VARIABLE, "?x"}, {')', ""}}},
        ScanCase{"1.5 1e5 1.5E-3 15",
                 {{T_DOUBLE, "1.5"}, {T_DOUBLE, "1e5"}, {T_DOUBLE, "1.5E-3"}, {T_INTEGER, "15"}}},
        ScanCase{"5.}", {{T_INTEGER, "5"}, {'.', ""}, {'}', ""}}},
        ScanCase{".5 -5", {{'.', ""}, {T_INTEGER, "5"}, {'-', ""}, {T_INTEGER, "5"}}},
        ScanCase{"LIMIT 10", {{K_LIMIT, ""}, {T_INTEGER, "10"}}},
        ScanCase{R"("a\"b")", {{T_STRING, R"(a\"b")"}}},
        ScanCase{R"("" x)", {{T_STRING, "\""}, {T_NAME, "x"}}},
        ScanCase{R"("""x"y""")", {{T_STRING, R"(""x"y""")"}}},
        ScanCase{"_:b1 _x", {{T_BLANK, "_b1"}, {'_', ""}, {T_NAME, "x"}}},
        ScanCase{"@en-US", {{T_LANGTAG, "@en-US"}}},
        ScanCase{"!= ! & && || | ^^ ^",
                 {{T_NOT_EQUAL, ""},
                  {T_NOT, ""},
                  {'&', ""},
                  {T_AND, ""},
                  {T_OR, ""},
                  {'|', ""},
                  {T_DATATYPE_MARK, ""},
                  {'^', ""}}},
        ScanCase{"[\n ] a", {{'[', ""}, {']', ""}, {T_A, ""}}},
        ScanCase{"\v'%", {{'\v', ""}, {'\'', ""}, {'%', ""}}},
        ScanCase{"INSERT DROP SILENT", {{K_INSERT, ""}, {K_DROP, ""}, {K_SILENT, ""}}},
        ScanCase{"ex:caf\xC3\xA9", {{T_NAME, "ex"}, {':', ""}, {T_NAME, "caf\xC3\xA9"}}},
        ScanCase{"", {}}, ScanCase{"  \t\r\n# only a comment\n#another", {}},
        ScanCase{"<urn:open", {{T_IRIREF, "urn:open"}}}, ScanCase{"\"open", {{T_STRING, "open"}}},
        ScanCase{std::string("a\0b", 3), {{T_A, ""}}}));

// KeywordCode returns the listed code minus 256 and is case sensitive: for each word, the spelling
// with every letter's case swapped gives -1.
TEST(Lexer, EveryKeywordIsFoundAndOnlyWithItsOwnSpelling) {
    const std::vector<std::pair<std::string, int>> keywords = {
        {"SELECT", 269},   {"CONSTRUCT", 270}, {"DESCRIBE", 271},  {"ASK", 272},
        {"BASE", 273},     {"PREFIX", 274},    {"DISTINCT", 275},  {"REDUCED", 276},
        {"FROM", 277},     {"NAMED", 278},     {"WHERE", 279},     {"ORDER", 281},
        {"BY", 282},       {"ASC", 283},       {"DESC", 284},      {"LIMIT", 285},
        {"OFFSET", 286},   {"OPTIONAL", 287},  {"GRAPH", 288},     {"UNION", 289},
        {"FILTER", 290},   {"str", 291},       {"lang", 292},      {"langMatches", 293},
        {"datatype", 294}, {"bound", 295},     {"sameTerm", 296},  {"isIRI", 297},
        {"isURI", 298},    {"isBlank", 299},   {"isLiteral", 300}, {"regex", 301},
        {"true", 302},     {"false", 303},     {"RULES", 312},     {"MODIFY", 313},
        {"DELETE", 314},   {"INSERT", 315},    {"CREATE", 316},    {"DATA", 317},
        {"INTO", 318},     {"LOAD", 319},      {"CLEAR", 320},     {"DROP", 321},
        {"SILENT", 322}};
    // Pins the list length, so a dropped row cannot go unnoticed.
    ASSERT_EQ(keywords.size(), 45u);
    for (const auto& [word, code] : keywords) {
        EXPECT_EQ(KeywordCode(word.data(), word.size()), code - 256) << word;
        std::string flipped = word;
        for (char& c : flipped)
            c = std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c);
        EXPECT_EQ(KeywordCode(flipped.data(), flipped.size()), -1) << flipped;
    }
    // Neighbours in the packed text and near spellings are no keywords.
    for (const char* word : {"a", "S", "", "SELECTED", "ELECT", "BASEL", "ASEL", "OPTION", "LOA",
                             "DESCR", "langMatch", "Term", "RIBE", "CONSTRUCTS", "Lang"}) {
        // The explicit length lets the empty word be looked up with length 0.
        EXPECT_EQ(KeywordCode(word, std::string(word).size()), -1) << word;
    }
}

// The line for '{' reads 3 because the breaks skipped before it are counted. '}' stands on the
// fifth physical line but reads 4, because the breaks inside the string and the IRI are never
// added.
TEST(Lexer, CountsLinesBetweenTokensAndAtCommentEnds) {
    const std::string text = "CONSTRUCT\n# comment on line 2\n{ \"in\nstring\" <in\niri>\n}";
    CSparqlScanner scanner;
    scanner.SetText(text.data(), static_cast<int>(text.size()));
    EXPECT_EQ(scanner.NextToken(), K_CONSTRUCT);
    EXPECT_EQ(scanner.line, 1);
    EXPECT_EQ(scanner.NextToken(), '{');
    EXPECT_EQ(scanner.line, 3);
    EXPECT_EQ(scanner.NextToken(), T_STRING);
    EXPECT_EQ(scanner.NextToken(), T_IRIREF);
    EXPECT_EQ(scanner.line, 3);  // line breaks inside strings and IRIs do not count
    EXPECT_EQ(scanner.NextToken(), '}');
    EXPECT_EQ(scanner.line, 4);
}

// Calling RecordFormVariable after each token keeps only $ variables, without the sign and once
// each: ?x is skipped, the second $who adds nothing, and the hyphen in b-2 stays.
TEST(Lexer, RecordsOnlyDollarVariablesOnce) {
    std::set<std::string> names;
    CSparqlScanner scanner;
    // The scanner writes the names into this caller-owned set through the pointer.
    scanner.formVarSet = &names;
    const std::string text = "$who ?x $who $b-2";
    scanner.SetText(text.data(), static_cast<int>(text.size()));
    while (scanner.NextToken() != T_EOF)
        scanner.RecordFormVariable();
    EXPECT_EQ(names, (std::set<std::string>{"b-2", "who"}));
}

// Control characters, space and DEL show as angle-bracket names, and other single bytes, including
// those above 127, show quoted. Both 0 and 256 show <EOF>, codes from 257 to 312 have names, and
// anything past 312 or below 0 gives null.
TEST(DisplayNames, CoverEveryCodeUpToRules) {
    const std::vector<std::pair<int, std::string>> names = {
        {0, "<EOF>"},       {1, "<SOH>"},      {9, "<TAB>"},         {10, "<NL>"},
        {13, "<CR>"},       {31, "<US>"},      {32, "<SP>"},         {33, "'!'"},
        {123, "'{'"},       {97, "'a'"},       {127, "<DEL>"},       {200, "'\xC8'"},
        {256, "<EOF>"},     {257, "T_IRIREF"}, {258, "VARIABLE"},    {268, "T_DOUBLE_NEGATIVE"},
        {270, "CONSTRUCT"}, {280, "A"},        {293, "langMatches"}, {304, "||"},
        {305, "&&"},        {306, "!"},        {309, "not"},         {310, "()"},
        {311, "^^"},        {312, "RULES"}};
    for (const auto& [code, name] : names) {
        ASSERT_NE(DisplayName(code), nullptr) << code;
        EXPECT_EQ(DisplayName(code), name) << code;
    }
    EXPECT_EQ(DisplayName(313), nullptr);
    EXPECT_EQ(DisplayName(-1), nullptr);
}

}  // namespace
}  // namespace sparql
