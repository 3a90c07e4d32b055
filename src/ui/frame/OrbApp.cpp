/*
 * The application object: it parses the command line, builds the main window with its panes and
 * panels, opens graphs, saved drawings and catalogs as tabs, and answers the document's Load and
 * Decorate calls. InitInstance fixes the start-up order: settings first, then the store, the main
 * frame, the store queue that runs on the frame's task runner, the class-overview windows, and the
 * panels, each using what came before. A graph opens as a long task: its work step loads the
 * document while m_loadProgress points at the task's counters, so Load can report into them. Its
 * finished step then adds the hidden window as a tab or deletes it. m_loadingUrls and
 * m_graphChoices carry state from one load step to the next, and from one load to the reload it
 * may start.
 */
#include "ui/frame/OrbApp.h"

#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QShortcut>
#include <QStatusBar>
#include <QUrl>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include "document/AroundGraphLoader.h"
#include "document/ClassOverviewDrawing.h"
#include "document/ClassOverviewLoader.h"
#include "document/DrawingPrefixes.h"
#include "document/StoreSession.h"
#include "layout/WorkerLayoutEngine.h"
#include "store/CDOMRDFloader.h"
#include "store/EndpointGraphFetch.h"
#include "store/FileUrl.h"
#include "store/Neighbourhood.h"
#include "store/ReplyContentType.h"
#include "store/SparqlSelect.h"
#include "store/StoreConnection.h"
#include "store/StoreErrorText.h"
#include "store/UrlParts.h"
#include "ui/catalog/CatalogPanel.h"
#include "ui/catalog/CatalogTreeCtrl.h"
#include "ui/drawing/DrawingController.h"
#include "ui/drawing/DrawingFileCommands.h"
#include "ui/drawing/GraphFrame.h"
#include "ui/drawing/StoreExpansion.h"
#include "ui/frame/ApplicationLook.h"
#include "ui/frame/ClassOverviewWindows.h"
#include "ui/frame/CommandRegistry.h"
#include "ui/frame/CommandTable.h"

#include "ui/common/MessageBoxSink.h"
#include "ui/common/StoreTaskQueue.h"
#include "ui/common/UserPrompts.h"
#include "ui/common/WaitCursor.h"
#include "ui/details/DetailsPanel.h"
#include "ui/frame/MainFrame.h"
#include "ui/frame/QtSettingsStore.h"
#include "ui/frame/RdfFileDrop.h"
#include "ui/frame/Ribbon.h"
#include "ui/request/GraphListBox.h"
#include "ui/request/RequestExecution.h"
#include "ui/request/RequestPanel.h"
#include "ui/search/SearchPanel.h"
#include "ui/style/StyleRibbonBinding.h"

namespace ui {

namespace {

// The settings section read at start-up for the remembered application look.
constexpr std::string_view kWorkspaceSection = "Workspace";

// Calls `closed` when the object it watches is closed (a dock's close button).
class CloseWatcher : public QObject {
public:
    CloseWatcher(std::function<void()> closed, QObject* parent)
        : QObject(parent), m_closed(std::move(closed)) {}
    // Returns false, so the Close event still reaches the watched object and the dock really
    // closes.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close)
            m_closed();
        return false;
    }

private:
    std::function<void()> m_closed;
};

// A file: URL is an RDF file (the desktop hands those over); a plain path is a catalog.
bool IsGraphUrl(const QString& name) {
    // Only these three schemes count as a graph URL; anything else is left to the file-name checks
    // in OpenDocumentFile.
    return name.startsWith(QLatin1String("http://")) ||
           name.startsWith(QLatin1String("https://")) || name.startsWith(QLatin1String("file://"));
}

// Counts the triples as the parser hands them over.
class CountingLoader : public store::CDOMRDFloader {
public:
    CountingLoader(store::StoreConnection& connection, rdf::CDOMRDFgraph& graph,
                   TaskProgress* progress)
        : CDOMRDFloader(connection, graph), m_progress(progress) {}

protected:
    // The base class handles the triple first; the count then rises by one per triple.
    void OnTriple(const std::string& subject, const std::string& predicate,
                  const rdf::StringObj& object) override {
        CDOMRDFloader::OnTriple(subject, predicate, object);
        // The progress is null when the loader runs outside a load task, because m_loadProgress is
        // then null.
        if (m_progress)
            ++m_progress->triples;
    }

private:
    TaskProgress* m_progress;
};

}  // namespace

