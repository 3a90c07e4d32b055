#include "store/StoreConnection.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>

#include "rdf/UriText.h"
#include "rdf/Utf8.h"

namespace store {

namespace {

constexpr size_t kShownErrorLength = 63;

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Bytes a URL cannot carry as they are (blanks, controls, non-ASCII, quotes,
// angle brackets and the like).
bool MayStandInUrl(unsigned char c) {
    return !rdf::InUriClass(c, rdf::kUriNeverInIri | rdf::kUriNonAscii);
}

// A bypass list may be written with semicolons or blanks and "*.domain"
// entries; libcurl wants commas and ".domain".
std::string CurlBypassList(std::string_view list) {
    std::string out;
    size_t position = 0;
    while (position < list.size()) {
        size_t end = list.find_first_of("; \t,", position);
        if (end == std::string_view::npos)
            end = list.size();
        std::string_view entry = list.substr(position, end - position);
        if (entry.size() > 1 && entry[0] == '*')
            entry.remove_prefix(1);
        if (!entry.empty()) {
            if (!out.empty())
                out += ',';
            out += entry;
        }
        position = end + 1;
    }
    return out;
}

bool IsCertificateFailure(int code) {
    return code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_ISSUER_ERROR;
}

}  // namespace

std::string_view AcceptHeaderFor(StoreKind kind) {
    return kind == StoreKind::SparqlEndpoint ? kEndpointAcceptHeader : kAcceptHeader;
}

struct StoreConnection::Session {
    CURL* handle = nullptr;
    // The request headers for a TarnDB store's graphs, an endpoint's graphs and
    // a result set of either; they differ in their Accept header only.
    curl_slist* storeHeaders = nullptr;
    curl_slist* endpointHeaders = nullptr;
    curl_slist* resultHeaders = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Session() {
        if (handle != nullptr)
            curl_easy_cleanup(handle);
        curl_slist_free_all(storeHeaders);
        curl_slist_free_all(endpointHeaders);
        curl_slist_free_all(resultHeaders);
    }

    static curl_slist* MakeHeaders(std::string_view acceptHeader) {
        curl_slist* headers = nullptr;
        // The store is asked afresh every time: no cached replies.
        headers = curl_slist_append(headers, "Cache-Control: no-cache");
        headers = curl_slist_append(headers, "Pragma: no-cache");
        headers = curl_slist_append(headers, std::string(acceptHeader).c_str());
        // A long form POST goes at once, without waiting for "100 Continue".
        headers = curl_slist_append(headers, "Expect:");
        return headers;
    }
};

namespace {

// What one transfer needs inside the libcurl callbacks.
struct Transfer {
    CURL* handle = nullptr;
    const ChunkSink* sink = nullptr;
    std::string* errorBuffer = nullptr;
    const ProgressCallback* progress = nullptr;
    TransferResult* result = nullptr;
    bool isFile = false;
    bool headersRead = false;
    long status = -1;  // read at the first piece of the body
    bool stopped = false;
    bool errorBodyCut = false;  // the error body reached kErrorBodyLimit
    size_t errorBodySize = 0;   // bytes of the error body kept so far
    uint64_t bodyLimit = 0;     // most bytes of a 200 body taken (0: no limit)
    uint64_t bodySize = 0;      // bytes of the 200 body delivered so far
    bool tooLarge = false;      // the body went past bodyLimit
    // A patient start (see StoreConnection::PatientStart): the stall rule is
    // kept here, from the reply's first byte on, instead of by libcurl.
    int stallSeconds = 0;  // 0: libcurl keeps it
    std::chrono::steady_clock::time_point stallWindowStart{};
    curl_off_t stallWindowBytes = -1;  // -1: nothing came yet
    bool stalled = false;

    // False once the reply, after its first byte, came slower than the stall rule.
    bool KeepsPace(curl_off_t downloaded) {
        if (stallSeconds <= 0 || downloaded <= 0)
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (stallWindowBytes < 0) {
            stallWindowStart = now;
            stallWindowBytes = downloaded;
            return true;
        }
        if (now - stallWindowStart < std::chrono::seconds(stallSeconds))
            return true;
        if (downloaded - stallWindowBytes <
            static_cast<curl_off_t>(kStallBytesPerSecond) * stallSeconds) {
            stalled = true;
            return false;
        }
        stallWindowStart = now;
        stallWindowBytes = downloaded;
        return true;
    }

