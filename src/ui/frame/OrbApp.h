#pragma once
// The application: its settings, the store connection, the catalog, the
// recent-documents list and the main frame, for the life of the program.
// Start-up reads the settings, builds the main frame, asks for a store when
// none is known, and opens what the command line names.
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "catalog/CatalogHost.h"
#include "document/GraphLoader.h"
#include "store/Settings.h"
#include "ui/common/GuiThreadSink.h"
#include "ui/common/TaskRunner.h"
#include "ui/frame/GraphChoices.h"
#include "ui/frame/RecentFileList.h"

namespace document {
class StoreSession;
}
namespace layout {
class LayoutEngine;
}
namespace store {
class SettingsStore;
class StoreConnection;
}  // namespace store

namespace ui {

class CCatalogPanel;
class CDetailsPanel;
class CRequestPanel;
class CSearchPanel;
class SparqlEntryEditor;
class StoreExpansion;
class StoreTaskQueue;
class ClassOverviewWindows;
class CGraphFrame;
class CMainFrame;
class MessageBoxSink;
class UserPrompts;

struct AppOptions {
    rdf::MessageSink* messages = nullptr;      // null: message boxes
    UserPrompts* prompts = nullptr;            // null: the real dialogs
    store::SettingsStore* settings = nullptr;  // null: QSettings("TarnDB", "Orb")
    // The layout worker program and its arguments; empty: layouts run in this process.
    std::vector<std::string> layoutWorkerCommand;
};

// The command line of the window: `[--store URL] [CATALOG|GRAPH-URL]`.
struct WindowArguments {
    QString storeUrl;              // empty: the stored one
    bool storeIsEndpoint = false;  // given with --endpoint: a SPARQL 1.1 endpoint
    QString name;                  // a catalog file or a graph URL; empty: lastDefinition
    QStringList openUrls;          // graphs opened once the window is up (--open URL, repeatable)
    QString aroundIri;             // --around IRI: a drawing around this resource of the store
    QString error;                 // non-empty when the arguments make no sense
};
WindowArguments ParseWindowArguments(const QStringList& arguments);

// The key of the tasks that use the store connection: they run one at a time.
inline const QString kStoreTaskKey = QStringLiteral("store");
// Runs a store task's work with the connection's transfers reporting to the
// task's progress (bytes received) and stopping when the task is cancelled.
void RunWithTransferProgress(store::StoreConnection& connection, TaskProgress& progress,
                             const std::function<void()>& work);

class COrbApp : public QObject, public catalog::CatalogHost, public document::GraphLoader {
    Q_OBJECT
public:
    explicit COrbApp(AppOptions options = {});
    ~COrbApp() override;

    // Start-up; false when the window could not be made.
    bool InitInstance(const WindowArguments& arguments);

    CMainFrame* MainFrame() const { return m_mainFrame.get(); }
    // The catalog pane's tree and commands (null before start-up).
    CCatalogPanel* CatalogPanel() const { return m_catalogPanel; }
    CRequestPanel* RequestPanel() const { return m_requestPanel; }
    store::AppSettings& Settings() { return m_settings; }
    store::SettingsStore& SettingsStore() { return *m_settingsStore; }
    catalog::Catalog& Catalog() { return *m_catalog; }
    MyRecentFileList& RecentFiles() { return m_recentFiles; }
    rdf::MessageSink& Messages() { return m_threadSink; }
    UserPrompts& Prompts() { return *m_prompts; }
    // The store in use, its connection and its requests.
    document::StoreSession& Session() { return *m_session; }

    void AddToRecentFileList(const QString& entry);
    // Writes every setting back (whenever one changes, and at exit); settings
    // that could not be made durable are told.
    void SaveSettings();

    // Called on the window's thread once an open has ended: the window shown
    // (its first layout may still run), or null when the load failed or was
    // cancelled (then no window is left).
    using OpenedHandler = std::function<void(CGraphFrame*)>;
    // A graph URL: the open window with this URL comes to the front, or a new
    // document is loaded into a new window on a worker. Loads run one at a
    // time, in the order asked; asking again for a URL that is loading or
    // waiting to load adds nothing (its window comes when it is loaded).
    void OpenGraphDocument(const QString& url, OpenedHandler opened = {});
    // Always a new window (running a request again).
    void OpenNewDocument(const QString& url, OpenedHandler opened = {});
    // A name of the command line or the recent list: "http://", "https://"
    // and "file://" URLs and paths of RDF files (by their ending) open as
    // graphs (false only when the load cannot start), anything else is read
    // as a catalog.
    bool OpenDocumentFile(const QString& name);
    // An RDF file, by path or file:// URL, opened as a graph; a file of
    // several graphs asks which to draw.
    void OpenRdfFile(const QString& pathOrUrl);
    // A saved drawing (.orb), by path or file:// URL, shown as it was saved
    // in a new window (or its open window comes to the front); a file that
    // cannot be read whole gives one message and no window.
    void OpenDrawingFile(const QString& pathOrUrl);

