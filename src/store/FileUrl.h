#pragma once
// Command-line arguments name a graph by URL or by a local file path.
#include <string>

namespace store {

// A path of an existing local file, or a text written as a path (beginning
// with "/", "./" or "../"), becomes an absolute file:// URL ('%', '?' and '#'
// escaped so they stay part of the path); the load of a path that names no
// file then says it cannot be opened. Anything else (a URL, a bare name that
// is no file) is returned as it is.
std::string UrlOfPathOrUrl(const std::string& argument);

}  // namespace store
