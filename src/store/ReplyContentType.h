#pragma once
// What a reply's Content-Type header says it holds. The one place that reads
// media types: the loaders ask it how to treat a reply and what to say when
// the reply is not what was asked for.
#include <string>
#include <string_view>

namespace store {

enum class ReplyFormat {
    Unknown,  // no content type, or one not listed here
    RdfXml,   // application/rdf+xml, application/xml, text/xml
    Html,     // text/html, application/xhtml+xml: a login page, a proxy's error page
};

// The format of a Content-Type value ("text/html; charset=UTF-8"); case and
// parameters do not matter.
ReplyFormat FormatOfContentType(std::string_view contentType);

// "the store answered with an HTML page, not RDF (status N, content type T)"
std::string HtmlReplyMessage(long status, std::string_view contentType);

}  // namespace store
