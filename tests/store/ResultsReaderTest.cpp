// Result sets in JSON and XML: every kind of term, rows read in pieces as
// they come, the head's column order, and one clear message (no table) for a
// bad document. The CSV and TSV writers on the same table.
#include <gtest/gtest.h>

#include "store/ResultsReader.h"
#include "store/ResultsText.h"

namespace store {
namespace {

// Every kind of term and an unbound cell, in both formats.
const char* const kJson = R"({
  "head": { "vars": [ "s", "o", "n" ], "link": [] },
  "results": { "bindings": [
    { "s": { "type": "uri", "value": "http://ex.org/a" },
      "o": { "type": "literal", "value": "chat", "xml:lang": "fr" },
      "n": { "type": "literal", "value": "5", "datatype": "http://www.w3.org/2001/XMLSchema#integer" } },
    { "s": { "type": "bnode", "value": "b0" },
      "o": { "type": "literal", "value": "say \"hi\",\nthen\ttab" } }
  ] } })";

const char* const kXml = R"(<?xml version="1.0"?>
<sparql xmlns="http://www.w3.org/2005/sparql-results#">
  <head><variable name="s"/><variable name="o"/><variable name="n"/></head>
  <results>
    <result>
      <binding name="s"><uri>http://ex.org/a</uri></binding>
      <binding name="o"><literal xml:lang="fr">chat</literal></binding>
      <binding name="n"><literal datatype="http://www.w3.org/2001/XMLSchema#integer">5</literal></binding>
    </result>
    <result>
      <binding name="o"><literal>say "hi",
then&#9;tab</literal></binding>
      <binding name="s"><bnode>b0</bnode></binding>
    </result>
  </results>
</sparql>)";

// Reads `document` fed `piece` bytes at a time.
struct Read {
    bool ok;
    std::string error;
    ResultSet result;
};
Read ReadDocument(std::string_view document, std::string_view type, std::size_t piece) {
    ResultsReader reader(type);
    bool ok = true;
    for (std::size_t at = 0; ok && at < document.size(); at += piece)
        ok = reader.Feed(document.data() + at, std::min(piece, document.size() - at));
    ok = ok && reader.Finish();
    return {ok, reader.Error(), reader.Result()};
}

TEST(ResultsReader, EveryKindOfTermInBothFormatsWholeAndInPieces) {
    const std::pair<const char*, const char*> documents[] = {
        {kJson, "application/sparql-results+json"},
        {kXml, "application/sparql-results+xml; charset=utf-8"},
        {kJson, "text/plain"},  // a vague type: the first byte decides
        {kXml, ""},
    };
    for (const auto& [document, type] : documents) {
        for (std::size_t piece : {std::size_t{100000}, std::size_t{1}}) {
            SCOPED_TRACE(std::string(type) + ", pieces of " + std::to_string(piece));
            const Read read = ReadDocument(document, type, piece);
            ASSERT_TRUE(read.ok) << read.error;
            EXPECT_EQ(read.result.variables, (std::vector<std::string>{"s", "o", "n"}));
            ASSERT_EQ(read.result.rows.size(), 2u);
            const auto& first = read.result.rows[0];
            EXPECT_EQ(first[0].kind, TermKind::Iri);
            EXPECT_EQ(first[1].language, "fr");
            EXPECT_EQ(first[2].datatype, "http://www.w3.org/2001/XMLSchema#integer");
            const auto& second = read.result.rows[1];
            EXPECT_EQ(second[0].kind, TermKind::Blank);
            EXPECT_EQ(second[1].value, "say \"hi\",\nthen\ttab");
            EXPECT_EQ(second[2].kind, TermKind::Unbound);
        }
    }
}

TEST(ResultsReader, RowsBeforeTheHeadTakeTheHeadsOrder) {
    const Read read = ReadDocument(
        R"({"results":{"bindings":[{"b":{"type":"uri","value":"urn:b"}}]},"head":{"vars":["a","b"]}})",
        "application/sparql-results+json", 7);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.result.variables, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(read.result.rows.size(), 1u);
    EXPECT_EQ(read.result.rows[0][0].kind, TermKind::Unbound);
    EXPECT_EQ(read.result.rows[0][1].value, "urn:b");
}