// Walks the arguments once; an option that takes a separate value uses up the next argument
// through ++i. The first error stops the walk and returns what was parsed so far with error set.
// For example, "--open a.ttl --open=b.ttl cat.xml" gives openUrls a.ttl and b.ttl and name
// cat.xml.
WindowArguments ParseWindowArguments(const QStringList& arguments) {
    WindowArguments parsed;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--store")) {
            if (i + 1 >= arguments.size()) {
                parsed.error = QStringLiteral("--store needs a URL");
                return parsed;
            }
            parsed.storeUrl = arguments[++i];
        } else if (argument.startsWith(QLatin1String("--store="))) {
            // Eight characters is the length of "--store=", so the rest is the URL; this form
            // leaves storeIsEndpoint as it was.
            parsed.storeUrl = argument.mid(8);
        } else if (argument == QLatin1String("--endpoint")) {
            if (i + 1 >= arguments.size()) {
                parsed.error = QStringLiteral("--endpoint needs a URL");
                return parsed;
            }
            parsed.storeUrl = arguments[++i];
            parsed.storeIsEndpoint = true;
        } else if (argument == QLatin1String("--open")) {
            if (i + 1 >= arguments.size()) {
                parsed.error = QStringLiteral("--open needs a graph URL");
                return parsed;
            }
            parsed.openUrls.append(arguments[++i]);
        } else if (argument.startsWith(QLatin1String("--open="))) {
            // Seven characters is the length of "--open=".
            parsed.openUrls.append(argument.mid(7));
        } else if (argument == QLatin1String("--around")) {
            if (i + 1 >= arguments.size()) {
                parsed.error = QStringLiteral("--around needs an IRI");
                return parsed;
            }
            parsed.aroundIri = arguments[++i];
            // The IRI is checked here, so a bad one stops start-up with a message before any
            // window is made.
            if (!store::IsRequestableIri(parsed.aroundIri.toStdString())) {
                parsed.error = QStringLiteral("not a valid IRI: %1").arg(parsed.aroundIri);
                return parsed;
            }
        } else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            parsed.error = QStringLiteral("unknown option %1").arg(argument);
            return parsed;
        } else if (parsed.name.isEmpty()) {
            parsed.name = argument;
        } else {
            // A second plain argument is an error rather than a second document.
            parsed.error = QStringLiteral("only one catalog or graph URL can be opened");
            return parsed;
        }
    }
    return parsed;
}

// Messages go to the sink given in the options, else to the application's own message boxes. The
// same holds for prompts and settings: a given one is only borrowed, and otherwise an owned one is
// made and kept in m_own*.
COrbApp::COrbApp(AppOptions options)
    : m_messageBoxes(std::make_unique<MessageBoxSink>()),
      m_threadSink(options.messages ? *options.messages : *m_messageBoxes),
      m_layoutWorkerCommand(options.layoutWorkerCommand),
      m_givenMessages(options.messages) {
    if (options.prompts) {
        m_prompts = options.prompts;
    } else {
        m_ownPrompts = std::make_unique<DialogPrompts>();
        m_prompts = m_ownPrompts.get();
    }
    if (options.settings) {
        m_settingsStore = options.settings;
    } else {
        m_ownSettings = std::make_unique<QtSettingsStore>();
        m_settingsStore = m_ownSettings.get();
    }
    // The catalog gets the application itself as its second argument.
    m_catalog = std::make_unique<catalog::Catalog>(m_threadSink, *this);
    // The session stores its changes in m_settings and saves them through this callback.
    m_session = std::make_unique<document::StoreSession>(
        m_settings, [this] { SaveSettings(); }, m_threadSink);
    // The expansion reads the page size anew on each use and reports on the status bar; it is
    // parented to the application object, so Qt deletes it with it.
    m_expansion = new StoreExpansion(
        *m_session, m_threadSink, [this] { return NeighbourPageSize(); },
        [this](const QString& text) { ShowStatus(text.toStdString()); }, this);
}

// Settings are saved only when InitInstance got as far as making the main frame. The explicit
// resets fix the order of teardown: the main frame and its windows, then the class-overview
// windows, then the session.
COrbApp::~COrbApp() {
    if (m_mainFrame)
        SaveSettings();
    m_mainFrame.reset();
    m_classOverviews.reset();
    m_session.reset();
}

