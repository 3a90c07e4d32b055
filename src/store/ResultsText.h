#pragma once
// A result set in the W3C CSV and TSV result formats, as `orb select` prints
// it and the table view exports it. CSV gives each term's plain text (an IRI,
// a literal's lexical form, `_:label`) with CR LF line ends; TSV gives each
// term as written in a query (<IRI>, "text"@lang, "text"^^<type>, _:label)
// with LF line ends. An ASK answer is one line, true or false.
#include <string>

#include "store/ResultSet.h"

namespace store {

std::string ResultsAsCsv(const ResultSet& results);
std::string ResultsAsTsv(const ResultSet& results);

// One term as CSV writes it: an IRI, a literal's text, _:label; empty for
// an unbound cell.
std::string TermAsPlainText(const ResultTerm& term);
// One term as TSV writes it; empty for an unbound cell.
std::string TermAsTsv(const ResultTerm& term);
// One CSV field: the text in quotes when it holds a quote, comma or line break.
std::string CsvField(const std::string& text);

}  // namespace store
