#pragma once
// What a reply's Content-Type header says it holds. The one place that reads
// media types: the loaders ask it how to read a reply and what to say when
// the reply is not what was asked for.
#include <string>
#include <string_view>

namespace store {

enum class ReplyFormat {
    None,      // nothing said (no content type, a file name without a known ending): sniffed
    Unknown,   // a content type Orb does not read
    RdfXml,    // application/rdf+xml, application/xml, text/xml
    Turtle,    // text/turtle, application/x-turtle, text/n3
    NTriples,  // application/n-triples, text/plain (N-Triples' former type)
    NQuads,    // application/n-quads
    TriG,      // application/trig
    Html,      // text/html, application/xhtml+xml: a login page, a proxy's error page
};

// The format of a Content-Type value ("text/html; charset=UTF-8"); case and
// parameters do not matter.
ReplyFormat FormatOfContentType(std::string_view contentType);

// The format of a file told by its name's ending, a final ".gz" aside (.rdf,
// .owl, .xml, .ttl, .n3, .nt, .nq, .trig); None for any other ending.
ReplyFormat FormatOfFileName(std::string_view path);

// True for a name whose ending is one only RDF files have (.rdf, .owl, .ttl,
// .n3, .nt, .nq, .trig, each also with ".gz"); ".xml" is shared with catalogs.
bool IsRdfFileName(std::string_view path);

// The format of a document told by its first bytes, for a file or reply whose
// name and type say nothing: RDF/XML for XML, N-Quads when the first
// statement has a graph term, TriG otherwise (it reads Turtle and N-Triples too).
ReplyFormat SniffFormat(std::string_view start);

// True for the formats read by the Turtle family's reader.
bool IsTurtleFamily(ReplyFormat format);

// "the store answered with an HTML page, not RDF (status N, content type T)"
std::string HtmlReplyMessage(long status, std::string_view contentType);

// "the store answered with content type T, which Orb cannot read (it reads
// RDF/XML, Turtle, TriG, N-Triples and N-Quads)"
std::string UnknownContentTypeMessage(std::string_view contentType);

}  // namespace store
