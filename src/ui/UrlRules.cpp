/*
 * Checks a Connect-prompt address only by its prefix and a per-byte whitelist; no URL parsing is
 * done.
 */
#include "ui/UrlRules.h"

#include <cctype>
#include <cstring>

namespace ui {

bool IsUrl(std::string_view text) {
    if (text.size() < 8)
        return false;
    const bool scheme = text.starts_with("http://") || text.starts_with("file:///") ||
                        text.starts_with("https://") || text.starts_with("ftp://");
    if (!scheme)
        return false;
    for (std::size_t i = 7; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isalnum(c))
            continue;
        // strchr also matches the terminating null, so a zero byte is excluded first.
        if (c != 0 && std::strchr("/:#@_.~%?&+-=", c))
            continue;
        return false;
    }
    return true;
}

}  // namespace ui
