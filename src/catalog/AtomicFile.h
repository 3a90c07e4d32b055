#pragma once
// Replaces a file in one step: the new bytes go to a temporary file beside it
// (".NAME.orb-save-XXXXXX"), which is flushed to disk and renamed over the old
// one; then the folder is flushed so the rename survives a power cut. A failure
// at any step leaves the old file as it was and removes the temporary file.
// Temporary files of NAME that a killed save left behind go at the next save.
#include <string>
#include <string_view>

namespace catalog {

inline constexpr std::string_view kTemporaryInfix = ".orb-save-";

// Returns an empty string on success, else the reason of the failure.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace catalog
