#include "store/FileUrl.h"

#include <filesystem>

namespace store {

std::string UrlOfPathOrUrl(const std::string& argument) {
    if (argument.find("://") != std::string::npos)
        return argument;
    std::error_code error;
    // A path written as one (absolute, or from "." or "..") stays a path even
    // when it names no file, so the load says the file cannot be opened.
    const bool writtenAsPath =
        argument.starts_with('/') || argument.starts_with("./") || argument.starts_with("../");
    if (!writtenAsPath && !std::filesystem::is_regular_file(argument, error))
        return argument;
    std::string url = "file://";
    for (char c : std::filesystem::absolute(argument, error).string()) {
        switch (c) {
            case '%':
                url += "%25";
                break;
            case '?':
                url += "%3F";
                break;
            case '#':
                url += "%23";
                break;
            default:
                url += c;
        }
    }
    return url;
}

}  // namespace store
