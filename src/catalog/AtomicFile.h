#pragma once
// Replaces a file in one step: the new bytes go to a temporary file beside it,
// which is flushed to disk and renamed over the old one. A failure at any step
// leaves the old file as it was and removes the temporary file.
#include <string>
#include <string_view>

namespace catalog {

// Returns an empty string on success, else the reason of the failure.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace catalog
