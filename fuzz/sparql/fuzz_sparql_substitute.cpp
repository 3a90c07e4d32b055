// Substitution of form values over any text and any values: never crashes,
// and a refused value leaves the text untouched. The first byte picks the
// datatype of the variables, the value runs to the first NUL byte, and the
// rest is the request text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sparql/FormValues.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 1 << 20)
        return 0;
    static const char* const kDatatypes[] = {"",
                                             "xsd:string",
                                             "xsd:boolean",
                                             "xsd:integer",
                                             "xsd:double",
                                             "xsd:decimal",
                                             "xsd:dateTime",
                                             "ex:custom",
                                             "http://e.org/dt"};
    const std::string datatype = kDatatypes[data[0] % 9];
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t nul = rest.find('\0');
    const std::string value = rest.substr(0, nul);
    std::string text = nul == std::string::npos ? rest : rest.substr(nul + 1);

    const sparql::FormVariables formVars{{"x", {"", datatype}}, {"y1", {"", "xsd:string"}}};
    const sparql::FormValues values{{"x", value}, {"y1", value}};
    const std::string original = text;
    std::string error;
    if (!sparql::ApplyFormValues(formVars, text, values, &error)) {
        if (text != original || error.empty())
            std::abort();
    }
    return 0;
}
