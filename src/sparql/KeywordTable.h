#pragma once
// Keyword lookup of the request lexer: a fixed perfect-hash table over a packed
// keyword text in which keywords overlap. Matching is case-sensitive.
#include <cstddef>

namespace sparql {

// Token code less 256 of the keyword spelled by the `length` bytes at `word`,
// or -1 when they spell no keyword.
int KeywordCode(const char* word, std::size_t length);

}  // namespace sparql
