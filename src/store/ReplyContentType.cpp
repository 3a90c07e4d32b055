#include "store/ReplyContentType.h"

#include <cctype>

namespace store {

namespace {

// The media type of a Content-Type value: before any parameter, trimmed, lower case.
std::string MediaType(std::string_view contentType) {
    contentType = contentType.substr(0, contentType.find(';'));
    std::string type;
    for (char c : contentType) {
        if (c != ' ' && c != '\t')
            type += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return type;
}

}  // namespace

ReplyFormat FormatOfContentType(std::string_view contentType) {
    const std::string type = MediaType(contentType);
    if (type == "text/html" || type == "application/xhtml+xml")
        return ReplyFormat::Html;
    if (type == "application/rdf+xml" || type == "application/xml" || type == "text/xml")
        return ReplyFormat::RdfXml;
    return ReplyFormat::Unknown;
}

std::string HtmlReplyMessage(long status, std::string_view contentType) {
    return "the store answered with an HTML page, not RDF (status " + std::to_string(status) +
           ", content type " + std::string(contentType) + ")";
}

}  // namespace store
