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
    if (type.empty())
        return ReplyFormat::None;
    if (type == "text/html" || type == "application/xhtml+xml")
        return ReplyFormat::Html;
    if (type == "application/rdf+xml" || type == "application/xml" || type == "text/xml")
        return ReplyFormat::RdfXml;
    if (type == "text/turtle" || type == "application/x-turtle" || type == "application/turtle" ||
        type == "text/n3" || type == "text/rdf+n3")
        return ReplyFormat::Turtle;
    if (type == "application/n-triples" || type == "text/plain" || type == "text/ntriples")
        return ReplyFormat::NTriples;
    return ReplyFormat::Unknown;
}

ReplyFormat FormatOfFileName(std::string_view path) {
    auto endsWith = [path](std::string_view ending) {
        if (path.size() < ending.size())
            return false;
        std::string_view tail = path.substr(path.size() - ending.size());
        for (size_t i = 0; i < tail.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(tail[i])) != ending[i])
                return false;
        }
        return true;
    };
    if (endsWith(".ttl"))
        return ReplyFormat::Turtle;
    if (endsWith(".nt"))
        return ReplyFormat::NTriples;
    return ReplyFormat::RdfXml;
}

std::string HtmlReplyMessage(long status, std::string_view contentType) {
    return "the store answered with an HTML page, not RDF (status " + std::to_string(status) +
           ", content type " + std::string(contentType) + ")";
}

std::string UnknownContentTypeMessage(std::string_view contentType) {
    return "the store answered with content type " + std::string(contentType) +
           ", which Orb cannot read (it reads RDF/XML, Turtle and N-Triples)";
}

}  // namespace store
