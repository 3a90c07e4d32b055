#include "store/CStringRDFloader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include "rdf/TurtleParser.h"
#include "rdf/UriText.h"
#include "store/EndpointRequests.h"
#include "store/GzipInflater.h"
#include "store/ReplyContentType.h"

namespace store {

namespace {

// Bytes looked at to tell the syntax of a document whose name and type say nothing.
constexpr size_t kSniffBytes = 1024;

rdf::TurtleSyntax TurtleSyntaxOf(ReplyFormat format) {
    switch (format) {
        case ReplyFormat::NTriples:
            return rdf::TurtleSyntax::NTriples;
        case ReplyFormat::NQuads:
            return rdf::TurtleSyntax::NQuads;
        case ReplyFormat::TriG:
            return rdf::TurtleSyntax::TriG;
        default:
            return rdf::TurtleSyntax::Turtle;
    }
}

// A content type that names no RDF syntax but may carry one: the name and the
// bytes decide.
bool SaysNothingOfTheSyntax(std::string_view contentType) {
    std::string type(contentType.substr(0, contentType.find(';')));
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return type == "application/octet-stream" || type == "application/gzip" ||
           type == "application/x-gzip";
}

// A local file that cannot be read, said before any transfer; empty when it can.
std::string LocalFileProblem(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};  // the transfer says that it does not exist
    if (S_ISDIR(info.st_mode))
        return path + " is a folder, not an RDF file";
    if (::access(path.c_str(), R_OK) != 0)
        return "cannot read " + path + ": " + std::strerror(errno);
    return {};
}

// True when the first bytes are no text: RDF in any syntax is UTF-8 text
// unless an XML declaration or a byte order mark names another encoding.
bool LooksBinary(std::string_view start) {
    if (start.starts_with("<?xml") || start.starts_with("\xFF\xFE") ||
        start.starts_with("\xFE\xFF"))
        return false;
    size_t at = 0;
    while (at < start.size()) {
        const auto c = static_cast<unsigned char>(start[at]);
        const size_t length = c < 0x80                ? 1
                              : c >= 0xF0 && c < 0xF5 ? 4
                              : c >= 0xE0             ? 3
                              : c >= 0xC2             ? 2
                                                      : 0;
        if (length == 0)
            return true;
        if (at + length > start.size())
            return false;  // a character cut by the end of what was looked at
        for (size_t i = 1; i < length; ++i) {
            if ((static_cast<unsigned char>(start[at + i]) & 0xC0) != 0x80)
                return true;
        }
        at += length;
    }
    return false;
}

}  // namespace

// The state of one load: the inflater, the syntax once known, and the reader.
struct CStringRDFloader::Reading {
    CStringRDFloader& loader;
    std::string base;
    ReplyFormat format = ReplyFormat::None;  // what the name or content type said
    bool decided = false;
    bool gzipChecked = false;
    bool binary = false;
    bool parseFailed = false;
    std::string head;  // the first bytes while the syntax is not known
    std::unique_ptr<GzipInflater> gunzip;
    rdf::TurtleHandlers handlers;
    std::unique_ptr<rdf::TurtleReader> turtle;

    Reading(CStringRDFloader& owner, std::string_view baseText) : loader(owner), base(baseText) {
        handlers.onQuad = [this](const std::string& graph, const std::string& subject,
                                 const std::string& predicate, const rdf::StringObj& object) {
            loader.OnQuad(graph, subject, predicate, object);
        };
        handlers.onNamespace = [this](const std::string& prefix, const std::string& uri) {
            loader.OnNamespace(prefix, uri);
        };
    }

    // Chooses the reader once the first bytes are in (or the document ended).
    bool Decide() {
        decided = true;
        if (LooksBinary(head)) {
            binary = true;
            return false;
        }
        if (format == ReplyFormat::None)
            format = SniffFormat(head);
        loader.format = format;
        if (IsTurtleFamily(format))
            turtle = std::make_unique<rdf::TurtleReader>(TurtleSyntaxOf(format), base, handlers);
        std::string start;
        start.swap(head);
        return Read(start.data(), start.size());
    }

    bool Read(const char* data, size_t size) {
        if (!decided) {
            head.append(data, size);
            return head.size() < kSniffBytes || Decide();
        }
        if (size == 0)
            return !parseFailed;
        parseFailed = turtle ? !turtle->Feed(data, size) : !loader.Feed(data, size, false);
        return !parseFailed;
    }

    // One piece as it came over the wire.
    bool Take(const char* data, size_t size, uint64_t inflateLimit) {
        if (!gzipChecked) {
            gzipChecked = true;
            if (IsGzipStart(data, size)) {
                gunzip = std::make_unique<GzipInflater>(
                    inflateLimit, [this](const char* d, size_t n) { return Read(d, n); });
            }
        }
        return gunzip ? gunzip->Inflate(data, size) : Read(data, size);
    }