bool COrbApp::InitInstance(const WindowArguments& arguments) {
    // The recent files and the settings are read before anything else, since the look, the store
    // and the last catalog all come from them.
    m_recentFiles.Read(*m_settingsStore);
    store::LoadSettings(*m_settingsStore, m_settings);
    // A store named on the command line replaces the one from the settings for this session.
    if (!arguments.storeUrl.isEmpty()) {
        m_session->SetStore(arguments.storeUrl.toStdString(),
                            arguments.storeIsEndpoint ? store::StoreKind::SparqlEndpoint
                                                      : store::StoreKind::TarnStore,
                            false, false);
    }
    const int look =
        m_settingsStore->ReadInt(kWorkspaceSection, "ApplicationLook").value_or(kDefaultLook);
    m_mainFrame = std::make_unique<CMainFrame>(*this, look);
    // The store queue runs on the frame's task runner, so it can only be made once the frame
    // exists, and the session needs it before any store work.
    m_storeQueue = std::make_unique<StoreTaskQueue>(m_mainFrame->Tasks(), *m_session);
    m_session->SetWorkQueue(m_storeQueue.get());
    // Its loader holds the connection, made once the settings are read.
    m_classOverviews = std::make_unique<ClassOverviewWindows>(*this, *this);
    // Message boxes are owned by the main window from here on.
    m_messageBoxes->SetOwner(m_mainFrame.get());
    // The catalog panel comes first: InstallRequestPanel calls into m_catalogPanel, and the search
    // pane is split against the catalog pane.
    InstallCatalogPanel();
    InstallRequestPanel();
    InstallSearchPanel();
    CommandRegistry& commands = m_mainFrame->Commands();
    commands.SetHandler(cmd::ClassOverview, [this] { m_classOverviews->OpenOfActiveDrawing(); });
    commands.SetEnableRule(cmd::ClassOverview,
                           [this] { return m_classOverviews->CanOpenOfActiveDrawing(); });
    InstallDetailsPanel();
    m_mainFrame->Ribbon().SetRecentDocuments(m_recentFiles.Entries());
    connect(&m_mainFrame->Ribbon(), &RibbonBar::RecentDocumentChosen, this,
            [this](const QString& entry) { OpenDocumentFile(entry); });

    // The window at once, so the Connect prompt and every message show over it.
    m_mainFrame->show();
    // The store lists, or the Connect prompt when no store is known yet.
    if (m_session->HasStore()) {
        // A store is known already, so its lists are read; the argument is false because this is
        // not a new store.
        m_catalogPanel->RefreshStoreLists(false);
    } else {
        m_mainFrame->OnConnect();
    }

    // A document named on the command line takes the place of reopening the last catalog
    // definition; the --open URLs and --around still follow either way.
    if (!arguments.name.isEmpty()) {
        OpenDocumentFile(arguments.name);
    } else if (!m_settings.lastDefinition.empty() &&
               m_catalog->OpenAtStartup(m_settings.lastDefinition)) {
        RefillCatalogFolders();
    }
    for (const QString& url : arguments.openUrls)
        OpenGraphDocument(url);
    if (!arguments.aroundIri.isEmpty())
        OpenAround(arguments.aroundIri.toStdString(), {});
    // Refreshed once, after everything above may have opened windows.
    m_mainFrame->UpdateCommandStates();
    return true;
}

// Points the connection's progress at this task while work runs. The callback returns false once
// the task is cancelled. It is cleared afterwards because it holds a reference to progress, which
// goes with the task.
void RunWithTransferProgress(store::StoreConnection& connection, TaskProgress& progress,
                             const std::function<void()>& work) {
    connection.SetProgressCallback([&progress](uint64_t received, uint64_t expected) {
        progress.bytes = received;
        progress.expectedBytes = expected;
        return !progress.cancelled.load();
    });
    work();
    connection.SetProgressCallback({});
}

void COrbApp::SaveSettings() {
    if (!store::SaveSettings(*m_settingsStore, m_settings))
        m_threadSink.ShowMessage("The settings could not be saved.");
}

// The list is written and synced at once, so a crash later does not lose the entry; the ribbon
// follows only when the frame exists.
void COrbApp::AddToRecentFileList(const QString& entry) {
    m_recentFiles.Add(entry);
    m_recentFiles.Write(*m_settingsStore);
    m_settingsStore->Sync();
    if (m_mainFrame)
        m_mainFrame->Ribbon().SetRecentDocuments(m_recentFiles.Entries());
}

// A window already showing this URL is brought to the front and handed to opened; no second copy
// is loaded.
void COrbApp::OpenGraphDocument(const QString& url, OpenedHandler opened) {
    if (m_mainFrame) {
        for (CGraphFrame* frame : m_mainFrame->GraphFrames()) {
            if (QString::fromStdString(frame->Document().PathName()) == url) {
                m_mainFrame->ActivateGraphFrame(frame);
                m_mainFrame->activateWindow();
                if (opened)
                    opened(frame);
                return;
            }
        }
    }
    // A URL still loading is not started twice; opened is not called for this second request.
    if (m_loadingUrls.contains(url))
        return;  // its window comes when it is loaded
    LoadNewWindow(url, std::move(opened));
}

// Always loads into a new window, even when a tab already shows the URL.
void COrbApp::OpenNewDocument(const QString& url, OpenedHandler opened) {
    LoadNewWindow(url, std::move(opened));
}

std::unique_ptr<layout::LayoutEngine> COrbApp::WindowLayoutEngine() const {
    // No time limit in the window: the user watches the layout's progress and
    // cancels it when they want (the command line keeps its --timeout).
    return std::make_unique<layout::WorkerLayoutEngine>(m_layoutWorkerCommand,
                                                        /*timeoutSeconds=*/0);
}

