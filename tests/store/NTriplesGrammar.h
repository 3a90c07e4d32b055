#pragma once
// A strict checker of one N-Triples line (W3C N-Triples grammar, no comment,
// no line end): what every line `orb triples` prints must pass.
#include <string>
#include <string_view>

namespace store_test {

// Empty when `line` is a valid N-Triples triple, else what is wrong and where.
std::string NTriplesLineProblem(std::string_view line);

}  // namespace store_test
