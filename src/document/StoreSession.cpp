/*
 * Implements the store session. Every request method captures its inputs and shared result holders
 * on the calling thread and passes two closures to Run. The `run` closure touches only the
 * connection and those holders, while `done` emits the request's signal. Run counts the session
 * busy until the wrapped `done` ends. Without a work queue, `run` and `done` execute immediately
 * on the caller's thread. The connection is made lazily, and SetStore keeps its kind in step with
 * the settings.
 */
#include "document/StoreSession.h"

#include "store/EndpointRequests.h"
#include "store/StoreLists.h"
#include "store/StoreUrls.h"
#include "store/UrlParts.h"

namespace document {

namespace {

// The explicit length converts the whole string, regardless of any NUL byte in it.
QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

StoreSession::StoreSession(store::AppSettings& settings, std::function<void()> saveSettings,
                           rdf::MessageSink& messages, QObject* parent)
    : QObject(parent),
      m_settings(settings),
      m_saveSettings(std::move(saveSettings)),
      m_messages(messages) {}

StoreSession::~StoreSession() = default;

store::StoreConnection& StoreSession::Connection() {
    // Made on the first call, from the internet settings and store kind held at that moment; later
    // kind changes reach it through SetStore.
    if (!m_connection) {
        m_connection =
            std::make_unique<store::StoreConnection>(m_settings.internetSettings, m_messages);
        m_connection->SetStoreKind(m_settings.storeKind);
    }
    return *m_connection;
}

void StoreSession::SetStore(std::string url, store::StoreKind kind, bool remember, bool newStore) {
    m_settings.storeUrl = std::move(url);
    m_settings.storeKind = kind;
    // The connection learns the new kind before storeChanged is emitted, so listeners and later
    // requests use it.
    Connection().SetStoreKind(kind);
    // The typed URL is kept as typed; requests go to its normal form.
    if (remember && m_saveSettings)
        m_saveSettings();
    // Normalised after saving and before the signal, so handlers of storeChanged read the normal
    // form.
    store::NormalizeStoreUrl(m_settings.storeUrl);
    emit storeChanged(newStore);
}

void StoreSession::Run(QString title, QString text, std::function<void()> run,
                       std::function<void()> done) {
    // Busy is raised before any work starts; with no queue it stays raised while `run` executes.
    ++m_busy;
    emit busyChanged();
    StoreWork work{std::move(title), std::move(text), std::move(run),
                   [this, done = std::move(done)](bool cancelled) {
                       // The count drops even for a cancelled request, but the caller's `done`
                       // runs only when the request was not cancelled. busyChanged comes after
                       // `done`, so its handlers see the result already emitted.
                       --m_busy;
                       if (!cancelled)
                           done();
                       emit busyChanged();
                   }};
    if (m_queue) {
        m_queue->Run(std::move(work));
        return;
    }
    work.run();
    work.done(false);
}

void StoreSession::RefreshLists(bool newStore) {
    // Any running or waiting request makes a refresh do nothing, as does an empty store URL.
    if (Busy() || !HasStore())
        return;
    auto lists = std::make_shared<StoreLists>();
    auto offerEndpoint = std::make_shared<bool>(false);
    // The password-free URL is used only for display; the worker gets the full URL copied at call
    // time.
    const std::string shown = store::StripUrlPassword(StoreUrl());
    store::StoreConnection* connection = &Connection();
    Run(
        QStringLiteral("Refresh"),
        QStringLiteral("Reading the graphs and rule sets of %1").arg(FromUtf8(shown)),
        [connection, lists, offerEndpoint, newStore, storeUrl = StoreUrl()] {
            const store::StoreListsLoaded loaded =
                store::RefreshStoreLists(*connection, storeUrl, *lists->graphs, *lists->rules);
            lists->graphsLoaded = loaded.graphs;
            lists->rulesLoaded = loaded.rules;
            // The endpoint check runs only for a new store whose graph list failed; the flag it
            // sets is read in `done`.
            if (newStore && !loaded.graphs)
                *offerEndpoint =
                    store::OffersEndpointSwitch(*connection, storeUrl, loaded.graphListStatus);
        },
        [this, lists, offerEndpoint, shown] {
            emit listsRead(lists);
            if (*offerEndpoint)
                emit endpointSwitchOffered(FromUtf8(shown));
        });
}

void StoreSession::SwitchToEndpoint() {
    // Saved with `remember`, and refreshed with `newStore` false, so the switch is not offered
    // again for the same URL.
    SetStore(StoreUrl(), store::StoreKind::SparqlEndpoint, true, false);
    RefreshLists(false);
}

void StoreSession::ReadRules(const std::string& ruleName) {
    if (Busy())
        return;
    auto text = std::make_shared<std::string>();
    auto fetched = std::make_shared<bool>(false);
    store::StoreConnection* connection = &Connection();
    Run(
        QStringLiteral("Show Rules"),
        QStringLiteral("Reading the rule set %1").arg(FromUtf8(ruleName)),
        [connection, text, fetched, ruleName, storeUrl = StoreUrl()] {
            *fetched = store::FetchRules(*connection, storeUrl, ruleName, *text);
        },
        [this, text, fetched, ruleName] {
            // A failed fetch emits nothing.
            if (*fetched)
                emit rulesRead(FromUtf8(ruleName), FromUtf8(*text));
        });
}

unsigned StoreSession::FetchNeighbourhood(const DrawingSource& source,
                                          store::NeighbourhoodPage page, const QString& title) {
    // Not refused while busy, so several pages may be queued at once; the rising ticket lets the
    // asker match each reply to its request.
    auto reply = std::make_shared<NeighbourhoodReply>();
    reply->ticket = ++m_lastTicket;
    reply->source = source;
    // The page is asked of the source's graph, overwriting whatever graph the caller put in
    // `page`.
    page.graph = source.graph;
    reply->page = page;
    auto error = std::make_shared<std::string>();
    store::StoreConnection* connection = &Connection();
    Run(
        title, QStringLiteral("Reading the statements of %1").arg(FromUtf8(page.iri)),
        [connection, reply, error, title] {
            // A store that breaks off its answer is told as "Expand failed: ...".
            const store::StoreConnection::MessageContext context(*connection,
                                                                 title.toStdString() + " failed: ");
            reply->ok =
                store::FetchNeighbourhoodPage(*connection, reply->source.address, reply->page,
                                              reply->statements, reply->counts, *error);
        },
        [this, reply, error, title] {
            // An empty reason: the connection has told the user already.
            if (!reply->ok && !error->empty())
                m_messages.ShowMessage(title.toStdString() + " failed: " + *error);
            emit neighbourhoodRead(reply);
        });
    return reply->ticket;
}

std::optional<GraphToOpen> StoreSession::CheckGraphToOpen(
    const rdf::CDOMRDFgraph& graphList, const std::string& graphName,
    const std::function<bool(const std::string& warning)>& openAnyway) {
    const store::GraphSize size =
        store::CheckGraphSize(graphList, graphName, m_settings.maxLoadGraphTriples, m_messages);
    // A graph missing from the list or without a count is refused outright; a graph within the
    // limit needs no question.
    if (size.check == store::GraphSizeCheck::NotListed ||
        size.check == store::GraphSizeCheck::NoTripleCount)
        return std::nullopt;
    if (size.check == store::GraphSizeCheck::TooLarge && !openAnyway(size.warning))
        return std::nullopt;
    // An empty URL means no URL could be made for this kind, and nothing opens.
    std::string url = store::StoreGraphUrl(Kind(), StoreUrl(), graphName, m_messages);
    if (url.empty())
        return std::nullopt;
    // The kind is kept with the URL, so the later count check judges by the kind that made it even
    // if the store changes meanwhile.
    return GraphToOpen{std::move(url), size.triples, Kind()};
}

void StoreSession::CheckLoadedCount(const GraphToOpen& graph, long long loadedTriples) {
    // An endpoint may cut a long answer short and still say 200: the list's
    // count tells.
    if (graph.kind != store::StoreKind::SparqlEndpoint)
        return;
    // A warning is shown only when CapWarning returns text for these two counts.
    const std::string warning = store::CapWarning(loadedTriples, graph.listedTriples);
    if (!warning.empty())
        m_messages.ShowWarning(warning);
}

}  // namespace document
