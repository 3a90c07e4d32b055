/*
 * Maps what a reply or file says about itself to a ReplyFormat in three ways: from a Content-Type
 * value, from a file name's ending, and from a document's first bytes when neither says anything.
 * FormatOfContentType and FormatOfFileName return None when they have nothing to go on, which is
 * the cue to call SniffFormat. Unknown and Html are outcomes that callers turn into text through
 * UnknownContentTypeMessage and HtmlReplyMessage. Case is ignored in all matching, and the file
 * name checks look through one trailing ".gz".
 */
#include "store/ReplyContentType.h"

#include <cctype>

namespace store {

namespace {

// The media type of a Content-Type value: before any parameter, trimmed, lower case.
std::string MediaType(std::string_view contentType) {
    // Everything from the first ';' on is parameters, so "Text/HTML ; charset=UTF-8" becomes
    // "Text/HTML " here. The loop then drops every space and tab, inner ones included, and lowers
    // each byte, giving "text/html".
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
    // An empty or all-blank value says nothing, which is None rather than Unknown, so the caller
    // sniffs the body.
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
    if (type == "application/n-quads" || type == "text/x-nquads")
        return ReplyFormat::NQuads;
    if (type == "application/trig" || type == "application/x-trig")
        return ReplyFormat::TriG;
    return ReplyFormat::Unknown;
}

ReplyFormat FormatOfFileName(std::string_view path) {
    auto endsWith = [&path](std::string_view ending) {
        if (path.size() < ending.size())
            return false;
        std::string_view tail = path.substr(path.size() - ending.size());
        for (size_t i = 0; i < tail.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(tail[i])) != ending[i])
                return false;
        }
        return true;
    };
    // Only one ".gz" is taken off: "a.ttl.gz" is read as "a.ttl", while "a.gz" leaves "a" and
    // comes out None.
    if (endsWith(".gz"))
        path.remove_suffix(3);
    static const struct {
        std::string_view ending;
        ReplyFormat format;
    } kEndings[] = {
        {".rdf", ReplyFormat::RdfXml}, {".owl", ReplyFormat::RdfXml},
        {".xml", ReplyFormat::RdfXml}, {".ttl", ReplyFormat::Turtle},
        {".n3", ReplyFormat::Turtle},  {".nt", ReplyFormat::NTriples},
        {".nq", ReplyFormat::NQuads},  {".trig", ReplyFormat::TriG},
    };
    for (const auto& entry : kEndings) {
        if (endsWith(entry.ending))
            return entry.format;
    }
    return ReplyFormat::None;
}

bool IsRdfFileName(std::string_view path) {
    const ReplyFormat format = FormatOfFileName(path);
    if (format == ReplyFormat::None)
        return false;
    if (format != ReplyFormat::RdfXml)
        return true;
    // The last eight bytes, lowered, are enough to hold ".xml.gz" (seven bytes); a shorter path is
    // taken whole. For example, "cat.XML.gz" gives the tail "t.xml.gz", which ends with ".xml.gz",
    // so the result is false, while "a.owl.gz" is true.
    std::string tail(path.substr(path.size() >= 8 ? path.size() - 8 : 0));
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return !tail.ends_with(".xml") && !tail.ends_with(".xml.gz");
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Counts the terms of an N-Quads-like line: <iri>, _:label and "literal"
// with its tag or type; 0 when the line is something else.
int TermsOnLine(std::string_view line) {
    int terms = 0;
    size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        if (IsBlank(c)) {
            ++at;
        } else if (c == '.') {
            return terms;
        } else if (c == '<') {
            const size_t end = line.find('>', at);
            if (end == std::string_view::npos)
                return 0;
            at = end + 1;
            ++terms;
        } else if (c == '_' && line.substr(at, 2) == "_:") {
            while (at < line.size() && !IsBlank(line[at]))
                ++at;
            ++terms;
        } else if (c == '"') {
            // Runs to the closing quote, stepping over the byte after each backslash so that an
            // escaped \" does not end the literal.
            for (++at; at < line.size() && line[at] != '"'; ++at) {
                if (line[at] == '\\')
                    ++at;
            }
            ++at;
            // After the closing quote, "@fr" or "^^<...#int>" is skipped as part of the same term,
            // since neither holds a blank.
            while (at < line.size() && !IsBlank(line[at]))
                ++at;  // @lang or ^^<type>
            ++terms;
        } else {
            return 0;
        }
    }
    // A line that runs out before a '.' is not a complete statement and counts 0.
    return 0;
}

}  // namespace

ReplyFormat SniffFormat(std::string_view start) {
    // A UTF-8 byte order mark is dropped so that it does not hide a leading '<' or '#'.
    if (start.starts_with("\xEF\xBB\xBF"))
        start.remove_prefix(3);
    // Blank lines and comment lines say nothing.
    while (!start.empty()) {
        if (IsBlank(start.front())) {
            start.remove_prefix(1);
        } else if (start.front() == '#') {
            const size_t end = start.find('\n');
            // Removes up to the newline but not the newline itself; the next pass drops it as a
            // blank. A comment on the last line empties the view.
            start.remove_prefix(end == std::string_view::npos ? start.size() : end);
        } else {
            break;
        }
    }
    // An XML document starts with its declaration, a comment, a doctype, or an
    // element: a name without a colon ("<html>"), or one declaring namespaces.
    // An IRI in angle brackets has a scheme and declares nothing.
    if (start.starts_with("<?xml") || start.starts_with("<!"))
        return ReplyFormat::RdfXml;
    if (start.starts_with("<")) {
        const std::string_view name = start.substr(1, start.find_first_of(" \t\r\n>/", 1) - 1);
        if (name.find(':') == std::string_view::npos ||
            start.substr(0, 4096).find("xmlns") != std::string_view::npos)
            return ReplyFormat::RdfXml;
    }
    // Only the first statement's line is looked at. `<s> <p> "v"@en <g> .` has four terms, so it
    // is NQuads; a three-term line or an "@prefix" line (0) leads to TriG.
    if (TermsOnLine(start.substr(0, start.find('\n'))) == 4)
        return ReplyFormat::NQuads;
    return ReplyFormat::TriG;
}

bool IsTurtleFamily(ReplyFormat format) {
    return format == ReplyFormat::Turtle || format == ReplyFormat::NTriples ||
           format == ReplyFormat::NQuads || format == ReplyFormat::TriG;
}

std::string HtmlReplyMessage(long status, std::string_view contentType) {
    return "the store answered with an HTML page, not RDF (status " + std::to_string(status) +
           ", content type " + std::string(contentType) + ")";
}

std::string UnknownContentTypeMessage(std::string_view contentType) {
    return "the store answered with content type " + std::string(contentType) +
           ", which Orb cannot read (it reads RDF/XML, Turtle, TriG, N-Triples and N-Quads)";
}

}  // namespace store