    // Status and content type into the result, once the reply's headers are in.
    void ReadHeaders() {
        if (headersRead)
            return;
        headersRead = true;
        const char* contentType = nullptr;
        if (!isFile && curl_easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK &&
            contentType != nullptr)
            result->contentType = contentType;
        curl_header* server = nullptr;
        if (!isFile &&
            curl_easy_header(handle, "Server", 0, CURLH_HEADER, -1, &server) == CURLHE_OK)
            result->server = server->value;
        result->status = Status();
    }

    long Status() {
        if (status < 0) {
            if (isFile) {
                status = 200;
            } else {
                long code = 0;
                if (curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK)
                    code = 0;
                status = code;
            }
        }
        return status;
    }
};

size_t WriteBody(char* data, size_t size, size_t count, void* context) {
    auto* transfer = static_cast<Transfer*>(context);
    size_t bytes = size * count;
    transfer->ReadHeaders();
    if (transfer->Status() == 200) {
        transfer->bodySize += bytes;
        if (transfer->bodyLimit > 0 && transfer->bodySize > transfer->bodyLimit) {
            transfer->tooLarge = true;
            return 0;  // ends the transfer
        }
        if (bytes > 0 && !(*transfer->sink)(data, bytes)) {
            transfer->stopped = true;
            return 0;
        }
    } else if (transfer->errorBuffer != nullptr) {
        // An error page is shown to the user: its first megabyte is plenty,
        // and a reply without end must not fill the memory.
        size_t room = kErrorBodyLimit - std::min(transfer->errorBodySize, kErrorBodyLimit);
        transfer->errorBuffer->append(data, std::min(bytes, room));
        transfer->errorBodySize += std::min(bytes, room);
        if (bytes > room) {
            transfer->errorBodyCut = true;
            return 0;  // ends the transfer
        }
    }
    return bytes;
}

int ReportProgress(void* context, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t,
                   curl_off_t) {
    auto* transfer = static_cast<Transfer*>(context);
    if (!transfer->KeepsPace(downloaded))
        return 1;
    if (transfer->progress == nullptr || !*transfer->progress)
        return 0;
    bool goOn = (*transfer->progress)(static_cast<uint64_t>(downloaded),
                                      static_cast<uint64_t>(downloadTotal));
    return goOn ? 0 : 1;
}

}  // namespace

StoreConnection::StoreConnection(InternetSettings settings, rdf::MessageSink& messages)
    : m_settings(std::move(settings)), m_messages(messages) {}

StoreConnection::~StoreConnection() = default;

StoreConnection::MessageContext::MessageContext(StoreConnection& connection, std::string prefix)
    : m_connection(connection), m_previous(std::move(connection.m_contextSink.m_prefix)) {
    m_connection.m_contextSink.m_prefix = std::move(prefix);
}

StoreConnection::MessageContext::~MessageContext() {
    m_connection.m_contextSink.m_prefix = std::move(m_previous);
}

void StoreConnection::SetProgressCallback(ProgressCallback callback) {
    std::lock_guard lock(m_mutex);
    m_progress = std::move(callback);
}

void StoreConnection::ChangeSettings(InternetSettings settings) {
    std::lock_guard lock(m_mutex);
    m_changedSettings = std::move(settings);
}

std::unique_ptr<StoreConnection> StoreConnection::Sibling(rdf::MessageSink& messages) const {
    std::lock_guard lock(m_mutex);
    auto sibling =
        std::make_unique<StoreConnection>(m_changedSettings.value_or(m_settings), messages);
    sibling->m_progress = m_progress;
    sibling->SetStoreKind(Kind());
    return sibling;
}

int StoreConnection::SessionsCreated() const {
    std::lock_guard lock(m_mutex);
    return m_sessionsCreated;
}

// The right to use the session for one transfer. The mutex is held only to
// take and give back the claim, never while the transfer calls out.
class SessionClaim {
public:
    explicit SessionClaim(StoreConnection& app) : m_app(app) {
        std::unique_lock lock(app.m_mutex);
        app.m_released.wait(lock, [&app] { return !app.m_sessionBusy; });
        app.m_sessionBusy = true;
        m_progress = app.m_progress;
    }
    ~SessionClaim() {
        {
            std::lock_guard lock(m_app.m_mutex);
            m_app.m_sessionBusy = false;
        }
        m_app.m_released.notify_one();
    }
    SessionClaim(const SessionClaim&) = delete;
    SessionClaim& operator=(const SessionClaim&) = delete;