// Without a main frame nothing can be shown, so opened hears null at once.
void COrbApp::LoadNewWindow(const QString& url, OpenedHandler opened) {
    if (!m_mainFrame) {
        if (opened)
            opened(nullptr);
        return;
    }
    const std::string address = url.toStdString();
    // The document is shared between the work and finished steps of the task.
    auto doc = std::make_shared<document::COrbDoc>(*this, m_catalog->g_globalPrefixes);
    if (document::IsClassOverviewUrl(address))
        doc->SetStyle(document::ClassOverviewStyle());
    // The window is made now (its text measurer sizes the boxes while the graph
    // is built) but shows only once the load succeeded; until then the task
    // holds it, so it goes on this thread whatever happens.
    auto window =
        std::make_shared<std::unique_ptr<CGraphFrame>>(std::make_unique<CGraphFrame>(doc));
    // The worker layout engine is set only when a worker command was given.
    if (!m_layoutWorkerCommand.empty())
        (*window)->SetLayoutEngine(WindowLayoutEngine());
    // Written by the work step and read by the finished step.
    auto loaded = std::make_shared<std::atomic<bool>>(false);
    store::StoreConnection* connection = &m_session->Connection();
    // Listed until finished runs, so OpenGraphDocument ignores repeated requests for the same URL
    // meanwhile.
    m_loadingUrls.append(url);

    LongTask task;
    task.title = QStringLiteral("Open Graph");
    task.workingText =
        QStringLiteral("Loading %1").arg(QString::fromStdString(store::StripUrlPassword(address)));
    task.showFigures = true;
    task.key = kStoreTaskKey;
    task.work = [this, doc, window, loaded, connection, address](TaskProgress& progress) {
        // Load reads this pointer to count triples and bytes for this task; it is reset as soon as
        // the load ends.
        m_loadProgress = &progress;
        RunWithTransferProgress(*connection, progress,
                                [&] { *loaded = doc->OnOpenDocument(address); });
        m_loadProgress = nullptr;
    };
    task.finished = [this, url, doc, window, loaded, address,
                     opened = std::move(opened)](const TaskProgress& progress) {
        // Taken off the loading list first, whatever the outcome.
        m_loadingUrls.removeOne(url);
        // A failed or cancelled load ends here; a cancelled one shows no error.
        if (!*loaded || progress.cancelled) {
            // Nothing half-open: the window never showed and goes with its document.
            if (!progress.cancelled && !doc->LastError().empty()) {
                // Errors go to the given sink, else straight to the message boxes, not through the
                // thread sink.
                rdf::MessageSink& sink = m_givenMessages ? *m_givenMessages : *m_messageBoxes;
                sink.ShowError(document::kOpenGraphErrorCaption, doc->LastError());
            }
            window->reset();
            if (opened)
                opened(nullptr);
            return;
        }
        // A file of several graphs: the user says which to draw; one graph
        // is read again alone.
        const GraphChoices::Found found = m_graphChoices.TakeFound(address);
        // For example, a file of three graphs read without a choice asks the user; the reload
        // after a choice has chosen set and does not ask again.
        if (found.graphs.size() > 1 && !found.chosen) {
            const std::optional<GraphChoice> choice =
                m_prompts->AskGraphToDraw(m_mainFrame.get(), url, found.graphs);
            // Cancel drops the window and reports null. Choosing one graph drops this window too,
            // records the choice and loads again, and the next Load takes that choice as its
            // filter. Choosing all keeps this load.
            if (!choice || !choice->all) {
                window->reset();
                if (choice) {
                    m_graphChoices.Choose(address, choice->graph);
                    LoadNewWindow(url, opened);
                } else if (opened) {
                    opened(nullptr);
                }
                return;
            }
        }
        // The document is given the requested address as its path, so later opens of the same URL
        // find this window.
        if (doc->PathName() != address)
            doc->SetPathName(address);
        AddToRecentFileList(url);
        // Ownership passes from the task to the main frame's tab.
        CGraphFrame* frame = window->release();
        m_mainFrame->AddGraphFrame(frame);
        if (document::IsClassOverviewUrl(address))
            m_classOverviews->Watch(*frame);
        // The new window is joined to the store expansion and the details pane.
        FollowFrame(*frame);
        // The first update of the view runs the force-directed layout.
        frame->Controller().RunLayout(layout::kForceDirected);
        if (opened)
            opened(frame);
    };
    m_mainFrame->Tasks().Start(std::move(task));
}

