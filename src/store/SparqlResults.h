#pragma once
// The results of a SPARQL SELECT or ASK in the standard XML results format
// (application/sparql-results+xml), read whole with Expat. Each row binds
// some of the variables of the head; an unbound variable is absent from it.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rdf/StringObj.h"

namespace store {

inline constexpr std::string_view kSparqlResultsAccept =
    "Accept: application/sparql-results+xml, application/xml;q=0.5";

struct SparqlResults {
    std::vector<std::string> variables;
    // A literal's term has its datatype (xsd:string or rdf:langString when
    // the reply names none); a blank node's `uri` is "_:" and its label.
    std::vector<std::map<std::string, rdf::StringObj>> rows;
    std::optional<bool> boolean;  // the answer of an ASK

    // The term bound to `variable` in row `row`, or nullptr.
    const rdf::StringObj* Find(size_t row, const std::string& variable) const;
};

// Reads a whole reply; false with a one-line reason in `error` when it is not
// well-formed XML or not a results document.
bool ReadSparqlXmlResults(std::string_view xml, SparqlResults& results, std::string& error);

}  // namespace store
