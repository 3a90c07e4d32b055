#pragma once
// A SELECT result as a table, or an ASK answer: what the result readers
// build and the table view, the CSV/TSV writers and `orb select` show.
#include <cstdint>
#include <string>
#include <vector>

namespace store {

enum class TermKind : std::uint8_t { Unbound, Iri, Blank, Literal };

struct ResultTerm {
    TermKind kind = TermKind::Unbound;
    std::string value;     // the IRI, the blank node label, the literal's text
    std::string datatype;  // literals: the datatype IRI, empty for a plain one
    std::string language;  // literals: the language tag, empty for none
};

struct ResultSet {
    bool isBoolean = false;  // an ASK answer rather than a table
    bool boolean = false;
    std::vector<std::string> variables;         // column names without `?`, in the head's order
    std::vector<std::vector<ResultTerm>> rows;  // each as wide as `variables`
};

// Puts the columns named in `order` first, in that order; the others keep
// their place after them. Names `order` holds that the result lacks are
// left out.
void OrderColumns(ResultSet& results, const std::vector<std::string>& order);

}  // namespace store