// Three ways in: class-overview URLs go to their own loader, graphs of a SPARQL endpoint are
// fetched in parts, and everything else is parsed by the counting loader.
bool COrbApp::Load(const std::string& url, rdf::CDOMRDFgraph& graph, std::string& errorText) {
    if (m_classOverviews && document::IsClassOverviewUrl(url))
        return m_classOverviews->Loader().Load(url, graph, errorText);
    // Null when no load task is running.
    TaskProgress* progress = m_loadProgress.load();
    // A graph of an endpoint comes whole even when the endpoint caps answers.
    const auto endpointGraph = m_session->Connection().Kind() == store::StoreKind::SparqlEndpoint
                                   ? store::EndpointGraphOfUrl(url)
                                   : std::nullopt;
    if (endpointGraph) {
        store::GraphFetchReport report;
        // Reports the triples so far and the parts done of the parts known, after each part.
        const auto showPart = [progress, &graph](int done, int known) {
            if (progress == nullptr)
                return;
            progress->triples = graph.TripleCount();
            progress->partsDone = done;
            progress->partsKnown = known;
        };
        if (store::FetchWholeEndpointGraph(m_session->Connection(), *endpointGraph, url, url, graph,
                                           report, errorText, showPart))
            return true;
        // A cancelled fetch leaves no error text, so nothing is shown for it.
        if (progress && progress->cancelled)
            errorText.clear();
        return false;
    }
    CountingLoader loader(m_session->Connection(), graph, progress);
    // Takes the graph the user chose for this URL, if any; the choice is used once.
    loader.graphFilter = m_graphChoices.TakeChoice(url);
    const bool loaded = loader.Load(url, url);
    // Records the graphs seen and whether a filter was applied, for the finished step of the load
    // task to read.
    m_graphChoices.SetFound(url, {loader.graphsSeen, loader.graphFilter.has_value()});
    if (loaded)
        return true;
    if (progress && progress->cancelled) {
        errorText.clear();
        return false;
    }
    // A message the loader showed already is not shown again; a store that
    // refused the request: its status and the first lines of its text, not a
    // whole grammar dump.
    if (loader.errorShown)
        errorText.clear();
    else if (loader.transfer.outcome == store::TransferOutcome::HttpStatus)
        errorText = store::CleanStoreError(loader.transfer.status, loader.errorBuffer);
    else
        errorText = loader.errorBuffer;
    return false;
}

// Opens a saved drawing synchronously, not as a task, and runs no layout: the saved view is shown
// as read. The path is made absolute and turned into the URL the document is known by, so a
// drawing already open is only brought to the front.
void COrbApp::OpenDrawingFile(const QString& pathOrUrl) {
    if (!m_mainFrame)
        return;
    const QString path = pathOrUrl.startsWith(QLatin1String("file://"))
                             ? QUrl(pathOrUrl).toLocalFile()
                             : QFileInfo(pathOrUrl).absoluteFilePath();
    const std::string url = store::UrlOfPathOrUrl(path.toStdString());
    for (CGraphFrame* frame : m_mainFrame->GraphFrames()) {
        if (frame->Document().PathName() == url) {
            m_mainFrame->ActivateGraphFrame(frame);
            return;
        }
    }
    std::string error;
    std::optional<document::SavedDrawing> drawing;
    {
        // The busy cursor is shown only while the file is read.
        WaitCursor wait;
        drawing = document::ReadDrawingFile(path.toStdString(), error);
    }
    if (!drawing) {
        rdf::MessageSink& sink = m_givenMessages ? *m_givenMessages : *m_messageBoxes;
        sink.ShowError(kDrawingErrorCaption, error);
        return;
    }
    // The view is copied out first, because the drawing is moved into the document on the next
    // line.
    const document::DrawingView view = drawing->view;
    auto doc = std::make_shared<document::COrbDoc>(*this, m_catalog->g_globalPrefixes);
    doc->OpenDrawing(std::move(*drawing), url);
    auto* frame = new CGraphFrame(doc);
    if (!m_layoutWorkerCommand.empty())
        frame->SetLayoutEngine(WindowLayoutEngine());
    m_mainFrame->AddGraphFrame(frame);
    // The saved view is applied once the window is in the area.
    frame->ShowSavedView(view);
    // The recent list keeps the URL, not the local path.
    AddToRecentFileList(QString::fromStdString(url));
}

// Drawing files take their own path; everything else opens as a graph by URL.
void COrbApp::OpenRdfFile(const QString& pathOrUrl) {
    if (document::IsDrawingFileName(pathOrUrl.toStdString())) {
        OpenDrawingFile(pathOrUrl);
        return;
    }
    // A relative path is taken from the working folder, whether the file exists or not.
    const QString path = pathOrUrl.contains(QLatin1String("://"))
                             ? pathOrUrl
                             : QFileInfo(pathOrUrl).absoluteFilePath();
    OpenGraphDocument(QString::fromStdString(store::UrlOfPathOrUrl(path.toStdString())));
}