    // The end of the document: false with parseFailed when it is not whole.
    bool End() {
        if (!decided && !Decide())
            return false;
        parseFailed = turtle ? !turtle->Finish() : !loader.Feed(nullptr, 0, true);
        return !parseFailed;
    }

    std::string ErrorText() const { return turtle ? turtle->ErrorText() : loader.ErrorText(); }
};

CStringRDFloader::CStringRDFloader(StoreConnection& connection) : m_connection(connection) {}

bool IsUsableBaseUri(std::string_view base) {
    return base.empty() ||
           (rdf::SchemeLength(base) > 0 && !rdf::AnyInUriClass(base, rdf::kUriControlOrSpace));
}

void CStringRDFloader::OnQuad(const std::string& graph, const std::string& subject,
                              const std::string& predicate, const rdf::StringObj& object) {
    if (graph != m_lastGraph || graphsSeen.empty()) {
        m_lastGraph = graph;
        if (m_graphsSeen.insert(graph).second)
            graphsSeen.push_back(graph);
    }
    if (graphFilter && *graphFilter != graph)
        return;
    OnTriple(subject, predicate, object);
}

bool CStringRDFloader::Load(std::string_view url, std::string_view base) {
    errorBuffer.clear();
    errorShown = false;
    graphsSeen.clear();
    m_graphsSeen.clear();
    m_lastGraph.clear();
    format = ReplyFormat::None;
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
    const bool localFile = parts.scheme == UrlScheme::File;
    const std::string filePath = localFile ? DecodeUrlEscapes(parts.path) : std::string();
    // Errors of a local file name it: the user may have opened several.
    const auto tell = [&](const std::string& text) {
        errorBuffer = localFile && !text.starts_with(filePath) ? filePath + ": " + text : text;
        messages.ShowMessage(errorBuffer);
        errorShown = true;
        return false;
    };
    if (localFile) {
        if (const std::string problem = LocalFileProblem(filePath); !problem.empty())
            return tell(problem);
    }

    Begin(strippedBase);
    Reading reading(*this, strippedBase);
    // Compressed data inflates within the limit a reply has (none when 0 or less).
    const int maxMegabytes = m_connection.Settings().maxReplyMegabytes;
    const uint64_t inflateLimit = maxMegabytes > 0
                                      ? static_cast<uint64_t>(maxMegabytes) * 1024 * 1024
                                      : std::numeric_limits<uint64_t>::max();
    // The reply's content type, known before its first piece, says how to
    // read it; a file is told by its name, and both by their first bytes when
    // that says nothing.
    bool started = false;
    bool unknownType = false;
    const auto start = [&] {
        started = true;
        ReplyFormat said = localFile || SaysNothingOfTheSyntax(transfer.contentType)
                               ? ReplyFormat::None
                               : FormatOfContentType(transfer.contentType);
        if (said == ReplyFormat::Unknown) {
            unknownType = true;
            return false;  // nothing to read it with: stop the transfer here
        }
        // An HTML page goes to the XML reader, which tells what it is.
        if (said == ReplyFormat::Html)
            said = ReplyFormat::RdfXml;
        reading.format = said == ReplyFormat::None ? FormatOfFileName(parts.path) : said;
        return true;
    };
    ChunkSink feed = [&](const char* data, size_t size) {
        if (!started && !start())
            return false;
        return reading.Take(data, size, inflateLimit);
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
    if (transferred && !started)
        start();  // an empty body
    if (unknownType)
        return tell(UnknownContentTypeMessage(transfer.contentType));
    if (reading.gunzip && reading.gunzip->PastLimit()) {
        return tell("the data inflates to more than " +
                    std::to_string(m_connection.Settings().maxReplyMegabytes) +
                    " MB (setting maxReplyMegabytes); the load was stopped");
    }
    if (reading.binary)
        return tell("this is not an RDF file: it holds binary data");
    if (reading.gunzip && !reading.parseFailed) {
        if (!reading.gunzip->ErrorText().empty())
            return tell(reading.gunzip->ErrorText());
        if (transferred && !reading.gunzip->Finish())
            return tell(reading.gunzip->ErrorText());
    }
    // The end of the body: an unfinished document is reported like any parse error.
    if (transferred && !reading.parseFailed && !reading.End() && reading.binary)
        return tell("this is not an RDF file: it holds binary data");
    // A login page or a proxy's error page comes with status 200: say what it
    // is rather than what the RDF reading of it found wrong.
    const std::string& contentType = transfer.contentType;
    const bool htmlReply = (reading.parseFailed || transferred) && !reading.turtle &&
                           !RootIsRdf() && FormatOfContentType(contentType) == ReplyFormat::Html;
    if (htmlReply) {
        return tell(HtmlReplyMessage(transfer.status, contentType));
    }
    if (reading.parseFailed)
        return tell(reading.ErrorText());
    return transferred;
}

}  // namespace store
