#pragma once
// The rows of a SELECT's or ASK's result set by variable name, as the
// exploration requests read them (RunSparqlSelect fills them from the one
// result-set reader). An unbound variable is absent from its row.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rdf/StringObj.h"

namespace store {

struct SparqlResults {
    std::vector<std::string> variables;
    // A literal's term has its datatype (xsd:string or rdf:langString when
    // the reply names none); a blank node's `uri` is "_:" and its label.
    std::vector<std::map<std::string, rdf::StringObj>> rows;
    std::optional<bool> boolean;  // the answer of an ASK

    // The term bound to `variable` in row `row`, or nullptr.
    const rdf::StringObj* Find(size_t row, const std::string& variable) const;
};

}  // namespace store