// Tries, in order: a drawing file, an RDF file name that is not a URL, a graph URL, and last a
// catalog. True means the request was taken: graph loads finish later and can still fail. False
// comes only from a catalog that could not be opened, or from a missing main frame.
bool COrbApp::OpenDocumentFile(const QString& name) {
    if (document::IsDrawingFileName(name.toStdString())) {
        OpenDrawingFile(name);
        return m_mainFrame != nullptr;
    }
    if (!IsGraphUrl(name) && store::IsRdfFileName(name.toStdString())) {
        OpenRdfFile(name);
        return m_mainFrame != nullptr;
    }
    if (IsGraphUrl(name)) {
        OpenGraphDocument(name);
        return m_mainFrame != nullptr;
    }
    if (!m_catalog->OpenCatalogFile(name.toStdString()))
        return false;
    // The catalog's prefixes come first in every drawing: open ones are labelled anew.
    if (m_mainFrame) {
        for (CGraphFrame* frame : m_mainFrame->GraphFrames()) {
            document::COrbDoc& doc = frame->Document();
            doc.SetGraphPrefixes(
                document::DrawingPrefixes(m_catalog->g_globalPrefixes, doc.m_graphPrefixes, {}));
            frame->GraphCtrl()->InvalidateMinimap();
            frame->SceneChanged();
        }
    }
    RefillCatalogFolders();
    AddToRecentFileList(name);
    return true;
}

// A store change refreshes the panel's lists; a saved style refills the style folder.
void COrbApp::InstallCatalogPanel() {
    m_catalogPanel = new CCatalogPanel(*this);
    m_mainFrame->SetCatalogPaneWidget(m_catalogPanel);
    connect(m_session.get(), &document::StoreSession::storeChanged, m_catalogPanel,
            [this](bool newStore) { m_catalogPanel->RefreshStoreLists(newStore); });
    connect(&m_mainFrame->Styles(), &StyleRibbonBinding::styleSaved, m_catalogPanel,
            [this] { m_catalogPanel->RefillStyleFolder(); });
    // A catalog request dropped anywhere in the window is shown in the request pane.
    m_catalogPanel->RegisterDropTarget(m_mainFrame.get(), DropTarget::FrameClient);
    // So are files from a file manager: RDF files open as graphs.
    new RdfFileDrop(m_mainFrame.get(), [this](const QString& path) { OpenDocumentFile(path); });
}

void COrbApp::InstallRequestPanel() {
    CommandRegistry& commands = m_mainFrame->Commands();
    // The panel reads the store URL and kind through callbacks, so it follows later store changes.
    m_requestPanel =
        new CRequestPanel({[this] { return m_session->StoreUrl(); }, &m_catalog->g_globalPrefixes,
                           &m_threadSink, [this] { return m_session->Kind(); }},
                          commands.Action(cmd::ExecuteRequest), commands.Action(cmd::RequestSave));
    m_mainFrame->SetRequestPaneWidget(m_requestPanel);
    commands.SetHandler(cmd::ExecuteRequest, [this] { ExecuteRequest(*this, *m_requestPanel); });
    commands.SetEnableRule(cmd::ExecuteRequest, [this] { return m_requestPanel->HasCode(); });
    // The entry editor's default graph is the first entry of the catalog tree's graph list, or
    // empty when the list is empty.
    m_entryEditor = std::make_unique<SparqlEntryEditor>(*m_catalog, m_threadSink, [this] {
        const rdf::CDOMRDFgraph& graphs = m_catalogPanel->Tree().GraphList();
        return graphs.items.empty() ? std::string() : graphs.items.begin()->first;
    });
    m_catalogPanel->SetRequestTarget(m_requestPanel);
    m_catalogPanel->SetEntryEditor(m_entryEditor.get());
    // The edit works on a copy; the entry is changed only when the editor returns true, so a
    // cancelled edit leaves it as it was.
    m_requestPanel->SetEditEntry([this](catalog::CSparqlStruct& entry) {
        catalog::CFullSparqlStruct copy;
        catalog::CopyEntry(entry, copy);
        if (m_entryEditor->EditEntry(m_mainFrame.get(), copy))
            m_catalog->AcceptEditedEntry(copy, entry);
    });
    // Catalog items can be dropped on the FROM list, the name box and the code box.
    m_catalogPanel->RegisterDropTarget(m_requestPanel->FromList()->List(), DropTarget::FromList);
    m_catalogPanel->RegisterDropTarget(m_requestPanel->NameBox(), DropTarget::RequestName);
    m_catalogPanel->RegisterDropTarget(m_requestPanel->CodeBox(), DropTarget::RequestText);
}

