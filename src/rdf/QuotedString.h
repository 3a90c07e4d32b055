#pragma once
// A text between double quotes as a line-based RDF syntax writes a string
// literal: quote, backslash, line feed and carriage return escaped with a
// backslash, so the literal cannot end early or change what follows it.
#include <string>
#include <string_view>

namespace rdf {

enum class QuotedStringSyntax {
    // N-Triples also writes tab as \t and every other control character as
    // \u00XX, so that each triple stays on one printable line.
    NTriples,
    // SPARQL request text keeps the other bytes as they are: the request is
    // read by people in the editor, and the store reads them unchanged.
    Sparql,
};

// Appends the N-Triples escape \u00XX of one byte (upper-case hex).
void AppendUnicodeEscape(std::string& out, unsigned char byte);

void AppendQuotedString(std::string& out, std::string_view value, QuotedStringSyntax syntax);
std::string QuotedString(std::string_view value, QuotedStringSyntax syntax);

}  // namespace rdf
