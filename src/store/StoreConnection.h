#pragma once
// The connection to the RDF store: the one internet session (a libcurl handle
// reused for every request, created at the first request, deleted with this
// object), the GET routine and its error reporting.
//
// Threading: a StoreConnection may be used from any thread, one transfer at a
// time; concurrent calls wait for each other. The message sink, the chunk sink
// and the progress callback are called on the thread that runs the transfer,
// so a window that loads on a worker thread passes them on to its own thread.
// No lock is held while they run: a sink that waits for the window's thread
// cannot deadlock with that thread setting a progress callback.
//
// Cancelling: the progress callback is called while a transfer runs (after
// each piece of the reply, and about once a second while the store is silent);
// when it returns false the transfer ends at once and HttpGet gives false.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "rdf/MessageSink.h"
#include "store/Settings.h"
#include "store/StoreKind.h"
#include "store/UrlParts.h"

namespace store {

// Gets one piece of a 200 reply, in order; returns false to stop the transfer.
// A piece may end inside a multi-byte character or an XML token.
using ChunkSink = std::function<bool(const char* data, size_t size)>;

// Bytes of the body received so far and the announced length (0 when unknown).
// Returns false to cancel the transfer.
using ProgressCallback = std::function<bool(uint64_t received, uint64_t expected)>;

// How a transfer ended.
enum class TransferOutcome {
    None,        // not run
    Completed,   // status 200, whole body delivered
    HttpStatus,  // the store answered with another status
    Stopped,     // the chunk sink asked to stop
    Cancelled,   // the progress callback cancelled
    TooLarge,    // the reply grew past the maxReplyMegabytes setting
    TimedOut,    // the transfer ran past the timeoutSeconds setting or stalled (stallSeconds)
    Failed,      // no reply: bad connection, refused, closed mid-reply, TLS, ...
};

// What one transfer gave. `status` and `contentType` are filled as soon as the
// reply's headers are in, before the first piece reaches the chunk sink, so a
// sink may read them to choose how to read the body.
struct TransferResult {
    TransferOutcome outcome = TransferOutcome::None;
    long status = 0;          // 0 when none could be read
    std::string contentType;  // the Content-Type header; empty when it had none
    std::string server;       // the Server header ("Virtuoso/07.20 ..."); empty when it had none

    bool Completed() const { return outcome == TransferOutcome::Completed; }
};

// A TarnDB store is asked for RDF/XML first, then Turtle, then N-Triples.
inline constexpr std::string_view kAcceptHeader =
    "Accept: application/rdf+xml, text/turtle;q=0.9, application/n-triples;q=0.8, */*;q=0.1";
// A SPARQL endpoint is asked for N-Triples first, then Turtle, then RDF/XML:
// an endpoint may drop from RDF/XML every triple whose predicate cannot be
// written as a qualified name (Virtuoso comments them out), while the line
// and Turtle syntaxes can write any IRI.
inline constexpr std::string_view kEndpointAcceptHeader =
    "Accept: application/n-triples, text/turtle;q=0.9, application/rdf+xml;q=0.8, */*;q=0.1";

// The Accept header of a request to a store of that kind.
std::string_view AcceptHeaderFor(StoreKind kind);

// A SELECT or ASK asks for a result set, JSON first, then XML.
inline constexpr std::string_view kResultsAcceptHeader =
    "Accept: application/sparql-results+json, application/sparql-results+xml;q=0.9";

// What a transfer asks the store for: a graph or a result set.
enum class Reply { Graph, ResultSet };

inline constexpr std::string_view kCancelledText = "transfer cancelled";

// At most this much of the body of a reply other than 200 goes to the error
// buffer; the transfer ends there.
inline constexpr size_t kErrorBodyLimit = 1024 * 1024;

class StoreConnection {
public:
    StoreConnection(InternetSettings settings, rdf::MessageSink& messages);
    ~StoreConnection();
    StoreConnection(const StoreConnection&) = delete;
    StoreConnection& operator=(const StoreConnection&) = delete;

    const InternetSettings& Settings() const { return m_settings; }
    // Settings changed while the program runs (Preferences): the transfer in
    // course keeps the old ones, the next one opens a new session with these.
    // Never waits; any thread may call it.
    void ChangeSettings(InternetSettings settings);
    // Where the connection and its loaders tell the user of failures: the sink
    // given, with the prefix of the message context in force.
    rdf::MessageSink& Messages() { return m_contextSink; }

    // While one lives, every message of the connection starts with `prefix`
    // ("Expand failed: "), so a transfer that breaks off names what asked for
    // it. For the connection's one user at a time (the session's queue).
    class MessageContext {
    public:
        MessageContext(StoreConnection& connection, std::string prefix);
        ~MessageContext();
        MessageContext(const MessageContext&) = delete;
        MessageContext& operator=(const MessageContext&) = delete;

    private:
        StoreConnection& m_connection;
        std::string m_previous;
    };

    // Applies to every transfer that starts after it; an empty callback
    // removes it. Never waits for a running transfer: to cancel from another
    // thread, let the callback read a flag that thread sets.
    void SetProgressCallback(ProgressCallback callback);

    // How the store is spoken to; a SPARQL endpoint gets a long request as a
    // form POST (see CStringRDFloader). Any thread may set it.
    void SetStoreKind(StoreKind kind) { m_kind = kind; }
    StoreKind Kind() const { return m_kind; }