    // The progress callback as it was when the transfer started.
    const ProgressCallback& Progress() const { return m_progress; }

private:
    StoreConnection& m_app;
    ProgressCallback m_progress;
};

std::string TransferUrl(const UrlParts& url) {
    std::string out = url.schemeName + "://";
    rdf::AppendPercentEncoded(out, url.hostName, MayStandInUrl);
    if (url.scheme != UrlScheme::File && url.port != 0)
        out += ":" + std::to_string(url.port);
    if (url.scheme == UrlScheme::File) {
        rdf::AppendPercentEncoded(out, url.path.empty() ? std::string("/") : url.path,
                                  MayStandInUrl);
    } else {
        rdf::AppendPercentEncoded(out, url.ObjectName(), MayStandInUrl);
    }
    return out;
}

std::string TransferErrorMessage(int curlCode, std::string_view text) {
    std::string message(rdf::Utf8Prefix(text, kShownErrorLength));
    if (IsCertificateFailure(curlCode)) {
        message +=
            "\nThe store's certificate could not be verified. To accept it anyway, turn on the "
            "setting tlsInsecure.";
    }
    return message;
}

std::string ReplyTooLargeMessage(int maxReplyMegabytes) {
    return "the reply is larger than " + std::to_string(maxReplyMegabytes) +
           " MB (setting maxReplyMegabytes); the load was stopped";
}

std::string TimedOutMessage(int seconds) {
    return "no complete reply within " + std::to_string(seconds) +
           " seconds; the transfer was stopped";
}

std::string StalledMessage(int seconds) {
    return "the store sent less than " + std::to_string(kStallBytesPerSecond) +
           " bytes a second for " + std::to_string(seconds) +
           " seconds; the transfer was stopped (setting stallSeconds)";
}

// The steps of one transfer, under a claim of the session.
struct TransferRun {
    // Makes the session on first use and points it at the URL; gives the text
    // to show when it fails (shown once the claim is given back).
    static bool Prepare(const UrlParts& url, StoreConnection& app, std::string& failure) {
        {
            // The claim is held: no transfer uses the session or the settings now.
            std::lock_guard lock(app.m_mutex);
            if (app.m_changedSettings) {
                app.m_settings = std::move(*app.m_changedSettings);
                app.m_changedSettings.reset();
                app.m_session.reset();
            }
        }
        if (!app.m_session) {
            // The session: one libcurl handle with the options that hold for every request.
            InitCurlOnce();
            auto session = std::make_unique<StoreConnection::Session>();
            session->handle = curl_easy_init();
            if (session->handle == nullptr) {
                failure = "internet session creation failure";
                return false;
            }
            const InternetSettings& settings = app.m_settings;
            CURL* handle = session->handle;
            curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, session->errorText);
            curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(handle, CURLOPT_USERAGENT, settings.userAgent.c_str());
            if (settings.useProxy != 0) {
                curl_easy_setopt(handle, CURLOPT_PROXY, settings.proxyUser.c_str());
                std::string bypass = CurlBypassList(settings.proxyPasswd);
                curl_easy_setopt(handle, CURLOPT_NOPROXY, bypass.c_str());  // copied by libcurl
            }
            session->storeHeaders =
                StoreConnection::Session::MakeHeaders(AcceptHeaderFor(StoreKind::TarnStore));
            session->endpointHeaders =
                StoreConnection::Session::MakeHeaders(AcceptHeaderFor(StoreKind::SparqlEndpoint));
            session->resultHeaders = StoreConnection::Session::MakeHeaders(kResultsAcceptHeader);
            // Compressed replies are welcome: every encoding libcurl can undo.
            curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
            curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https,file");
            // Redirects are followed as a browser would, but never into local files.
            curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
            curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            // Certificates are verified unless the user turned that off.
            curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, settings.tlsInsecure ? 0L : 1L);
            curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, settings.tlsInsecure ? 0L : 2L);
            // Give up on a host that does not connect within a minute (the
            // stall rule is set for each transfer, see Run).
            curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 60L);
            if (settings.timeoutSeconds > 0)
                curl_easy_setopt(handle, CURLOPT_TIMEOUT,
                                 static_cast<long>(settings.timeoutSeconds));
            curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteBody);
            curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, ReportProgress);
            curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
            app.m_session = std::move(session);
            std::lock_guard lock(app.m_mutex);
            ++app.m_sessionsCreated;
        }

        bool needsHost = url.scheme != UrlScheme::File;
        if (needsHost && url.hostName.empty()) {
            failure = "could not create connection with  " + url.hostName;
            return false;
        }
        CURL* handle = app.m_session->handle;
        std::string transferUrl = TransferUrl(url);
        curl_easy_setopt(handle, CURLOPT_URL, transferUrl.c_str());
        curl_easy_setopt(handle, CURLOPT_USERNAME,
                         url.userName.empty() ? nullptr : url.userName.c_str());
        curl_easy_setopt(
            handle, CURLOPT_PASSWORD,
            url.userName.empty() && url.password.empty() ? nullptr : url.password.c_str());
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER,
                         app.Kind() == StoreKind::SparqlEndpoint ? app.m_session->endpointHeaders
                                                                 : app.m_session->storeHeaders);
        return true;
    }

    // How a finished perform ended; a reason the caller must hear goes to the
    // error buffer, or to `shown` when there is none.
    static TransferOutcome Outcome(CURLcode code, Transfer& transfer, StoreConnection& app,
                                   std::string* errorBuffer, std::string& shown) {
        auto stopWith = [&](TransferOutcome outcome, const std::string& message) {
            if (errorBuffer != nullptr) {
                errorBuffer->append(message);
            } else {
                shown = message;
            }
            return outcome;
        };
        if (code == CURLE_OK)
            return transfer.Status() == 200 ? TransferOutcome::Completed
                                            : TransferOutcome::HttpStatus;
        if (code == CURLE_WRITE_ERROR && transfer.errorBodyCut)
            return TransferOutcome::HttpStatus;
        if (code == CURLE_WRITE_ERROR && transfer.tooLarge)
            return stopWith(TransferOutcome::TooLarge,
                            ReplyTooLargeMessage(app.m_settings.maxReplyMegabytes));
        if (code == CURLE_ABORTED_BY_CALLBACK && transfer.stalled)
            return stopWith(TransferOutcome::TimedOut, StalledMessage(app.m_settings.stallSeconds));
        if (code == CURLE_OPERATION_TIMEDOUT) {
            const InternetSettings& settings = app.m_settings;
            double elapsed = 0;
            curl_easy_getinfo(transfer.handle, CURLINFO_TOTAL_TIME, &elapsed);
            if (settings.timeoutSeconds > 0 && elapsed + 0.5 >= settings.timeoutSeconds)
                return stopWith(TransferOutcome::TimedOut,
                                TimedOutMessage(settings.timeoutSeconds));
            // Connected and then too slow: the stall rule, not the deadline.
            double connectedAfter = 0;
            curl_easy_getinfo(transfer.handle, CURLINFO_CONNECT_TIME, &connectedAfter);
            if (settings.stallSeconds > 0 && connectedAfter > 0)
                return stopWith(TransferOutcome::TimedOut, StalledMessage(settings.stallSeconds));
        }
        if (code == CURLE_WRITE_ERROR && transfer.stopped)
            return TransferOutcome::Stopped;
        if (code == CURLE_ABORTED_BY_CALLBACK) {
            if (errorBuffer != nullptr)
                errorBuffer->append(kCancelledText);
            return TransferOutcome::Cancelled;
        }
        std::string_view text = app.m_session->errorText[0] != '\0'
                                    ? std::string_view(app.m_session->errorText)
                                    : std::string_view(curl_easy_strerror(code));
        shown = TransferErrorMessage(code, text);
        return TransferOutcome::Failed;
    }

    // One transfer: GET, or POST of a form body when `formBody` is given.
    static bool Run(const ChunkSink& sink, std::string* errorBuffer, StoreConnection& app,
                    const UrlParts& url, const std::string_view* formBody, TransferResult& result,
                    Reply wanted);
};