TEST(ResultsReader, AskAnswersInBothFormats) {
    EXPECT_TRUE(
        ReadDocument(R"({"head":{},"boolean":true})", "application/json", 3).result.boolean);
    const Read xml = ReadDocument(
        R"(<sparql xmlns="http://www.w3.org/2005/sparql-results#"><head/><boolean>false</boolean></sparql>)",
        "application/sparql-results+xml", 5);
    ASSERT_TRUE(xml.ok) << xml.error;
    EXPECT_TRUE(xml.result.isBoolean);
    EXPECT_FALSE(xml.result.boolean);
    // Virtuoso's JSON answer to an ASK: a one-cell table.
    const Read table = ReadDocument(
        R"({"head":{"vars":["__ASK_RETVAL"]},"results":{"bindings":[{"__ASK_RETVAL":{"type":"literal","value":"1"}}]}})",
        "application/sparql-results+json", 4096);
    ASSERT_TRUE(table.ok) << table.error;
    EXPECT_TRUE(table.result.isBoolean);
    EXPECT_TRUE(table.result.boolean);
}

TEST(ResultsReader, BadDocumentsGiveOneMessageAndNoTable) {
    const std::string json = kJson;
    const std::string xml = kXml;
    const struct {
        std::string document;
        const char* type;
        const char* message;
    } cases[] = {
        {json.substr(0, json.size() / 2), "application/sparql-results+json",
         "the result is cut short: its JSON ends before the document does"},
        {xml.substr(0, xml.size() / 2), "application/sparql-results+xml",
         "the result is cut short: its XML ends before the document does"},
        {"Virtuoso 37000 Error SP030: SPARQL compiler", "text/plain",
         "the result is neither JSON nor XML (text/plain)"},
        {"<html><body>Bad gateway</body></html>", "text/html",
         "the result is XML but no result set (its root is <html>)"},
        {"{\"head\":{\"vars\":[\"s\"]},\"results\":{\"bindings\":[{\"x\":{\"type\":\"uri\","
         "\"value\":\"u\"}}]}}",
         "application/sparql-results+json",
         "row 1 of the result binds ?x, which the result's head does not list"},
        {"{\"head\":{\"vars\":[\"s\"]},\"results\":{\"bindings\":[{\"s\":{\"type\":\"iri\","
         "\"value\":\"u\"}}]}}",
         "application/sparql-results+json", "a binding of ?s in the result has the type 'iri'"},
        {"{\"head\": }", "application/json", "the result is not JSON ("},
        {"", "application/sparql-results+json", "the result is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        const Read read = ReadDocument(c.document, c.type, 4096);
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.error.rfind(c.message, 0), 0u) << read.error;
    }
}

TEST(ResultsText, CsvAndTsvAsTheW3CFormatsWriteThem) {
    const Read read = ReadDocument(kJson, "application/sparql-results+json", 4096);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(ResultsAsCsv(read.result),
              "s,o,n\r\n"
              "http://ex.org/a,chat,5\r\n"
              "_:b0,\"say \"\"hi\"\",\nthen\ttab\",\r\n");
    EXPECT_EQ(ResultsAsTsv(read.result),
              "?s\t?o\t?n\n"
              "<http://ex.org/a>\t\"chat\"@fr\t\"5\"^^<http://www.w3.org/2001/XMLSchema#integer>\n"
              "_:b0\t\"say \\\"hi\\\",\\nthen\\ttab\"\t\n");
    ResultSet ask;
    ask.isBoolean = true;
    ask.boolean = true;
    EXPECT_EQ(ResultsAsCsv(ask), "true\r\n");
    EXPECT_EQ(ResultsAsTsv(ask), "true\n");
}

}  // namespace
}  // namespace store
