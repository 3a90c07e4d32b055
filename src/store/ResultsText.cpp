/*
 * Renders a ResultSet as CSV or TSV text. Both go through Table, which writes a header line of
 * variable names and then one line per row. The two formats differ only in separator, line end,
 * the "?" before names and how each cell is formatted. An ASK answer skips the header and gives a
 * single line.
 */
#include "store/ResultsText.h"

#include "rdf/QuotedString.h"

namespace store {

namespace {

constexpr std::string_view kXsdString = "http://www.w3.org/2001/XMLSchema#string";

template <typename Cell>
std::string Table(const ResultSet& results, const char* separator, const char* lineEnd,
                  bool questionMarks, Cell cell) {
    if (results.isBoolean)
        return std::string(results.boolean ? "true" : "false") + lineEnd;
    std::string out;
    for (std::size_t i = 0; i < results.variables.size(); ++i) {
        if (i > 0)
            out += separator;
        // CSV names are escaped like cells; TSV names are written as "?name" with no escaping.
        out += questionMarks ? "?" + results.variables[i] : CsvField(results.variables[i]);
    }
    out += lineEnd;
    for (const auto& row : results.rows) {
        // Each row writes as many cells as it holds, whatever the number of variables.
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                out += separator;
            out += cell(row[i]);
        }
        out += lineEnd;
    }
    return out;
}

}  // namespace

std::string TermAsPlainText(const ResultTerm& term) {
    switch (term.kind) {
        case TermKind::Unbound:
            return {};
        case TermKind::Blank:
            return "_:" + term.value;
        default:
            return term.value;
    }
}

std::string CsvField(const std::string& text) {
    // Example: a,b becomes "a,b", and say "hi" becomes "say ""hi""", since each quote is doubled
    // and the whole field is quoted once.
    if (text.find_first_of("\",\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::string TermAsTsv(const ResultTerm& term) {
    switch (term.kind) {
        case TermKind::Unbound:
            return {};
        case TermKind::Iri:
            return "<" + term.value + ">";
        case TermKind::Blank:
            return "_:" + term.value;
        case TermKind::Literal:
            break;
    }
    // A literal in the terms' own syntax, escaped as N-Triples escapes it.
    std::string out;
    rdf::AppendQuotedString(out, term.value, rdf::QuotedStringSyntax::NTriples);
    // A language tag wins over a datatype. An xsd:string datatype is left out, so a typed plain
    // string prints just as "x".
    if (!term.language.empty()) {
        out += "@" + term.language;
    } else if (!term.datatype.empty() && term.datatype != kXsdString) {
        out += "^^<" + term.datatype + ">";
    }
    return out;
}

std::string ResultsAsCsv(const ResultSet& results) {
    // CSV loses the term's kind: an IRI and a literal with the same text print alike, and an
    // unbound cell is an empty field.
    return Table(results, ",", "\r\n", false,
                 [](const ResultTerm& term) { return CsvField(TermAsPlainText(term)); });
}

std::string ResultsAsTsv(const ResultSet& results) {
    return Table(results, "\t", "\n", true, TermAsTsv);
}

}  // namespace store
