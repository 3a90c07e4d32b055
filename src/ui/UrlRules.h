#pragma once
// The URL test of the Connect prompt: at least 8 bytes beginning "http://",
// "file:///", "https://" or "ftp://" whose bytes from the eighth on are
// letters, digits or "/:#@_.~%?&+-=".
#include <string_view>

namespace ui {

bool IsUrl(std::string_view text);

}  // namespace ui