    // CatalogHost
    std::optional<std::string> AskSavePath(const std::string& initialPath) override;
    bool AskYesNo(std::string_view question) override;
    void WriteLastDefinition(const std::string& path) override;
    void ShowStatus(const std::string& text) override;

    // GraphLoader: fetches and parses on the calling thread, reporting to the
    // progress of the load in course.
    bool Load(const std::string& url, rdf::CDOMRDFgraph& graph, std::string& errorText) override;
    // A class overview's drawing gets its counts.
    bool Decorate(const std::string& url, layout::VisualGraph& graph,
                  const rdf::PrefixTable& prefixes) override;

    // A new drawing of a store graph's class overview, counted by the store.
    void OpenClassOverview(const std::string& graph);
    // A new drawing of the first statements of a store graph (as many as the
    // size setting allows).
    void OpenFirstPage(const std::string& graph);

private:
    void LoadNewWindow(const QString& url, OpenedHandler opened);
    // The engine a new window's layouts run on: the layout worker, untimed.
    std::unique_ptr<layout::LayoutEngine> WindowLayoutEngine() const;
    void InstallCatalogPanel();
    // The request pane, Execute request, and the SPARQL editor behind New and Edit.
    void InstallRequestPanel();
    // The Find pane below the catalogs, with Ctrl+F.
    void InstallSearchPanel();
    // The details pane on the right, following the selection of the drawing in front.
    void InstallDetailsPanel();
    // A new drawing window: Expand and the details pane follow it.
    void FollowFrame(CGraphFrame& frame);

public:
    // A new drawing of the resource and its neighbours in the store in use;
    // the status bar then tells how many of its statements wait behind the page.
    void OpenAround(const std::string& iri, const std::string& graph);
    CSearchPanel* SearchPanel() const { return m_searchPanel; }
    // Expand in every drawing (double click, the node's menu).
    StoreExpansion& Expansion() { return *m_expansion; }
    CDetailsPanel* DetailsPanel() const { return m_detailsPanel; }

private:
    // After a catalog file was read: the catalog pane shows its entries.
    void RefillCatalogFolders();
    // Statements per page of a resource's neighbourhood (the neighbourLimit setting).
    int NeighbourPageSize() const;

    std::unique_ptr<MessageBoxSink> m_messageBoxes;
    GuiThreadSink m_threadSink;
    std::unique_ptr<UserPrompts> m_ownPrompts;
    UserPrompts* m_prompts;
    std::unique_ptr<store::SettingsStore> m_ownSettings;
    store::SettingsStore* m_settingsStore;
    store::AppSettings m_settings;
    std::unique_ptr<catalog::Catalog> m_catalog;
    std::unique_ptr<document::StoreSession> m_session;
    std::unique_ptr<StoreTaskQueue> m_storeQueue;
    MyRecentFileList m_recentFiles;
    std::unique_ptr<CMainFrame> m_mainFrame;
    CCatalogPanel* m_catalogPanel = nullptr;  // owned by the catalog pane
    CRequestPanel* m_requestPanel = nullptr;  // owned by the request pane
    CSearchPanel* m_searchPanel = nullptr;    // owned by the Find pane
    StoreExpansion* m_expansion = nullptr;    // a child of the application
    CDetailsPanel* m_detailsPanel = nullptr;  // owned by the details pane
    bool m_detailsClosedByUser = false;       // then a selection no longer shows it
    std::unique_ptr<SparqlEntryEditor> m_entryEditor;
    std::unique_ptr<ClassOverviewWindows> m_classOverviews;
    // The progress of the load in course (set and read on its worker; loads
    // run one at a time).
    std::atomic<TaskProgress*> m_loadProgress{nullptr};
    QStringList m_loadingUrls;  // graph URLs loading or waiting to load
    GraphChoices m_graphChoices;
    std::vector<std::string> m_layoutWorkerCommand;
    rdf::MessageSink* m_givenMessages;  // the options' sink, or null for message boxes
};

}  // namespace ui
