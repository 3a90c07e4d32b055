#include "store/CStringRDFloader.h"

#include <optional>

#include "rdf/TurtleParser.h"
#include "rdf/UriText.h"
#include "store/EndpointRequests.h"
#include "store/ReplyContentType.h"

namespace store {

CStringRDFloader::CStringRDFloader(StoreConnection& connection) : m_connection(connection) {}

bool IsUsableBaseUri(std::string_view base) {
    return base.empty() ||
           (rdf::SchemeLength(base) > 0 && !rdf::AnyInUriClass(base, rdf::kUriControlOrSpace));
}

bool CStringRDFloader::Load(std::string_view url, std::string_view base) {
    errorBuffer.clear();
    rdf::MessageSink& messages = m_connection.Messages();
    // A user name and password are for the request only: the base, and with
    // it every IRI of the document, never holds them.
    const std::string strippedBase = StripUrlPassword(base);
    if (!IsUsableBaseUri(strippedBase)) {
        messages.ShowMessage("Bad default base URI " + strippedBase);
        return false;
    }
    UrlParts parts;
    if (!CrackUrl(url, parts, CrackOptions{.decode = false, .defaultScheme = "http"})) {
        messages.ShowMessage("bad URL " + StripUrlPassword(url));
        return false;
    }

    Begin(strippedBase);
    // The reply's content type, known before its first piece, says how to
    // read it: RDF/XML as it arrives, Turtle and N-Triples once it is whole.
    ReplyFormat format = ReplyFormat::None;
    bool formatKnown = false;
    bool parseFailed = false;
    std::string wholeBody;
    ChunkSink feed = [&](const char* data, size_t size) {
        if (!formatKnown) {
            formatKnown = true;
            format = parts.scheme == UrlScheme::File ? FormatOfFileName(parts.path)
                                                     : FormatOfContentType(transfer.contentType);
        }
        switch (format) {
            case ReplyFormat::Turtle:
            case ReplyFormat::NTriples:
                wholeBody.append(data, size);
                return true;
            case ReplyFormat::Unknown:
                return false;  // nothing to read it with: stop the transfer here
            default:
                parseFailed = !Feed(data, size, false);
                return !parseFailed;
        }
    };
    bool transferred;
    // An endpoint is sent a request too long for a URL as a form POST.
    const std::optional<FormPost> post =
        m_connection.Kind() == StoreKind::SparqlEndpoint ? AsFormPost(url) : std::nullopt;
    UrlParts target;
    if (post &&
        CrackUrl(post->url, target, CrackOptions{.decode = false, .defaultScheme = "http"})) {
        transferred = HttpPostForm(feed, &errorBuffer, m_connection, target, post->body, &transfer);
    } else {
        transferred = HttpGet(feed, &errorBuffer, m_connection, parts, &transfer);
    }
    if (formatKnown && format == ReplyFormat::Unknown) {
        errorBuffer = UnknownContentTypeMessage(transfer.contentType);
        messages.ShowMessage(errorBuffer);
        return false;
    }
    if (format == ReplyFormat::Turtle || format == ReplyFormat::NTriples) {
        if (!transferred)
            return false;
        return ReadTurtle(wholeBody, format, strippedBase);
    }
    // The end of the body: an unfinished document is reported like any parse error.
    if (transferred && !Feed(nullptr, 0, true))
        parseFailed = true;
    // A login page or a proxy's error page comes with status 200: say what it
    // is rather than what the RDF reading of it found wrong.
    const std::string& contentType = transfer.contentType;
    const bool htmlReply = (parseFailed || transferred) && !RootIsRdf() &&
                           FormatOfContentType(contentType) == ReplyFormat::Html;
    if (htmlReply) {
        errorBuffer = HtmlReplyMessage(transfer.status, contentType);
        messages.ShowMessage(errorBuffer);
        return false;
    }
    if (parseFailed) {
        errorBuffer = ErrorText();
        messages.ShowMessage(errorBuffer);
        return false;
    }
    return transferred;
}

bool CStringRDFloader::ReadTurtle(std::string_view body, ReplyFormat format,
                                  std::string_view base) {
    rdf::TurtleHandlers handlers;
    handlers.onTriple = [this](const std::string& subject, const std::string& predicate,
                               const rdf::StringObj& object) {
        OnTriple(subject, predicate, object);
    };
    handlers.onNamespace = [this](const std::string& prefix, const std::string& uri) {
        OnNamespace(prefix, uri);
    };
    const auto syntax =
        format == ReplyFormat::Turtle ? rdf::TurtleSyntax::Turtle : rdf::TurtleSyntax::NTriples;
    if (rdf::ParseTurtle(body, syntax, base, handlers, errorBuffer))
        return true;
    m_connection.Messages().ShowMessage(errorBuffer);
    return false;
}

}  // namespace store
