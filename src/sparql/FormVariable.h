#pragma once
// One form variable of a stored request: the prompt shown in the request form
// and the datatype of the value. Requests keep them in a FormVariables map
// keyed by the variable name (without the `$` sigil), in byte order.
#include <map>
#include <string>

namespace sparql {

struct FormVariable {
    std::string label;     // prompt shown in the form; empty until defined
    std::string datatype;  // "" (a resource), "xsd:string", ... or a custom datatype

    friend bool operator==(const FormVariable&, const FormVariable&) = default;
};

// Variable name (no `$`) to its definition, sorted in byte order.
using FormVariables = std::map<std::string, FormVariable>;

}  // namespace sparql