    // While one lives, a transfer may wait for the reply's first byte until the
    // timeoutSeconds deadline (the user can still cancel): for requests a store
    // answers only once it has counted (GROUP BY over a large graph). The
    // stallSeconds rule holds from the first byte on. One user at a time.
    class PatientStart {
    public:
        explicit PatientStart(StoreConnection& connection) : m_connection(connection) {
            m_connection.m_patientStart = true;
        }
        ~PatientStart() { m_connection.m_patientStart = false; }
        PatientStart(const PatientStart&) = delete;
        PatientStart& operator=(const PatientStart&) = delete;

    private:
        StoreConnection& m_connection;
    };

    // A second connection for requests beside this one's: the same settings,
    // store kind and progress callback (so one cancel stops both), its own
    // session, and `messages` as its sink.
    std::unique_ptr<StoreConnection> Sibling(rdf::MessageSink& messages) const;

    // How many sessions were made so far (one for the life of the connection
    // unless making one failed).
    int SessionsCreated() const;

private:
    friend class SessionClaim;
    friend bool OpenStoreConnection(const UrlParts& url, StoreConnection& app);
    friend struct TransferRun;

    struct Session;

    class ContextSink : public rdf::MessageSink {
    public:
        explicit ContextSink(rdf::MessageSink& sink) : m_sink(sink) {}
        void ShowMessage(std::string_view text) override {
            m_sink.ShowMessage(m_prefix + std::string(text));
        }
        void ShowWarning(std::string_view text) override {
            m_sink.ShowWarning(m_prefix + std::string(text));
        }
        void ShowError(std::string_view caption, std::string_view text) override {
            m_sink.ShowError(caption, m_prefix + std::string(text));
        }
        std::string m_prefix;

    private:
        rdf::MessageSink& m_sink;
    };

    InternetSettings m_settings;
    rdf::MessageSink& m_messages;
    ContextSink m_contextSink{m_messages};
    std::atomic<bool> m_patientStart = false;
    std::unique_ptr<Session> m_session;  // touched only by the transfer that holds the claim
    ProgressCallback m_progress;
    mutable std::mutex m_mutex;  // guards the fields below and m_progress, never held for long
    std::condition_variable m_released;
    bool m_sessionBusy = false;  // a transfer holds the session
    int m_sessionsCreated = 0;
    std::optional<InternetSettings> m_changedSettings;  // waiting for the next transfer
    std::atomic<StoreKind> m_kind = StoreKind::TarnStore;
};

// Makes the session on first use ("internet session creation failure" when it
// cannot be made; the next call tries again), then prepares the request to the
// URL's host and port with its user name and password ("could not create
// connection with  HOST" when there is no host to connect to).
bool OpenStoreConnection(const UrlParts& url, StoreConnection& app);

// One GET of the URL's path and query. Status 200: every piece of the body goes
// to `sink` and the result is true when the whole body was delivered. Any other
// status: the body (its first kErrorBodyLimit bytes) is appended to
// `errorBuffer` when one is given, nothing is shown, the result is false. No reply: the error text
// (at most 63 characters) is shown and the result is false. A stop asked by the sink is not
// reported. A cancel appends "transfer cancelled" to `errorBuffer`. A reply
// longer than the maxReplyMegabytes setting, or a transfer that runs past the
// timeoutSeconds setting or stalls (stallSeconds), is stopped; its reason is appended to
// `errorBuffer` (shown when there is none). `result`, when given, tells how it ended.
bool HttpGet(const ChunkSink& sink, std::string* errorBuffer, StoreConnection& app,
             const UrlParts& url, TransferResult* result = nullptr, Reply wanted = Reply::Graph);

// The same as HttpGet, but a POST of `formBody` as
// application/x-www-form-urlencoded (for a request too long for a URL).
bool HttpPostForm(const ChunkSink& sink, std::string* errorBuffer, StoreConnection& app,
                  const UrlParts& url, std::string_view formBody, TransferResult* result = nullptr,
                  Reply wanted = Reply::Graph);

// GET of a URL text, every piece appended to `output` (text already there
// stays in front). "Bad URL: URL" when the URL does not split; the body of a
// reply other than 200 is dropped.
bool FetchUrl(std::string_view url, StoreConnection& app, std::string& output,
              TransferResult* result = nullptr);

// The URL handed to libcurl: scheme, host, explicit port, path and query, with
// bytes that may not stand in a URL (blanks, controls, non-ASCII, quotes,
// angle brackets and the like) percent-escaped; user name and password are
// given apart.
std::string TransferUrl(const UrlParts& url);

// The shown text of a failed transfer: the library's text cut to 63
// characters; a certificate that does not verify adds how to accept it anyway.
std::string TransferErrorMessage(int curlCode, std::string_view text);

// "the reply is larger than N MB (setting maxReplyMegabytes); the load was stopped"
std::string ReplyTooLargeMessage(int maxReplyMegabytes);
// "no complete reply within N seconds; the transfer was stopped"
std::string TimedOutMessage(int seconds);
// "the store sent less than 100 bytes a second for N seconds; the transfer was
// stopped (setting stallSeconds)"
std::string StalledMessage(int seconds);

}  // namespace store
