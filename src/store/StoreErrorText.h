#pragma once
// What a user reads when a store refuses a request: the status and the first
// lines of the store's own text, with markup, blank lines and long grammar
// dumps left out.
#include <string>
#include <string_view>

namespace store {

// At most this many lines of the store's text are kept, each cut to
// kMaxErrorLineBytes.
inline constexpr int kMaxErrorLines = 3;
inline constexpr std::size_t kMaxErrorLineBytes = 200;

// "the store answered with status 400: LINE\nLINE"; without the colon part
// when the body says nothing.
std::string CleanStoreError(long status, std::string_view body);

}  // namespace store
