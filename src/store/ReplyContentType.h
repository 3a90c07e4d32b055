#pragma once
// What a reply's Content-Type header says it holds. The one place that reads
// media types: the loaders ask it how to read a reply and what to say when
// the reply is not what was asked for.
#include <string>
#include <string_view>

namespace store {

enum class ReplyFormat {
    None,      // no content type (a file, a store that sends none): read as RDF/XML
    Unknown,   // a content type Orb does not read
    RdfXml,    // application/rdf+xml, application/xml, text/xml
    Turtle,    // text/turtle, application/x-turtle, text/n3
    NTriples,  // application/n-triples, text/plain (N-Triples' former type)
    Html,      // text/html, application/xhtml+xml: a login page, a proxy's error page
};

// The format of a Content-Type value ("text/html; charset=UTF-8"); case and
// parameters do not matter.
ReplyFormat FormatOfContentType(std::string_view contentType);

// The format of a file told by its name's ending (.ttl, .nt); RDF/XML otherwise.
ReplyFormat FormatOfFileName(std::string_view path);

// "the store answered with an HTML page, not RDF (status N, content type T)"
std::string HtmlReplyMessage(long status, std::string_view contentType);

// "the store answered with content type T, which Orb cannot read (it reads
// RDF/XML, Turtle and N-Triples)"
std::string UnknownContentTypeMessage(std::string_view contentType);

}  // namespace store
