// Any byte string given to the request checker ends in a verdict: accepted
// with its form variables, or refused with one message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "sparql/CheckSparql.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 20)
        return 0;
    sparql::CSparqlScanner scanner;
    std::set<std::string> names;
    scanner.formVarSet = &names;
    const bool accepted =
        sparql::CheckSparql(reinterpret_cast<const char*>(data), static_cast<int>(size), scanner);
    if (accepted != scanner.errorText.empty() || scanner.errorCount != (accepted ? 0 : 1)) {
        std::abort();
    }
    return 0;
}
