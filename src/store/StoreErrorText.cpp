/*
 * Turns a store's refusal into a short message for the user. A body whose first non-blank byte is
 * '<' has its tags stripped first. The text is then split at line feeds, and each line has its
 * blanks and control bytes collapsed. Empty lines are dropped, and long lines are cut. At most
 * kMaxErrorLines lines follow the status.
 */
#include "store/StoreErrorText.h"

#include <vector>

#include "rdf/Utf8.h"

namespace store {

namespace {

// The text of an HTML or XML page: tags dropped, a few entities read.
std::string WithoutMarkup(std::string_view body) {
    std::string out;
    bool inTag = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (inTag) {
            if (c == '>') {
                inTag = false;
                // A closing '>' gives a space so words on either side of a tag stay apart: "a<b>c"
                // becomes "a c". Repeated spaces collapse later in CleanStoreError.
                out += ' ';
            }
            continue;
        }
        if (c == '<') {
            // Block elements end a line.
            const std::string_view rest = body.substr(i + 1, 4);
            if (rest.rfind("br", 0) == 0 || rest.rfind("p", 0) == 0 || rest.rfind("/p", 0) == 0 ||
                rest.rfind("h", 0) == 0 || rest.rfind("/h", 0) == 0 || rest.rfind("pre", 0) == 0 ||
                rest.rfind("/tit", 0) == 0) {
                out += '\n';
            }
            inTag = true;
            continue;
        }
        static constexpr std::pair<std::string_view, char> kEntities[] = {
            {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&#39;", '\''}};
        bool replaced = false;
        for (const auto& [entity, character] : kEntities) {
            if (body.substr(i, entity.size()) == entity) {
                out += character;
                // The entity's remaining bytes are skipped; the -1 leaves room for the loop's ++i.
                // For "&amp;" (5 bytes), i moves on 4 here and 1 more at the loop.
                i += entity.size() - 1;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += c;
    }
    return out;
}

bool LooksLikeMarkup(std::string_view body) {
    const std::size_t first = body.find_first_not_of(" \t\r\n");
    // Only leading blanks are skipped; an empty or all-blank body is not markup.
    return first != std::string_view::npos && body[first] == '<';
}

}  // namespace

std::string CleanStoreError(long status, std::string_view body) {
    const std::string text = LooksLikeMarkup(body) ? WithoutMarkup(body) : std::string(body);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Using <= lets the piece after the last line feed be read. Only kept lines count toward
    // kMaxErrorLines, so blank lines do not use up the limit.
    while (start <= text.size() && static_cast<int>(lines.size()) < kMaxErrorLines) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Blanks and controls collapse to single spaces.
        std::string clean;
        for (char c : line) {
            // Bytes below 0x20 include tab and carriage return. UTF-8 lead and continuation bytes
            // are 0x80 or above, so they are kept.
            const bool blank = c == ' ' || (static_cast<unsigned char>(c) < 0x20);
            if (blank) {
                if (!clean.empty() && clean.back() != ' ')
                    clean += ' ';
            } else {
                clean += c;
            }
        }
        while (!clean.empty() && clean.back() == ' ')
            clean.pop_back();
        if (!clean.empty()) {
            if (clean.size() > kMaxErrorLineBytes)
                clean = std::string(rdf::Utf8Prefix(clean, kMaxErrorLineBytes)) + "...";
            lines.push_back(std::move(clean));
        }
        // When no line feed is left, end is the size, so start passes it and the loop stops.
        start = end + 1;
    }
    std::string message = "the store answered with status " + std::to_string(status);
    for (std::size_t i = 0; i < lines.size(); ++i)
        message += (i == 0 ? ": " : "\n") + lines[i];
    return message;
}

}  // namespace store