void COrbApp::InstallSearchPanel() {
    // The context's callbacks read the store, the graph list and the search settings anew on each
    // use.
    SearchPanelContext context;
    context.connection = &m_session->Connection();
    context.tasks = &m_mainFrame->Tasks();
    context.messages = &m_threadSink;
    context.prefixes = &m_catalog->g_globalPrefixes;
    context.address = [this] {
        return store::StoreAddress{m_session->Kind(), m_session->StoreUrl()};
    };
    context.graphs = [this] {
        std::vector<std::string> names;
        for (const auto& [name, item] : m_catalogPanel->Tree().GraphList().items)
            names.push_back(name);
        return names;
    };
    context.settings = [this] { return store::LoadSearchSettings(*m_settingsStore); };
    context.openAround = [this](const std::string& iri, const std::string& graph) {
        OpenAround(iri, graph);
    };
    context.showStatus = [this](const QString& text) {
        m_mainFrame->statusBar()->showMessage(text);
    };
    m_searchPanel = new CSearchPanel(std::move(context));
    auto* dock = new QDockWidget(QStringLiteral("Find"), m_mainFrame.get());
    dock->setObjectName(QStringLiteral("findPane"));
    dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetClosable);
    dock->setWidget(m_searchPanel);
    m_mainFrame->addDockWidget(Qt::LeftDockWidgetArea, dock);
    // The Find pane goes under the catalog pane, in the same dock area.
    m_mainFrame->splitDockWidget(m_mainFrame->CatalogPane(), dock, Qt::Vertical);
    // The catalog's tree (under the floating mini-map's home) keeps the larger share.
    m_mainFrame->resizeDocks({m_mainFrame->CatalogPane(), dock}, {3, 2}, Qt::Vertical);
    // Shows the pane even after its close button hid it, and puts the focus in the search box.
    m_mainFrame->Commands().SetHandler(cmd::FindInStore, [this, dock] {
        dock->show();
        dock->raise();
        m_searchPanel->FocusSearchBox();
    });
    connect(m_session.get(), &document::StoreSession::storeChanged, m_searchPanel,
            [this] { m_searchPanel->StoreChanged(); });
}

// The Details pane starts hidden; m_detailsClosedByUser records whether the user put it away,
// which keeps selections from reopening it.
void COrbApp::InstallDetailsPanel() {
    DetailsPanelContext context;
    context.session = m_session.get();
    context.openAround = [this](const std::string& iri, const std::string& graph) {
        OpenAround(iri, graph);
    };
    context.expand = [this](CGraphFrame& frame, size_t node) { m_expansion->Expand(frame, node); };
    m_detailsPanel = new CDetailsPanel(std::move(context));
    auto* dock = new QDockWidget(QStringLiteral("Details"), m_mainFrame.get());
    dock->setObjectName(QStringLiteral("detailsPane"));
    dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetClosable);
    dock->setWidget(m_detailsPanel);
    m_mainFrame->addDockWidget(Qt::RightDockWidgetArea, dock);
    dock->hide();
    CommandRegistry& commands = m_mainFrame->Commands();
    commands.SetHandler(cmd::DetailsPane, [this, dock] {
        // Toggles the pane; hiding it through the command counts as closing it by the user.
        const bool show = !dock->isVisible();
        m_detailsClosedByUser = !show;
        dock->setVisible(show);
        if (show)
            m_detailsPanel->ShowSelection(m_mainFrame->ActiveGraphFrame());
    });
    commands.SetCheckRule(cmd::DetailsPane, [dock] { return dock->isVisible(); });
    // Closed with its button: a selection no longer brings the pane back.
    dock->installEventFilter(new CloseWatcher([this] { m_detailsClosedByUser = true; }, dock));
    // The drawing in front is the one read (the main frame may be going: only the window counts).
    connect(m_mainFrame->MdiArea(), &QMdiArea::subWindowActivated, m_detailsPanel,
            [this, dock = QPointer<QDockWidget>(dock)](QMdiSubWindow* window) {
                // Only a visible pane is updated; a window that is not a graph frame shows
                // nothing.
                if (dock && dock->isVisible())
                    m_detailsPanel->ShowSelection(
                        window ? qobject_cast<CGraphFrame*>(window->widget()) : nullptr);
            });
}

// Done once for each window added; the pane's dock is found as the details panel's parent, which
// setWidget made it.
void COrbApp::FollowFrame(CGraphFrame& frame) {
    m_expansion->Follow(frame);
    auto* dock = qobject_cast<QDockWidget*>(m_detailsPanel->parentWidget());
    connect(&frame, &CGraphFrame::selectionChanged, m_detailsPanel, [this, dock, window = &frame] {
        // A resource selected shows its details, unless the user closed the pane.
        const bool shown = dock->isVisible();
        // A hidden pane stays hidden after the user closed it.
        if (!shown && m_detailsClosedByUser)
            return;
        m_detailsPanel->ShowSelection(window);
        // It opens by itself only when the selection yields an IRI to show.
        if (!shown && !m_detailsPanel->Iri().empty()) {
            dock->show();
            // Below the request pane, with the larger share: it is there to be read.
            if (QDockWidget* request = m_mainFrame->RequestPane(); request && request->isVisible())
                m_mainFrame->resizeDocks({request, dock}, {1, 2}, Qt::Vertical);
        }
    });
}