bool OpenStoreConnection(const UrlParts& url, StoreConnection& app) {
    std::string failure;
    bool prepared;
    {
        SessionClaim claim(app);
        prepared = TransferRun::Prepare(url, app, failure);
    }
    if (!prepared)
        app.Messages().ShowMessage(failure);
    return prepared;
}

bool TransferRun::Run(const ChunkSink& sink, std::string* errorBuffer, StoreConnection& app,
                      const UrlParts& url, const std::string_view* formBody, TransferResult& result,
                      Reply wanted) {
    result = TransferResult{};
    // What to show once the session is given back: nothing is shown, and no
    // sink is called, while a lock is held.
    std::string shown;
    {
        SessionClaim claim(app);
        if (!Prepare(url, app, shown)) {
            result.outcome = TransferOutcome::Failed;
        } else {
            CURL* handle = app.m_session->handle;
            Transfer transfer;
            transfer.handle = handle;
            transfer.sink = &sink;
            transfer.errorBuffer = errorBuffer;
            transfer.progress = &claim.Progress();
            transfer.result = &result;
            transfer.isFile = url.scheme == UrlScheme::File;
            const int maxMegabytes = app.m_settings.maxReplyMegabytes;
            transfer.bodyLimit = maxMegabytes > 0 ? static_cast<uint64_t>(maxMegabytes) << 20 : 0;
            // A reply that drips is given up: the stallSeconds rule, or at least
            // the platform's (silent for two minutes). A store that computes its
            // whole answer first (a count over a large graph) may, on a patient
            // start, be silent until the deadline; from its first byte the stall
            // rule holds as for any reply, kept by ReportProgress.
            const int stallSeconds = app.m_settings.stallSeconds;
            const bool stallRule = stallSeconds > 0;
            const bool patient = app.m_patientStart && stallRule;
            transfer.stallSeconds = patient ? stallSeconds : 0;
            curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT,
                             stallRule ? static_cast<long>(kStallBytesPerSecond) : 1L);
            curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME,
                             patient     ? 0L
                             : stallRule ? static_cast<long>(stallSeconds)
                                         : 120L);
            curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
            curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
            // Prepare chose the graph headers of the store's kind.
            if (wanted == Reply::ResultSet)
                curl_easy_setopt(handle, CURLOPT_HTTPHEADER, app.m_session->resultHeaders);
            if (formBody != nullptr) {
                curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                                 static_cast<curl_off_t>(formBody->size()));
                curl_easy_setopt(handle, CURLOPT_POSTFIELDS, formBody->data());
            }
            app.m_session->errorText[0] = '\0';

            CURLcode code = curl_easy_perform(handle);

            curl_easy_setopt(handle, CURLOPT_WRITEDATA, nullptr);
            curl_easy_setopt(handle, CURLOPT_XFERINFODATA, nullptr);
            if (formBody != nullptr) {
                curl_easy_setopt(handle, CURLOPT_POSTFIELDS, nullptr);
                curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
            }
            transfer.ReadHeaders();
            result.outcome = Outcome(code, transfer, app, errorBuffer, shown);
        }
    }
    if (!shown.empty())
        app.Messages().ShowMessage(shown);
    return result.Completed();
}

bool HttpGet(const ChunkSink& sink, std::string* errorBuffer, StoreConnection& app,
             const UrlParts& url, TransferResult* result, Reply wanted) {
    TransferResult local;
    return TransferRun::Run(sink, errorBuffer, app, url, nullptr, result ? *result : local, wanted);
}

bool HttpPostForm(const ChunkSink& sink, std::string* errorBuffer, StoreConnection& app,
                  const UrlParts& url, std::string_view formBody, TransferResult* result,
                  Reply wanted) {
    TransferResult local;
    return TransferRun::Run(sink, errorBuffer, app, url, &formBody, result ? *result : local,
                            wanted);
}

bool FetchUrl(std::string_view url, StoreConnection& app, std::string& output,
              TransferResult* result) {
    UrlParts parts;
    if (!CrackUrl(url, parts)) {
        app.Messages().ShowMessage("Bad URL: " + StripUrlPassword(url));
        return false;
    }
    ChunkSink appendAll = [&output](const char* data, size_t size) {
        output.append(data, size);
        return true;
    };
    return HttpGet(appendAll, nullptr, app, parts, result);
}

}  // namespace store
