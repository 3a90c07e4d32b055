#include "store/CStringRDFloader.h"

#include "rdf/UriText.h"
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
    bool parseFailed = false;
    ChunkSink feed = [&](const char* data, size_t size) {
        parseFailed = !Feed(data, size, false);
        return !parseFailed;
    };
    const bool transferred = HttpGet(feed, &errorBuffer, m_connection, parts);
    // The end of the body: an unfinished document is reported like any parse error.
    if (transferred && !Feed(nullptr, 0, true))
        parseFailed = true;
    // A login page or a proxy's error page comes with status 200: say what it
    // is rather than what the RDF reading of it found wrong.
    const std::string& contentType = m_connection.LastContentType();
    const bool htmlReply = (parseFailed || transferred) && !RootIsRdf() &&
                           FormatOfContentType(contentType) == ReplyFormat::Html;
    if (htmlReply) {
        errorBuffer = HtmlReplyMessage(m_connection.LastStatus(), contentType);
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

}  // namespace store
