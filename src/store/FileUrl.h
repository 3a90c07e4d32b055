#pragma once
// Command-line arguments name a graph by URL or by a local file path.
#include <string>

namespace store {

// A path of an existing local file becomes an absolute file:// URL ('%', '?'
// and '#' escaped so they stay part of the path); anything else (a URL, or a
// path that names no file, whose load then reports the failure) is returned as it is.
std::string UrlOfPathOrUrl(const std::string& argument);

}  // namespace store