// Opens a new drawing of a resource's neighbourhood in the current store, then counts in a second
// task how many statements it left out. A store URL and a valid IRI are needed; otherwise a
// message is shown and nothing opens.
void COrbApp::OpenAround(const std::string& iri, const std::string& graph) {
    const store::StoreAddress address{m_session->Kind(), m_session->StoreUrl()};
    if (address.url.empty()) {
        m_threadSink.ShowMessage("Connect to a store first.");
        return;
    }
    if (!store::IsRequestableIri(iri)) {
        m_threadSink.ShowMessage("not a valid IRI: " + iri);
        return;
    }
    const document::AroundRequest request{address, iri, graph, 1, NeighbourPageSize()};
    const std::string url = document::AroundDrawingUrl(request);
    // A new window each time, even for an IRI already drawn.
    OpenNewDocument(QString::fromStdString(url), [this, request](CGraphFrame* frame) {
        // A failed open starts no count task.
        if (frame == nullptr)
            return;
        frame->Controller().SetStoreGraph(request.graph);
        // How many statements the drawing leaves out, counted by the store.
        auto counts = std::make_shared<std::optional<store::NeighbourCounts>>();
        store::StoreConnection* connection = &m_session->Connection();
        LongTask task;
        task.title = QStringLiteral("Open around");
        task.workingText = QStringLiteral("Counting the statements of %1")
                               .arg(QString::fromStdString(request.iri));
        task.key = kStoreTaskKey;
        task.owner = frame;
        // A query that cannot be made or run leaves counts empty.
        task.work = [connection, counts, request](TaskProgress& progress) {
            RunWithTransferProgress(*connection, progress, [&] {
                store::SparqlResults results;
                std::string error;
                const auto query = store::NeighbourCountQuery(request.iri, request.graph);
                if (query && store::RunSparqlSelect(*connection,
                                                    store::SparqlEndpointUrl(request.address.kind,
                                                                             request.address.url),
                                                    *query, results, error))
                    *counts = store::ReadNeighbourCounts(results);
            });
        };
        // The window may close before the count comes, so it is held by a QPointer; the status bar
        // is written whatever happens to it.
        task.finished = [this, counts, request,
                         window = QPointer<CGraphFrame>(frame)](const TaskProgress& progress) {
            // Nothing is shown for a cancelled or failed count.
            if (progress.cancelled || !counts->has_value())
                return;
            const store::NeighbourhoodPage page{request.iri, request.graph, request.limit, 0};
            // Statements past the first page, starting at offset zero.
            const long long waiting = store::StatementsAfter(page, **counts);
            if (window && waiting > 0)
                window->Controller().ShowWaitingAtOpen({request.iri, waiting, request.limit});
            // For example, a total of 120 with 70 waiting reports that 50 statements came.
            const long long came = (*counts)->Total() - waiting;
            m_mainFrame->statusBar()->showMessage(
                QStringLiteral("%1: %2 statements came, %3 more wait")
                    .arg(QString::fromStdString(request.iri))
                    .arg(came)
                    .arg(waiting));
        };
        m_mainFrame->Tasks().Start(std::move(task));
    });
}

bool COrbApp::Decorate(const std::string& url, layout::VisualGraph& graph,
                       const rdf::PrefixTable& prefixes) {
    // False when there are no class-overview windows or their loader does not decorate this URL.
    return m_classOverviews && m_classOverviews->Loader().Decorate(url, graph, prefixes);
}

// Uses the class-overview windows made in InitInstance, so it must not run before it.
void COrbApp::OpenClassOverview(const std::string& graph) {
    m_classOverviews->OpenStoreGraph(graph);
}

void COrbApp::OpenFirstPage(const std::string& graph) {
    m_classOverviews->OpenFirstPage(graph);
}

// The stored page size, or 50 when none is stored or it is zero or negative; a stored -5 gives 50.
int COrbApp::NeighbourPageSize() const {
    const int limit = m_settingsStore->ReadInt("Settings", "neighbourLimit").value_or(50);
    return limit > 0 ? limit : 50;
}

// Does nothing before the catalog panel is installed.
void COrbApp::RefillCatalogFolders() {
    if (m_catalogPanel)
        m_catalogPanel->RefillCatalogFolders();
}

// Empty when the user cancels.
std::optional<std::string> COrbApp::AskSavePath(const std::string& initialPath) {
    auto path = m_prompts->AskSavePath(m_mainFrame.get(), QString::fromStdString(initialPath));
    if (!path)
        return std::nullopt;
    return path->toStdString();
}

bool COrbApp::AskYesNo(std::string_view question) {
    return m_prompts->AskYesNo(
        m_mainFrame.get(),
        QString::fromUtf8(question.data(), static_cast<qsizetype>(question.size())));
}

// Dropped when there is no main window.
void COrbApp::ShowStatus(const std::string& text) {
    if (m_mainFrame)
        m_mainFrame->statusBar()->showMessage(QString::fromStdString(text));
}

// The last definition is kept in memory and written and synced at once.
void COrbApp::WriteLastDefinition(const std::string& path) {
    m_settings.lastDefinition = path;
    store::SaveLastDefinition(*m_settingsStore, path);
    m_settingsStore->Sync();
}

}  // namespace ui
