#pragma once
// The program's conversation with its store: the one owner of the store URL
// and kind, the connection every request goes through, and the requests the
// window makes of the store (its graph and rule lists, a rule set, the check
// before a graph of the list opens). The widgets only call it and listen to
// its signals; it knows nothing of them.
//
// Every request follows one pattern: the session gathers what the request
// needs on the calling thread, hands a StoreWork to its queue (the work runs
// on a worker, after the store requests before it, and fills a result held by
// shared ownership), and on the calling thread again emits one signal with
// the result, unless the request was cancelled. A new kind of request (a
// search, a resource's neighbourhood) is one more method and one more signal
// written the same way.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "document/DrawingSource.h"
#include "rdf/CDOMRDFgraph.h"
#include "rdf/MessageSink.h"
#include "store/Settings.h"
#include "store/StoreConnection.h"
#include "store/StoreKind.h"

namespace document {

// One request of the session as its queue runs it.
struct StoreWork {
    QString title;                             // "Refresh", "Show Rules"
    QString text;                              // what is being done, for the progress shown
    std::function<void()> run;                 // on a worker; must hold what it touches
    std::function<void(bool cancelled)> done;  // on the session's thread afterwards
};

// Where the session's requests run. The window runs them on its task runner
// (progress, Cancel, one store request at a time); a test may run them at once.
class StoreWorkQueue {
public:
    virtual ~StoreWorkQueue() = default;
    virtual void Run(StoreWork work) = 0;
};

// The store's lists as one refresh read them; the receiver takes the graphs.
struct StoreLists {
    std::unique_ptr<rdf::CDOMRDFgraph> graphs = std::make_unique<rdf::CDOMRDFgraph>();
    std::unique_ptr<rdf::CDOMRDFgraph> rules = std::make_unique<rdf::CDOMRDFgraph>();
    bool graphsLoaded = false;  // false: the graph list failed (and no rules were asked)
    bool rulesLoaded = false;
};

// A graph of the list that passed Load Graph's check.
struct GraphToOpen {
    std::string url;          // the graph's URL for the store's kind
    long long listedTriples;  // its tripleCount in the list
    store::StoreKind kind;    // the kind that made the URL
};

// One page of a resource's neighbourhood, as asked for a drawing: the ticket
// FetchNeighbourhood gave tells the asker its answer.
struct NeighbourhoodReply {
    unsigned ticket = 0;
    DrawingSource source;
    store::NeighbourhoodPage page;
    bool ok = false;  // false: the failure has been shown
    rdf::CDOMRDFgraph statements;
    store::NeighbourCounts counts;
};

class StoreSession : public QObject {
    Q_OBJECT
public:
    // `settings` holds the URL and kind read at start; `saveSettings` writes
    // every setting back. Both outlive the session.
    StoreSession(store::AppSettings& settings, std::function<void()> saveSettings,
                 rdf::MessageSink& messages, QObject* parent = nullptr);
    ~StoreSession() override;

    // Until set, requests run at once on the calling thread.
    void SetWorkQueue(StoreWorkQueue* queue) { m_queue = queue; }

    // The store URL in use (may hold a password: never write or show it) and
    // how it is spoken to.
    const std::string& StoreUrl() const { return m_settings.storeUrl; }
    store::StoreKind Kind() const { return m_settings.storeKind; }
    bool HasStore() const { return !m_settings.storeUrl.empty(); }
    // Made on the session's thread at the first call, its kind kept in step
    // with Kind(); the workers use it, never the settings.
    store::StoreConnection& Connection();

    // The one place the URL and the kind change. The URL is normalised; with
    // `remember` the settings are written. Emits storeChanged.
    void SetStore(std::string url, store::StoreKind kind, bool remember, bool newStore);

    // Reads the graph list, then the rule list; emits listsRead (not when
    // cancelled). Nothing without a store. `newStore`: a TarnDB store URL whose graph list fails
    // with 400 or 404 but that answers a SPARQL ASK emits endpointSwitchOffered after.
    void RefreshLists(bool newStore);
    // A TarnDB store URL that answers as an endpoint becomes one (remembered),
    // and its lists are read again.
    void SwitchToEndpoint();
    // Show Rules: reads the rule set and emits rulesRead.
    void ReadRules(const std::string& ruleName);
    // Load Graph's check on the store's graph list: nothing for a graph that is
    // not listed or has no count (told); a graph above the limit opens only
    // when `openAnyway` says so, given the warning.
    std::optional<GraphToOpen> CheckGraphToOpen(
        const rdf::CDOMRDFgraph& graphList, const std::string& graphName,
        const std::function<bool(const std::string& warning)>& openAnyway);
    // After a graph of the list opened: an endpoint that sent fewer statements
    // than listed may cap its answers, and the user is told.
    void CheckLoadedCount(const GraphToOpen& graph, long long loadedTriples);

    // A page of the resource `page.iri` from `source` (its graph replaces the
    // page's), with the counts of all its statements; emits neighbourhoodRead,
    // also after a failure (shown once), never after a cancel. Returns the
    // ticket the reply will carry.
    // `title` names the request in its progress and in a failure's message.
    unsigned FetchNeighbourhood(const DrawingSource& source, store::NeighbourhoodPage page,
                                const QString& title = QStringLiteral("Expand"));

    // Whether a list or rule request of the session runs or waits.
    bool Busy() const { return m_busy > 0; }

signals:
    void storeChanged(bool newStore);
    void busyChanged();
    void listsRead(std::shared_ptr<document::StoreLists> lists);
    void endpointSwitchOffered(QString storeShown);
    void rulesRead(QString ruleName, QString text);
    void neighbourhoodRead(std::shared_ptr<const document::NeighbourhoodReply> reply);

private:
    // Runs one request through the queue, counting it busy meanwhile.
    void Run(QString title, QString text, std::function<void()> run, std::function<void()> done);

    store::AppSettings& m_settings;
    std::function<void()> m_saveSettings;
    rdf::MessageSink& m_messages;
    std::unique_ptr<store::StoreConnection> m_connection;
    StoreWorkQueue* m_queue = nullptr;
    int m_busy = 0;
    unsigned m_lastTicket = 0;
};

}  // namespace document
