#pragma once
// printf-style formatting into a std::string, for the checkers' messages,
// which keep the exact spacing and line breaks of their printf formats.
#include <cstdio>
#include <string>

namespace sparql {

template <typename... Args>
std::string FormatMessage(const char* format, Args... args) {
    const int size = std::snprintf(nullptr, 0, format, args...);
    std::string out(static_cast<std::size_t>(size), '\0');
    std::snprintf(out.data(), out.size() + 1, format, args...);
    return out;
}

}  // namespace sparql
