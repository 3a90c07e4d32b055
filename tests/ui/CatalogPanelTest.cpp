// The catalog pane: the tree filled from the bundled store and the demo
// catalog, its tool-tips, filter, commands, context menus, double clicks and
// drops, and the failures of a small fake store (lists that fail or are not
// RDF/XML, rule sets that fail, a store that never answers).
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <map>

#include "TarnStoreProcess.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "VirtuosoProcess.h"
#include "catalog/Catalog.h"
#include "document/COrbDoc.h"
#include "document/ClassOverviewLoader.h"
#include "rdf/Namespaces.h"
#include "store/StoreKind.h"
#include "ui/catalog/CatalogPanel.h"
#include "ui/catalog/CatalogTreeCtrl.h"
#include "ui/dialogs/RulesDialog.h"
#include "ui/drawing/GraphFrame.h"
#include "ui/frame/CommandRegistry.h"
#include "ui/frame/CommandTable.h"
#include "ui/frame/MainFrame.h"
#include "ui/request/EditNoTabs.h"
#include "ui/request/EntryEditor.h"
#include "ui/request/RequestTarget.h"
#include "ui/request/SparqlEditorDialog.h"

using namespace ui;
using store_test::HttpReplyChannel;
using store_test::HttpRequest;
using store_test::TestHttpServer;

namespace {

// Prefix shared by the demo store's graph names; the GRAPHS root shows folders built from it, such
// as kGraphs + "org/".
const QString kGraphs = "http://graphs.tarndb.org/";
// Text of the folder that holds the demo library graphs, including the nested "circulation/"
// folder.
const QString kLibrary = "http://graphs.tarndb.org/library/";
// Text of the folder under RULES that holds the demo rule sets "inverse-links" and
// "schema-entailment".
const QString kRules = "http://rules.tarndb.org/library/";

// The item reached from the root with these texts, or null.
QTreeWidgetItem* Find(const CCatalogTreeCtrl& tree, const QStringList& path) {
    // The path starts with a root's text, e.g. {"GRAPHS", kLibrary, "people"}, and each later text
    // picks a child of the item before it.
    return uitest::FindTreeItem(tree, path);
}

// Only direct children, in tree order and from column 0, so a QCOMPARE on the result checks order
// as well as content; visibleOnly drops hidden children, which is how the filter tests see what
// the filter left.
QStringList ChildTexts(const QTreeWidgetItem* item, bool visibleOnly = false) {
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i) {
        if (!visibleOnly || !item->child(i)->isHidden())
            texts << item->child(i)->text(0);
    }
    return texts;
}

// The request pane as the tree sees it: every call written down.
class RecordingTarget : public RequestTarget {
public:
    void AddFromGraph(const std::string& graphName) override {
        calls << "from " + QString::fromStdString(graphName);
    }
    void ShowEntry(catalog::CSparqlStruct* entry) override {
        // A null entry is written as "-", so a call with no entry still shows up in the list.
        calls << "show " + QString::fromStdString(entry ? entry->name : "-");
    }
    void LoadRequest(catalog::CSparqlRequest* entry) override {
        calls << "load " + QString::fromStdString(entry ? entry->name : "-");
    }
    void EntryDeleted(const catalog::CSparqlStruct* entry) override {
        calls << "deleted " + QString::fromStdString(entry->name);
    }
    QStringList calls;
};

// The SPARQL editor: OK after renaming the entry, or Cancel.
class ScriptedEditor : public EntryEditor {
public:
    // Counts every opening, cancelled or not, so a test can tell whether a command reached the
    // editor at all; on Cancel the entry is left untouched.
    bool EditEntry(QWidget*, catalog::CSparqlStruct& entry) override {
        ++opened;
        if (!accept)
            return false;
        // On OK the entry's name and SPARQL text are overwritten, so tests can see the edit
        // through the catalog's own entry object.
        entry.name = name;
        entry.sparql = "CONSTRUCT { ?s ?p ?o } WHERE { ?s ?p ?o }";
        return true;
    }
    bool accept = true;
    std::string name = "edited";
    int opened = 0;
};

// A store list as RDF/XML: one subject per name with the given properties.
std::string ListXml(const std::vector<std::pair<std::string, std::string>>& subjects) {
    // The rdf and gro prefixes are declared on the root, so the raw property strings passed in
    // (from Stamp and Count) can use gro: elements; an empty vector gives a root with no
    // descriptions, which is an empty list.
    std::string xml =
        "<?xml version=\"1.0\"?>\n<rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns:gro=\"" +
        std::string(rdf::kGroNs) + "\">\n";
    for (const auto& [name, properties] : subjects) {
        std::string escaped;
        for (char c : name)
            escaped += c == '&' ? std::string("&amp;") : std::string(1, c);
        xml +=
            "<rdf:Description rdf:about=\"" + escaped + "\">" + properties + "</rdf:Description>\n";
    }
    return xml + "</rdf:RDF>\n";
}

// A fake store at /store answering by the start of its query.
struct FakeStore {
    // One route serves every query; the handler reads replies on each request, so a test may
    // replace a reply after start-up and the next request gets the new one.
    FakeStore() {
        server.Route("/store", [this](const HttpRequest& request, HttpReplyChannel& channel) {
            // The query is the text after the first '?', e.g. "/store?graphs&format=rdf" gives
            // "graphs&format=rdf"; with no '?', find gives npos and npos + 1 wraps to 0, so the
            // whole target is used.
            const std::string query = request.target.substr(request.target.find('?') + 1);
            for (const auto& [start, reply] : replies) {
                // rfind(start, 0) == 0 is a starts-with test; std::map walks its keys in sorted
                // order and the first matching key answers, so "graph=" and "graphs" never
                // collide.
                if (query.rfind(start, 0) == 0) {
                    reply(request, channel);
                    return;
                }
            }
            // Any query without a matching key gets a 404 with the body "unknown".
            TestHttpServer::Fixed(404, "unknown")(request, channel);
        });
    }
    std::string Url() const { return server.Url("/store"); }
    int Asked(const std::string& start) const {
        int asked = 0;
        for (const HttpRequest& request : server.Requests())
            asked += request.target.find("?" + start) != std::string::npos;
        return asked;
    }
    // Keyed by the start of the query string; see the constructor's route for how a key is picked.
    std::map<std::string, TestHttpServer::Handler> replies;
    // Declared after replies, so it is destroyed first; its route reads replies through this.
    TestHttpServer server;
};

// A list property with no triple count, for graphs and rule sets whose size must not be known.
std::string Stamp() {
    return "<gro:timeStamp>2024-05-01T10:00:00Z</gro:timeStamp>";
}

// E.g. Count(3) gives "<gro:tripleCount>3</gro:tripleCount>", which the tree shows as
// "tripleCount: 3" in the tool-tip.
std::string Count(int triples) {
    return "<gro:tripleCount>" + std::to_string(triples) + "</gro:tripleCount>";
}

// Sends a drag and, when it is accepted, its drop to `widget`; whether it was.
bool DragAndDrop(QWidget* widget, const QMimeData* data) {
    // Both events use the point (2, 2) inside the widget and offer a copy.
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    // As in a real drag, the drop is only sent when the enter was accepted; a refused enter counts
    // as not accepted.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    return drop.isAccepted();
}

// Finds dialogs that the panel opens on its own; hidden ones are skipped, so the result turns null
// once a dialog is closed, which QTRY_VERIFY waits for.
template <typename T>
T* VisibleTopLevel() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // qobject_cast only works for QObject types that declare Q_OBJECT, so T must be one of
        // them.
        if (auto* found = qobject_cast<T*>(widget); found && found->isVisible())
            return found;
    }
    return nullptr;
}

}  // namespace

// QtTest runs the private slots in the order they are declared; initTestCase runs once before all
// of them and cleanup after each one.
class CatalogPanelTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void demoStoreAndCatalogFillTheTree();
    void demoToolTipsAndStatus();
    void filterNarrowsGraphsAndRules();
    void loadGraphChecksTheSize();
    void loadGraphWithoutTripleCount();
    void bigGraphOffersItsOverviewOrItsFirstPage();
    void showRulesFromTheStore();
    void ruleSetThatFails();
    void graphListFailureAsksForNoRules();
    void graphListThatIsNotRdfXml();
    void ruleListFailureKeepsTheGraphs();
    void awkwardGraphNames();
    void sparqlEndpointKind();
    void storeUrlThatIsAnEndpointIsOfferedTheSwitch();
    void endpointThatCapsItsAnswerIsTold();
    void cappedEndpointGraphComesWhole();
    void storeThatNeverAnswersCanBeCancelled();
    void f5RefreshesFromThePane();
    void doubleClicksHandItemsToTheRequestPane();
    void dropsOnEachTarget();
    void contextMenuPerItemKind();
    void deleteRemovesTheEntry();
    void newAndEditGoThroughTheEditor();
    void editCancelKeepsTheFormVariablesACheckMerged();

private:
    // An application on the demo store with the demo catalog.
    void StartOnDemo();
    // Valid only while m_test holds a started application; every test sets m_test before calling
    // it.
    CCatalogPanel& Panel() { return *m_test->app->CatalogPanel(); }
    CCatalogTreeCtrl& Tree() { return Panel().Tree(); }

    // One bundled store process is started once and shared by every test that does not build its
    // own fake store.
    std::unique_ptr<testsupport::TarnStoreProcess> m_store;
    // Each test builds its own application on the store it needs; cleanup destroys it.
    std::unique_ptr<uitest::TestApp> m_test;
};

void CatalogPanelTest::initTestCase() {
    // Called before the store and any application exist, so every application in this run reads
    // and writes the temporary settings.
    uitest::UseTemporarySettings();
    m_store = std::make_unique<testsupport::TarnStoreProcess>();
}

void CatalogPanelTest::cleanup() {
    // Destroying the application after each test removes its frames, dialogs and background tasks
    // before the next test starts a new one.
    m_test.reset();
}

void CatalogPanelTest::StartOnDemo() {
    // The application is pointed at the shared store, and the window arguments open the demo
    // catalog file along with it.
    m_test = std::make_unique<uitest::TestApp>(m_store->StoreUrl());
    ui::WindowArguments arguments;
    arguments.name = QString::fromStdString(testsupport::DemoCatalogPath());
    QVERIFY(m_test->Start(arguments));
    m_test->app->MainFrame()->resize(1200, 800);
}

void CatalogPanelTest::demoStoreAndCatalogFillTheTree() {
    // The demo store and catalog are expected to load without a single message.
    StartOnDemo();
    QVERIFY(m_test->messages.entries.empty());
    CCatalogTreeCtrl& tree = Tree();
    QStringList roots;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        roots << tree.topLevelItem(i)->text(0);
    // The five roots always come in this order, whatever the store or catalog holds.
    QCOMPARE(roots, QStringList({"GRAPHS", "SPARQL", "REQUESTS", "STYLES", "RULES"}));

    // Graph folders from the names: the circulation graphs nest in library/.
    QCOMPARE(ChildTexts(Find(tree, {"GRAPHS"})),
             QStringList({kLibrary, kGraphs + "org/", kGraphs + "places/", kGraphs + "samples/"}));
    // Within a folder, graph leaves come before sub-folders: "circulation/" follows the leaves
    // although it sorts before "people" and "vocabulary".
    QCOMPARE(ChildTexts(Find(tree, {"GRAPHS", kLibrary})),
             QStringList({"catalogue", "people", "vocabulary", "circulation/"}));
    QCOMPARE(ChildTexts(Find(tree, {"GRAPHS", kLibrary, "circulation/"})),
             QStringList({"2023", "2024"}));
    // ".../library/circulation/2024" is reached through kLibrary, then "circulation/", then the
    // leaf "2024".
    QTreeWidgetItem* graph = Find(tree, {"GRAPHS", kLibrary, "circulation/", "2024"});
    // NameOf rebuilds the full graph name from the leaf, so the name does not depend on how the
    // tree split it into folders.
    QCOMPARE(tree.NameOf(graph), std::string("http://graphs.tarndb.org/library/circulation/2024"));
    // The folder that holds the leaf starts expanded.
    QVERIFY(graph->parent()->isExpanded());
    QCOMPARE(ChildTexts(Find(tree, {"RULES", kRules})),
             QStringList({"inverse-links", "schema-entailment"}));

    // The catalog's entries, requests by category, and styles.
    QCOMPARE(ChildTexts(Find(tree, {"SPARQL"})), QStringList({"Works and their authors"}));
    QCOMPARE(ChildTexts(Find(tree, {"REQUESTS"})),
             QStringList({"Catalogue", "Organisation", "Circulation"}));
    // Three requests sit in the Catalogue category.
    QCOMPARE(ChildTexts(Find(tree, {"REQUESTS", "Catalogue"})).size(), 3);
    QTreeWidgetItem* request = Find(tree, {"REQUESTS", "Catalogue", "Works by an author"});
    QVERIFY(request);
    QCOMPARE(tree.EntryOf(request)->name, std::string("Works by an author"));
    QCOMPARE(ChildTexts(Find(tree, {"STYLES"})), QStringList({"Library"}));

    // Reading the catalog again refills its folders (no doubles).
    QVERIFY(m_test->app->OpenDocumentFile(QString::fromStdString(testsupport::DemoCatalogPath())));
    QCOMPARE(ChildTexts(Find(tree, {"SPARQL"})), QStringList({"Works and their authors"}));
    QCOMPARE(ChildTexts(Find(tree, {"REQUESTS", "Catalogue"})).size(), 3);
    QVERIFY(tree.EntryOf(Find(tree, {"REQUESTS", "Catalogue", "Works by an author"})));
}

void CatalogPanelTest::demoToolTipsAndStatus() {
    StartOnDemo();
    CCatalogTreeCtrl& tree = Tree();
    const QString graphTip =
        tree.ToolTipFor(Find(tree, {"GRAPHS", kLibrary, "circulation/", "2024"}));
    // The graph tip has three lines: the full name, a lastModified line with any non-empty text,
    // and the triple count, 12000 for this graph.
    QVERIFY2(QRegularExpression("^http://graphs.tarndb.org/library/circulation/2024\n"
                                "lastModified: [^\n]+\ntripleCount: 12000$")
                 .match(graphTip)
                 .hasMatch(),
             qPrintable(graphTip));
    const QString ruleTip = tree.ToolTipFor(Find(tree, {"RULES", kRules, "inverse-links"}));
    // A rule set's tip has no name line: just lastModified and the rule count, 5 here.
    QVERIFY2(QRegularExpression("^lastModified: [^\n]+\nnbRules: 5$").match(ruleTip).hasMatch(),
             qPrintable(ruleTip));
    const QString entryTip = tree.ToolTipFor(Find(tree, {"SPARQL", "Works and their authors"}));
    // An entry's tip is its comment, cut short and ending in "...".
    QVERIFY2(entryTip.startsWith("comment: ") && entryTip.endsWith("..."), qPrintable(entryTip));
    // Roots, folders and styles: no tip.
    QVERIFY(tree.ToolTipFor(Find(tree, {"GRAPHS"})).isEmpty());
    QVERIFY(tree.ToolTipFor(Find(tree, {"GRAPHS", kLibrary})).isEmpty());
    QVERIFY(tree.ToolTipFor(Find(tree, {"STYLES", "Library"})).isEmpty());

    // The status bar's catalog element names the catalog and the lists.
    Panel().UpdateStatus();
    // The demo store lists 8 graphs and 2 rule sets, and the catalog is named by its file name.
    QCOMPARE(m_test->app->MainFrame()->CatalogElement()->text(),
             QString("demo-catalog.xml · 8 graphs · 2 rule sets"));
}

void CatalogPanelTest::filterNarrowsGraphsAndRules() {
    StartOnDemo();
    CCatalogTreeCtrl& tree = Tree();
    // Typing "CIRCUL" in upper case still matches the "circulation" graphs, so the filter ignores
    // case.
    QTest::keyClicks(Panel().FilterBox(), "CIRCUL");
    // Folders with no matching graph are hidden; kLibrary stays because it holds the matching
    // "circulation/" folder.
    QCOMPARE(ChildTexts(Find(tree, {"GRAPHS"}), true), QStringList({kLibrary}));
    QCOMPARE(ChildTexts(Find(tree, {"GRAPHS", kLibrary}), true), QStringList({"circulation/"}));
    QCOMPARE(ChildTexts(Find(tree, {"GRAPHS", kLibrary, "circulation/"}), true),
             QStringList({"2023", "2024"}));
    // Neither rule set matches, so the RULES root shows no visible child.
    QCOMPARE(ChildTexts(Find(tree, {"RULES"}), true), QStringList());
    // The catalog's folders are not filtered.
    QCOMPARE(ChildTexts(Find(tree, {"SPARQL"}), true).size(), 1);
    // A refresh keeps the filter; clearing it shows everything again.
    Panel().RefreshStoreLists();
    // WaitForTasks waits until the lists fetched in the background have been applied to the tree.
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    QCOMPARE(ChildTexts(Find(tree, {"GRAPHS"}), true), QStringList({kLibrary}));
    Panel().FilterBox()->clear();
    // With the filter cleared, all four graph folders and both rule sets show again.
    QCOMPARE(ChildTexts(Find(tree, {"GRAPHS"}), true).size(), 4);
    QCOMPARE(ChildTexts(Find(tree, {"RULES", kRules}), true).size(), 2);
}

void CatalogPanelTest::loadGraphChecksTheSize() {
    // A limit of 100 triples from the settings: people (59) opens at once,
    // catalogue (234) asks first.
    m_test = std::make_unique<uitest::TestApp>(m_store->StoreUrl());
    // The limit is written before Start, so the started application already uses it.
    m_test->settings.WriteInt("Settings", "maxLoadGraphTriples", 100);
    QVERIFY(m_test->Start());
    CCatalogTreeCtrl& tree = Tree();
    CMainFrame* frame = m_test->app->MainFrame();

    tree.setCurrentItem(Find(tree, {"GRAPHS", kLibrary, "catalogue"}));
    // No openAnyway answer is queued, so the size warning is refused and no frame opens;
    // RunCommand still returns true.
    QVERIFY(Panel().RunCommand(catalogcmd::LoadGraph));  // Cancel
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    // The warning gives the graph's count (234) and the limit (100).
    QCOMPARE(m_test->prompts.warnings,
             QStringList({"this graph has 234 triples\nmax allowed for LoadGraph is 100 triples"}));
    QCOMPARE(frame->GraphFrames().size(), 0);

    tree.setCurrentItem(Find(tree, {"GRAPHS", kLibrary, "people"}));
    // people has 59 triples, under the limit of 100, so it opens without a warning and the warning
    // count stays at 1.
    QVERIFY(Panel().RunCommand(catalogcmd::LoadGraph));
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    QCOMPARE(m_test->prompts.warnings.size(), 1);
    QCOMPARE(frame->GraphFrames().size(), 1);

    // Queues one "open anyway" answer, which the next size warning consumes.
    m_test->prompts.openAnyway.push_back(true);
    tree.setCurrentItem(Find(tree, {"GRAPHS", kLibrary, "catalogue"}));
    QVERIFY(Panel().RunCommand(catalogcmd::LoadGraph));
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    QCOMPARE(m_test->prompts.warnings.size(), 2);
    QCOMPARE(frame->GraphFrames().size(), 2);
    // A store graph's document path is the store URL followed by "?graph=" and the graph name.
    QCOMPARE(QString::fromStdString(frame->ActiveGraphFrame()->Document().PathName()),
             QString::fromStdString(m_store->StoreUrl()) +
                 "?graph=http://graphs.tarndb.org/library/catalogue");

    // On a folder Load Graph is enabled but opens nothing.
    tree.setCurrentItem(Find(tree, {"GRAPHS", kLibrary}));
    // On a folder the command runs but opens no frame and reports nothing.
    QVERIFY(Panel().RunCommand(catalogcmd::LoadGraph));
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    QCOMPARE(frame->GraphFrames().size(), 2);
    QVERIFY(m_test->messages.entries.empty());
}

void CatalogPanelTest::bigGraphOffersItsOverviewOrItsFirstPage() {
    m_test = std::make_unique<uitest::TestApp>(m_store->StoreUrl());
    m_test->settings.WriteInt("Settings", "maxLoadGraphTriples", 100);
    QVERIFY(m_test->Start());
    CCatalogTreeCtrl& tree = Tree();
    CMainFrame* frame = m_test->app->MainFrame();
    tree.setCurrentItem(Find(tree, {"GRAPHS", kLibrary, "catalogue"}));

    // The overview: nine classes, four namespaces of untyped resources and
    // the blank nodes, each box with its count.
    m_test->prompts.bigGraph = {ui::BigGraphChoice::Overview, ui::BigGraphChoice::FirstPage};
    QVERIFY(Panel().RunCommand(catalogcmd::LoadGraph));
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    QCOMPARE(frame->GraphFrames().size(), 1);
    const document::COrbDoc& overview = frame->ActiveGraphFrame()->Document();
    QVERIFY(document::IsClassOverviewUrl(overview.PathName()));
    // 14 boxes: 9 classes, plus 4 namespaces of untyped resources, plus 1 box of blank nodes.
    QCOMPARE(overview.m_graph.size(), size_t(14));
    const auto book = std::find_if(
        overview.m_graph.begin(), overview.m_graph.end(), [](const layout::CGraphNode& node) {
            return node.Term().Uri() == "http://demo.tarndb.org/ns/library#Book";
        });
    QVERIFY(book != overview.m_graph.end());
    // A box's first detail line is its count; 9 resources are of class Book.
    QCOMPARE(QString::fromStdString(book->Details().at(0)), QStringLiteral("9 resources"));

    // The first page: as many statements as the setting allows.
    QVERIFY(Panel().RunCommand(catalogcmd::LoadGraph));
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    QCOMPARE(frame->GraphFrames().size(), 2);
    // The first page holds exactly the 100 triples that maxLoadGraphTriples allows.
    QCOMPARE(frame->ActiveGraphFrame()->Document().LoadedTripleCount(), size_t(100));

    // The catalog's command opens the overview without a question.
    tree.setCurrentItem(Find(tree, {"GRAPHS", kLibrary, "people"}));
    // Class Overview skips the size question: the warning count stays at the 2 raised by the two
    // catalogue loads.
    QVERIFY(Panel().RunCommand(catalogcmd::ClassOverview));
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    QCOMPARE(frame->GraphFrames().size(), 3);
    QCOMPARE(m_test->prompts.warnings.size(), 2);
    QVERIFY(m_test->messages.entries.empty());
}

void CatalogPanelTest::loadGraphWithoutTripleCount() {
    FakeStore fake;
    // One graph with a triple count and one with only a time stamp.
    fake.replies["graphs"] = TestHttpServer::Fixed(
        200, ListXml({{"http://g/a/counted", Count(10000)}, {"http://g/a/uncounted", Stamp()}}));
    fake.replies["rules"] = TestHttpServer::Fixed(200, ListXml({}));
    // A "graph=" reply is in place, so a request would have been answered; the zero count below
    // shows none was sent.
    fake.replies["graph="] = TestHttpServer::Fixed(200, ListXml({{"http://x/a", Count(1)}}));
    m_test = std::make_unique<uitest::TestApp>(fake.Url());
    QVERIFY(m_test->Start());
    CCatalogTreeCtrl& tree = Tree();
    tree.setCurrentItem(Find(tree, {"GRAPHS", "http://g/a/", "uncounted"}));
    QVERIFY(Panel().RunCommand(catalogcmd::LoadGraph));
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    // With no triple count the load stops with this message, before the graph is fetched.
    QCOMPARE(m_test->messages.Texts(), std::vector<std::string>{"tripleCount not found"});
    QCOMPARE(fake.Asked("graph="), 0);
    // Exactly the limit passes without a question.
    tree.setCurrentItem(Find(tree, {"GRAPHS", "http://g/a/", "counted"}));
    // No limit is written to the settings here; 10000 triples passes with no question, as the
    // "exactly the limit" comment expects.
    QVERIFY(Panel().RunCommand(catalogcmd::LoadGraph));
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    QVERIFY(m_test->prompts.warnings.isEmpty());
    QCOMPARE(fake.Asked("graph="), 1);
}

void CatalogPanelTest::showRulesFromTheStore() {
    StartOnDemo();
    CCatalogTreeCtrl& tree = Tree();
    QTreeWidgetItem* rules = Find(tree, {"RULES", kRules, "inverse-links"});
    tree.setCurrentItem(rules);
    QVERIFY(Panel().RunCommand(catalogcmd::ShowRules));
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    auto* dialog = VisibleTopLevel<CShowRulesDialog>();
    QVERIFY(dialog);
    // The dialog title is "Rules: " followed by the full rule set name.
    QCOMPARE(dialog->windowTitle(), "Rules: " + kRules + "inverse-links");
    QVERIFY(dialog->TextControl()->isReadOnly());
    // The rule text is expected to contain "->".
    QVERIFY2(dialog->TextControl()->toPlainText().contains("->"),
             qPrintable(dialog->TextControl()->toPlainText()));
    QVERIFY(dialog->isModal());
    dialog->close();
    // close() hides the dialog, and QTRY_VERIFY polls until no visible one is left.
    QTRY_VERIFY(!VisibleTopLevel<CShowRulesDialog>());
    // A double click shows them too.
    Panel().DoubleClick(rules);
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    QVERIFY(VisibleTopLevel<CShowRulesDialog>());
    VisibleTopLevel<CShowRulesDialog>()->close();
    QVERIFY(m_test->messages.entries.empty());
}

void CatalogPanelTest::ruleSetThatFails() {
    FakeStore fake;
    fake.replies["graphs"] = TestHttpServer::Fixed(200, ListXml({}));
    fake.replies["rules"] = TestHttpServer::Fixed(200, ListXml({{"http://r/a/gone", Stamp()}}));
    // The list names a rule set, but fetching its rules answers with 404.
    fake.replies["rule="] = TestHttpServer::Fixed(404, "no such rule set");
    m_test = std::make_unique<uitest::TestApp>(fake.Url());
    QVERIFY(m_test->Start());
    Tree().setCurrentItem(Find(Tree(), {"RULES", "http://r/a/", "gone"}));
    QVERIFY(Panel().RunCommand(catalogcmd::ShowRules));
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    // The failure message names the URL used: the store URL, "?rule=", then the rule set name.
    QCOMPARE(m_test->messages.Texts(),
             std::vector<std::string>{"could not get rules at:\n" + fake.Url() +
                                      "?rule=http://r/a/gone"});
    // A failed fetch opens no dialog.
    QVERIFY(!VisibleTopLevel<CShowRulesDialog>());
}

// The bundled store's SPARQL endpoint as a store of the endpoint kind: the
// graphs listed with their counts, no rule sets, a graph opened by CONSTRUCT.
void CatalogPanelTest::sparqlEndpointKind() {
    // The bundled store's SPARQL endpoint is its store URL with "/sparql" appended.
    const std::string endpoint = m_store->StoreUrl() + "/sparql";
    m_test = std::make_unique<uitest::TestApp>(endpoint);
    // The store kind is written before Start, so the first lists are fetched in the endpoint way.
    m_test->settings.Write("Settings", "storeKind", "sparql");
    QVERIFY(m_test->Start());
    CCatalogTreeCtrl& tree = Tree();
    QCOMPARE(ChildTexts(Find(tree, {"GRAPHS", kLibrary})),
             QStringList({"catalogue", "people", "vocabulary", "circulation/"}));
    // The people graph's count, 59, still reaches the tool-tip through the endpoint.
    QVERIFY(tree.ToolTipFor(Find(tree, {"GRAPHS", kLibrary, "people"})).contains("59"));
    QCOMPARE(Find(tree, {"RULES"})->childCount(), 0);
    // With no rule sets, the RULES root's tip gives the reason instead of staying empty.
    QCOMPARE(tree.ToolTipFor(Find(tree, {"RULES"})),
             QStringLiteral("a SPARQL 1.1 endpoint has no rule sets"));

    tree.setCurrentItem(Find(tree, {"GRAPHS", kLibrary, "people"}));
    QVERIFY(Panel().RunCommand(catalogcmd::LoadGraph));
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    CMainFrame* frame = m_test->app->MainFrame();
    QCOMPARE(frame->GraphFrames().size(), 1);
    const std::string path = frame->ActiveGraphFrame()->Document().PathName();
    // The document path is the endpoint URL with a CONSTRUCT query, instead of "?graph=".
    QVERIFY2(path.rfind(endpoint + "?query=CONSTRUCT", 0) == 0, path.c_str());
    QCOMPARE(frame->ActiveGraphFrame()->Document().LoadedTripleCount(), size_t(59));
    QVERIFY(m_test->messages.entries.empty());
}

void CatalogPanelTest::storeUrlThatIsAnEndpointIsOfferedTheSwitch() {
    m_test = std::make_unique<uitest::TestApp>(m_store->StoreUrl());
    QVERIFY(m_test->Start());
    // Connect to the endpoint as if it were a TarnDB store: its graph list
    // fails with 400, it answers ASK, the user takes the offer.
    m_test->messages.entries.clear();
    // The queued answers feed the URL prompt and then the yes/no question, in that order.
    m_test->prompts.storeUrls.push_back(QString::fromStdString(m_store->StoreUrl() + "/sparql"));
    m_test->prompts.yesNo.push_back(true);
    QVERIFY(m_test->app->MainFrame()->Commands().Run(cmd::Connect));
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    QCOMPARE(m_test->prompts.questions.size(), 1);
    QVERIFY(m_test->prompts.questions[0].contains("Use it as a SPARQL 1.1 endpoint?"));
    // Accepting the offer switches the session's kind and stores "sparql" in the settings for
    // later starts.
    QVERIFY(m_test->app->Session().Kind() == store::StoreKind::SparqlEndpoint);
    QCOMPARE(m_test->settings.Read("Settings", "storeKind").value_or(""), std::string("sparql"));
    // The switched session lists the four library children, just like the endpoint test.
    QCOMPARE(ChildTexts(Find(Tree(), {"GRAPHS", kLibrary})).size(), 4);
    // The failed list was told before the question.
    QCOMPARE(m_test->messages.entries.size(), size_t(1));
}

void CatalogPanelTest::endpointThatCapsItsAnswerIsTold() {
    FakeStore fake;
    // The list is served as Turtle with one graph counted at 12 triples.
    const std::string list = "@prefix gro: <" + std::string(rdf::kGroNs) +
                             "> .\n<http://g/big> a gro:Graph ; gro:tripleCount 12 .\n"
                             "<urn:x-orb:graph-list-end> a <urn:x-orb:graph-list-end> .\n";
    // "query=PREFIX" answers the graph list query; "query=CONSTRUCT" answers the graph load with
    // one triple.
    fake.replies["query=PREFIX"] =
        TestHttpServer::Fixed(200, list, "Content-Type: text/turtle\r\n");
    fake.replies["query=CONSTRUCT"] =
        TestHttpServer::Fixed(200, "<http://x/s> <http://x/p> <http://x/o> .\n",
                              "Content-Type: application/n-triples\r\n");
    m_test = std::make_unique<uitest::TestApp>(fake.Url());
    m_test->settings.Write("Settings", "storeKind", "sparql");
    QVERIFY(m_test->Start());
    Tree().setCurrentItem(Find(Tree(), {"GRAPHS", "http://g/", "big"}));
    QVERIFY(Panel().RunCommand(catalogcmd::LoadGraph));
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    QCOMPARE(m_test->app->MainFrame()->GraphFrames().size(), 1);
    QCOMPARE(m_test->messages.entries.size(), size_t(1));
    QVERIFY(m_test->messages.entries[0].warning);
    // The loaded count (1) is compared with the listed count (12); a shortfall opens the graph
    // anyway and adds one warning message.
    QCOMPARE(m_test->messages.entries[0].text,
             std::string("the endpoint returned 1 of 12 triples; it may cap results"));
}

// Virtuoso with ResultSetMaxRows 1000 answers the 10 000-triple graph with a
// tenth of it: Load Graph fetches the rest in parts and opens it whole,
// without a warning.
void CatalogPanelTest::cappedEndpointGraphComesWhole() {
    // The test is skipped when the Virtuoso binary is missing.
    if (!testsupport::VirtuosoProcess::Installed())
        QSKIP("virtuoso-opensource-7-bin is not installed (scripts/setup installs it)");
    testsupport::VirtuosoOptions options;
    // The endpoint caps each answer at 1000 rows, a tenth of the graph's 10000 triples.
    options.resultSetMaxRows = 1000;
    options.files = {"library/circulation/2023.ttl"};
    testsupport::VirtuosoProcess virtuoso(options);
    m_test = std::make_unique<uitest::TestApp>(virtuoso.SparqlUrl());
    m_test->settings.Write("Settings", "storeKind", "sparql");
    QVERIFY(m_test->Start());
    // The graph list must be in place before the graph is loaded by name.
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    // Loads by full name without selecting a tree item.
    Panel().LoadStoreGraph("http://graphs.tarndb.org/library/circulation/2023");
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    QCOMPARE(m_test->app->MainFrame()->GraphFrames().size(), 1);
    CGraphFrame* frame = m_test->app->MainFrame()->GraphFrames().front();
    // All 10000 triples arrive, and no message, not even the cap warning, is raised.
    QCOMPARE(frame->Document().LoadedTripleCount(), size_t(10000));
    QCOMPARE(m_test->messages.Texts(), std::vector<std::string>{});
}

void CatalogPanelTest::graphListFailureAsksForNoRules() {
    FakeStore fake;
    // The graph list fails with status 500 and this body.
    fake.replies["graphs"] = TestHttpServer::Fixed(500, "the store is resting");
    fake.replies["rules"] = TestHttpServer::Fixed(200, ListXml({{"http://r/a/x", Stamp()}}));
    m_test = std::make_unique<uitest::TestApp>(fake.Url());
    QVERIFY(m_test->Start());
    // The message gives the list URL ("?graphs&format=rdf"), then "(status N)" and the reply body
    // on a second line.
    QCOMPARE(m_test->messages.Texts(),
             std::vector<std::string>{"Failure in retrieving graphs from RDF store '" + fake.Url() +
                                      "?graphs&format=rdf'\n(status 500) the store is resting"});
    // After the graph list fails, the rule list is never asked for.
    QCOMPARE(fake.Asked("rules"), 0);
    QCOMPARE(Find(Tree(), {"GRAPHS"})->childCount(), 0);
    QCOMPARE(Find(Tree(), {"RULES"})->childCount(), 0);
}

void CatalogPanelTest::graphListThatIsNotRdfXml() {
    FakeStore fake;
    // Status 200, but the body is HTML instead of RDF/XML.
    fake.replies["graphs"] =
        TestHttpServer::Fixed(200, "<html><body>Welcome to the portal</body></html>");
    m_test = std::make_unique<uitest::TestApp>(fake.Url());
    QVERIFY(m_test->Start());
    // The parser's message, then the failure of the list with the same reason.
    QCOMPARE(m_test->messages.entries.size(), size_t(2));
    // The first message is the parser's; the second is the list failure, with the parser's text
    // appended after the URL line.
    const std::string& parse = m_test->messages.entries[0].text;
    const std::string& text = m_test->messages.entries[1].text;
    QVERIFY2(text == "Failure in retrieving graphs from RDF store '" + fake.Url() +
                         "?graphs&format=rdf'\n" + parse,
             text.c_str());
    // No "rules" reply is set, and none is needed: after this failure the rule list is never
    // requested.
    QCOMPARE(fake.Asked("rules"), 0);
    QCOMPARE(Find(Tree(), {"GRAPHS"})->childCount(), 0);
}

void CatalogPanelTest::ruleListFailureKeepsTheGraphs() {
    FakeStore fake;
    fake.replies["graphs"] = TestHttpServer::Fixed(200, ListXml({{"http://g/a/x", Count(3)}}));
    fake.replies["rules"] = TestHttpServer::Fixed(200, ListXml({{"http://r/a/x", Stamp()}}));
    m_test = std::make_unique<uitest::TestApp>(fake.Url());
    QVERIFY(m_test->Start());
    // At start-up the rule list holds its one rule set.
    QCOMPARE(Find(Tree(), {"RULES"})->childCount(), 1);
    // Only the rule list fails from now on; the graph reply is unchanged.
    fake.replies["rules"] = TestHttpServer::Fixed(403, "rules are private");
    Panel().RefreshStoreLists();
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    QCOMPARE(m_test->messages.Texts(),
             std::vector<std::string>{"Failure in retrieving rules from RDF store '" + fake.Url() +
                                      "?rules&format=rdf'\n(status 403) rules are private"});
    // A failed rule list leaves the graph list as it was.
    QCOMPARE(ChildTexts(Find(Tree(), {"GRAPHS", "http://g/a/"})), QStringList({"x"}));
    QCOMPARE(Find(Tree(), {"RULES"})->childCount(), 0);
    // Both the RULES items and the tree's stored rule list are emptied.
    QCOMPARE(Tree().RuleList().items.size(), size_t(0));
}

void CatalogPanelTest::awkwardGraphNames() {
    FakeStore fake;
    // A UTF-8 name; its folder is compared below with text built by QString::fromUtf8.
    const std::string accented = "http://g/caf\xc3\xa9/\xc3\xbc ber";
    fake.replies["graphs"] =
        TestHttpServer::Fixed(200, ListXml({{"http://g/with space/a b", Count(1)},
                                            {"http://g/q&a/x#frag", Count(2)},
                                            {accented, Count(3)},
                                            {"urn:no-slash", Count(4)},
                                            {"http://hostonly", Count(5)}}));
    fake.replies["rules"] = TestHttpServer::Fixed(200, ListXml({}));
    fake.replies["graph="] = TestHttpServer::Fixed(200, ListXml({{"http://x/a", Count(1)}}));
    m_test = std::make_unique<uitest::TestApp>(fake.Url());
    QVERIFY(m_test->Start());
    QVERIFY(m_test->messages.entries.empty());
    CCatalogTreeCtrl& tree = Tree();
    QCOMPARE(ChildTexts(Find(tree, {"GRAPHS"})),
             QStringList(
                 {QString::fromUtf8("http://g/café/"), "http://g/q&a/", "http://g/with space/"}));
    QTreeWidgetItem* amp = Find(tree, {"GRAPHS", "http://g/q&a/", "x#frag"});
    QVERIFY(amp);
    // The tip shows the '&' as it is, with no lastModified line since the list gave only a count.
    QCOMPARE(tree.ToolTipFor(amp), QString("http://g/q&a/x#frag\ntripleCount: 2"));
    QVERIFY(
        Find(tree, {"GRAPHS", QString::fromUtf8("http://g/café/"), QString::fromUtf8("ü ber")}));
    // Opening one sends its name escaped.
    tree.setCurrentItem(amp);
    QVERIFY(Panel().RunCommand(catalogcmd::LoadGraph));
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    // In the request, '&' becomes %26 and '#' becomes %23, so the name reaches the store whole.
    QCOMPARE(fake.Asked("graph=http://g/q%26a/x%23frag"), 1);
}

void CatalogPanelTest::storeThatNeverAnswersCanBeCancelled() {
    FakeStore fake;
    fake.replies["graphs"] = [](const HttpRequest&, HttpReplyChannel& channel) {
        // The handler never replies and returns only when the client drops the connection.
        channel.WaitForClientClose();
    };
    // While the store is silent the window keeps working: the timer below
    // ticks, finds the progress dialog and presses its Cancel.
    int ticks = 0;
    bool cancelled = false;
    QTimer presser;
    // The timer runs inside the event loop that keeps turning while Start waits for the store.
    connect(&presser, &QTimer::timeout, this, [&] {
        ++ticks;
        auto* dialog = VisibleTopLevel<QProgressDialog>();
        // It waits for 10 ticks, about 500 ms at 50 ms each, so the dialog has been up for a while
        // before Cancel is pressed.
        if (!dialog || ticks < 10)
            return;
        // The first QPushButton found in the progress dialog is pressed as its Cancel.
        dialog->findChild<QPushButton*>()->click();
        cancelled = true;
        presser.stop();
    });
    // Started before the application, so it is already ticking while Start blocks.
    presser.start(50);
    m_test = std::make_unique<uitest::TestApp>(fake.Url());
    QElapsedTimer clock;
    clock.start();
    QVERIFY(m_test->Start());
    QVERIFY(cancelled);
    QVERIFY(ticks >= 10);
    // Well under 20 seconds means the cancel ended the pending request.
    QVERIFY2(clock.elapsed() < 20000, "Cancel ends the request");
    // A cancel is not a failure to report; the lists stay as they were.
    QVERIFY(m_test->messages.entries.empty());
    QCOMPARE(Find(Tree(), {"GRAPHS"})->childCount(), 0);
    // After the cancel, Refresh stays enabled so the lists can be fetched again.
    QVERIFY(Panel().Action(catalogcmd::Refresh)->isEnabled());
}

void CatalogPanelTest::f5RefreshesFromThePane() {
    FakeStore fake;
    fake.replies["graphs"] = TestHttpServer::Fixed(200, ListXml({{"http://g/a/x", Count(3)}}));
    fake.replies["rules"] = TestHttpServer::Fixed(200, ListXml({}));
    m_test = std::make_unique<uitest::TestApp>(fake.Url());
    QVERIFY(m_test->Start());
    CMainFrame* frame = m_test->app->MainFrame();
    // The window must be shown and active, or the key clicks below would not reach the focused
    // widget.
    frame->show();
    QVERIFY(QTest::qWaitForWindowActive(frame));
    // Start-up fetched the graph list once.
    QCOMPARE(fake.Asked("graphs"), 1);
    Tree().setFocus();
    // F5 in the tree refreshes both lists: graphs and rules go from 1 request to 2.
    QTest::keyClick(&Tree(), Qt::Key_F5);
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    QCOMPARE(fake.Asked("graphs"), 2);
    QCOMPARE(fake.Asked("rules"), 2);
    // In the graph area F5 stays the (idle) layout key.
    frame->MdiArea()->setFocus();
    // F5 in the MDI area sends no request; the graph count stays at 2.
    QTest::keyClick(frame->MdiArea(), Qt::Key_F5);
    QCOMPARE(fake.Asked("graphs"), 2);
    // The toolbar's button does the same.
    Panel().Action(catalogcmd::Refresh)->trigger();
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    QCOMPARE(fake.Asked("graphs"), 3);
    QVERIFY(m_test->messages.entries.empty());
}

void CatalogPanelTest::doubleClicksHandItemsToTheRequestPane() {
    StartOnDemo();
    RecordingTarget target;
    // The panel hands double-clicked items to this target.
    Panel().SetRequestTarget(&target);
    CCatalogTreeCtrl& tree = Tree();
    Panel().DoubleClick(Find(tree, {"GRAPHS", kLibrary, "people"}));
    Panel().DoubleClick(Find(tree, {"SPARQL", "Works and their authors"}));
    Panel().DoubleClick(Find(tree, {"REQUESTS", "Organisation", "Branches and staff"}));
    // Folder and style double clicks record nothing; only the first three calls appear below.
    Panel().DoubleClick(Find(tree, {"GRAPHS", kLibrary}));   // a folder: only opens or closes
    Panel().DoubleClick(Find(tree, {"STYLES", "Library"}));  // no graph window: nothing
    QCOMPARE(target.calls,
             QStringList({"from " + kLibrary + "people", "show Works and their authors",
                          "load Branches and staff"}));
    // The graph's double click says what it did and how to open the graph.
    const QString said = m_test->app->MainFrame()->statusBar()->currentMessage();
    // The status message names the graph, mentions FROM, and points to Load Graph with its Ctrl+L
    // shortcut.
    QVERIFY2(said.contains(kLibrary + "people") && said.contains("FROM") &&
                 said.contains("Load Graph (Ctrl+L)"),
             qPrintable(said));
    // The button is looked up by its object name and shows its text beside its icon.
    const auto* loadButton = Panel().findChild<QToolButton*>("loadGraphButton");
    QVERIFY(loadButton);
    QCOMPARE(loadButton->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QVERIFY(loadButton->text().contains("Load Graph"));
    // Enter does the same.
    tree.setCurrentItem(Find(tree, {"GRAPHS", kLibrary, "vocabulary"}));
    // Return on the current item acts like a double click.
    QTest::keyClick(&tree, Qt::Key_Return);
    QCOMPARE(target.calls.last(), "from " + kLibrary + "vocabulary");
    QVERIFY(m_test->messages.entries.empty());
}

void CatalogPanelTest::dropsOnEachTarget() {
    StartOnDemo();
    RecordingTarget target;
    CCatalogPanel& panel = Panel();
    panel.SetRequestTarget(&target);
    // Stand-ins for the request pane's graph list, name and text boxes.
    QWidget pane;
    // These widgets are parented to pane, so they are deleted with it at the end of the test.
    auto* fromList = new QListWidget(&pane);
    auto* name = new QLineEdit(&pane);
    auto* text = new QPlainTextEdit(&pane);
    // Each registration tells the panel what kind of drop a widget takes.
    panel.RegisterDropTarget(fromList, DropTarget::FromList);
    panel.RegisterDropTarget(name, DropTarget::RequestName);
    panel.RegisterDropTarget(text, DropTarget::RequestText);
    CMainFrame* frame = m_test->app->MainFrame();
    CCatalogTreeCtrl& tree = Tree();

    struct Case {
        QStringList item;
        QWidget* widget;
        bool accepted;
    };
    // Accepted pairs: graphs and rule sets only on the graph list, SPARQL entries on the name and
    // text boxes, requests on the main frame and the text box. Every other pair is refused.
    const std::vector<Case> cases = {
        {{"GRAPHS", kLibrary, "people"}, fromList, true},
        {{"RULES", kRules, "inverse-links"}, fromList, true},
        {{"GRAPHS", kLibrary, "people"}, name, false},
        {{"GRAPHS", kLibrary, "people"}, frame, false},
        {{"SPARQL", "Works and their authors"}, name, true},
        {{"SPARQL", "Works and their authors"}, text, true},
        {{"SPARQL", "Works and their authors"}, fromList, false},
        {{"SPARQL", "Works and their authors"}, frame, false},
        {{"REQUESTS", "Organisation", "Branches and staff"}, frame, true},
        {{"REQUESTS", "Organisation", "Branches and staff"}, text, true},
    };
    for (const Case& c : cases) {
        // BeginDrag gives a new QMimeData that the test owns and frees through unique_ptr; EndDrag
        // closes each drag before the next begins.
        std::unique_ptr<QMimeData> data(panel.BeginDrag(Find(tree, c.item)));
        QVERIFY(data);
        QCOMPARE(DragAndDrop(c.widget, data.get()), c.accepted);
        panel.EndDrag();
    }
    // Each of the six accepted drops makes exactly one call and each refused one makes none, so
    // the list follows the accepted cases in order.
    QCOMPARE(target.calls,
             QStringList({"from " + kLibrary + "people", "from " + kRules + "inverse-links",
                          "show Works and their authors", "show Works and their authors",
                          "load Branches and staff", "load Branches and staff"}));
    // Folders, roots and styles do not drag; other drags reach the widget as usual.
    QVERIFY(!panel.BeginDrag(Find(tree, {"GRAPHS", kLibrary})));
    QVERIFY(!panel.BeginDrag(Find(tree, {"STYLES", "Library"})));
    QMimeData plain;
    plain.setText("typed elsewhere");
    // A text drag not started by the panel still reaches the registered line edit and is accepted.
    QVERIFY(DragAndDrop(name, &plain));
}

void CatalogPanelTest::contextMenuPerItemKind() {
    StartOnDemo();
    CCatalogTreeCtrl& tree = Tree();
    // Reads a menu as text: "-" for a separator and " (off)" after a disabled action; a null menu
    // gives an empty list.
    const auto menuOf = [&](const QStringList& path) {
        QStringList entries;
        QMenu* menu = Panel().ShowContextMenu(Find(tree, path), QPoint(10, 10));
        if (!menu)
            return entries;
        for (QAction* action : menu->actions()) {
            entries << (action->isSeparator()
                            ? QString("-")
                            : action->text() + (action->isEnabled() ? "" : " (off)"));
        }
        menu->close();
        return entries;
    };
    // Roots, folders, categories and styles get no menu.
    QCOMPARE(menuOf({"GRAPHS"}), QStringList());
    QCOMPARE(menuOf({"GRAPHS", kLibrary}), QStringList());
    QCOMPARE(menuOf({"REQUESTS", "Catalogue"}), QStringList());
    QCOMPARE(menuOf({"STYLES", "Library"}), QStringList());
    QCOMPARE(menuOf({"GRAPHS", kLibrary, "people"}), QStringList({"Load Graph", "Class Overview"}));
    QCOMPARE(menuOf({"RULES", kRules, "inverse-links"}), QStringList({"Show Rules"}));
    // Without a SPARQL editor New and Edit are off (the window installs one).
    Panel().SetEntryEditor(nullptr);
    QCOMPARE(menuOf({"SPARQL"}), QStringList({"New Sparql (Full) (off)"}));
    QCOMPARE(menuOf({"SPARQL", "Works and their authors"}), QStringList({"Edit (off)", "Delete"}));
    ScriptedEditor editor;
    Panel().SetEntryEditor(&editor);
    QCOMPARE(menuOf({"SPARQL"}), QStringList({"New Sparql (Full)"}));
    // A catalog request's menu adds a separator and a disabled "Display request".
    QCOMPARE(menuOf({"REQUESTS", "Catalogue", "Works by an author"}),
             QStringList({"Edit", "Delete", "-", "Display request (off)"}));
    // The menu selects the item it was asked for.
    QCOMPARE(tree.SelectedItem(), Find(tree, {"REQUESTS", "Catalogue", "Works by an author"}));
}

void CatalogPanelTest::deleteRemovesTheEntry() {
    StartOnDemo();
    RecordingTarget target;
    Panel().SetRequestTarget(&target);
    catalog::Catalog& catalog = m_test->app->Catalog();
    // The catalog's request count, taken before the delete.
    const size_t entries = catalog.g_catalogRequests.size();
    QVERIFY(!catalog.IsCatalogModified());
    CCatalogTreeCtrl& tree = Tree();
    tree.setCurrentItem(Find(tree, {"REQUESTS", "Organisation", "Branches and staff"}));
    QVERIFY(Panel().RunCommand(catalogcmd::Delete));
    // The entry leaves the catalog, the catalog is marked modified, and the request target is
    // told.
    QCOMPARE(catalog.g_catalogRequests.size(), entries - 1);
    QVERIFY(catalog.IsCatalogModified());
    QCOMPARE(target.calls, QStringList({"deleted Branches and staff"}));
    // Its category had no other request: the folder went too.
    QCOMPARE(ChildTexts(Find(tree, {"REQUESTS"})), QStringList({"Catalogue", "Circulation"}));
    // Delete is off for graphs.
    tree.setCurrentItem(Find(tree, {"GRAPHS", kLibrary, "people"}));
    // On a graph the command is refused: RunCommand returns false and nothing is removed.
    QVERIFY(!Panel().RunCommand(catalogcmd::Delete));
    QCOMPARE(catalog.g_catalogRequests.size(), entries - 1);
}

void CatalogPanelTest::newAndEditGoThroughTheEditor() {
    StartOnDemo();
    ScriptedEditor editor;
    Panel().SetEntryEditor(&editor);
    catalog::Catalog& catalog = m_test->app->Catalog();
    CCatalogTreeCtrl& tree = Tree();

    // On Cancel no entry is added and the catalog is not marked modified.
    editor.accept = false;
    QVERIFY(Panel().RunCommand(catalogcmd::NewSparql));
    QCOMPARE(ChildTexts(Find(tree, {"SPARQL"})).size(), 1);
    QVERIFY(!catalog.IsCatalogModified());

    editor.accept = true;
    editor.name = "my request";
    QVERIFY(Panel().RunCommand(catalogcmd::NewSparql));
    // An accepted new entry goes to the end of the SPARQL folder and to the back of
    // g_catalogRequests.
    QCOMPARE(ChildTexts(Find(tree, {"SPARQL"})),
             QStringList({"Works and their authors", "my request"}));
    QCOMPARE(catalog.g_catalogRequests.back()->name, std::string("my request"));
    QVERIFY(catalog.IsCatalogModified());

    // Edit hands the editor the entry; the item keeps its text.
    QTreeWidgetItem* item = Find(tree, {"SPARQL", "Works and their authors"});
    catalog::CSparqlStruct* entry = tree.EntryOf(item);
    tree.setCurrentItem(item);
    editor.name = "renamed";
    // Edit hands the editor the entry itself, so the rename lands on the same object.
    QVERIFY(Panel().RunCommand(catalogcmd::Edit));
    QCOMPARE(entry->name, std::string("renamed"));
    // The item's text is not refreshed after the rename.
    QCOMPARE(item->text(0), QString("Works and their authors"));
    // A catalog request is not edited here.
    const int opened = editor.opened;
    tree.setCurrentItem(Find(tree, {"REQUESTS", "Catalogue", "Works by an author"}));
    // On a catalog request Edit returns true but never opens the editor, so the count stays the
    // same.
    QVERIFY(Panel().RunCommand(catalogcmd::Edit));
    QCOMPARE(editor.opened, opened);
}

void CatalogPanelTest::editCancelKeepsTheFormVariablesACheckMerged() {
    // The window's own SPARQL editor, not a scripted one.
    StartOnDemo();
    CCatalogTreeCtrl& tree = Tree();
    QTreeWidgetItem* item = Find(tree, {"SPARQL", "Works and their authors"});
    catalog::CSparqlStruct* entry = tree.EntryOf(item);
    const std::string text = entry->sparql;
    // Before the edit, the entry has no "author" form variable.
    QCOMPARE(entry->formVars.count("author"), size_t(0));
    tree.setCurrentItem(item);
    bool checked = false;
    // The zero-delay timer fires once the editor's modal event loop is running, so the callback
    // finds the dialog as the active modal widget.
    QTimer::singleShot(0, [&checked] {
        auto* editor = qobject_cast<CSPARQLeditorDialog*>(QApplication::activeModalWidget());
        QVERIFY(editor);
        editor->TextBox()->setPlainText(
            QStringLiteral("CONSTRUCT {$author ?p ?o} WHERE {$author ?p ?o}"));
        // Check reads $author from the typed text; the dialog is then cancelled.
        checked = editor->Check();
        editor->reject();
    });
    QVERIFY(Panel().RunCommand(catalogcmd::Edit));
    QVERIFY(checked);
    // The cancel leaves the entry's SPARQL text unchanged, but the checked variable stays merged
    // into formVars.
    QCOMPARE(entry->sparql, text);
    QCOMPARE(entry->formVars.count("author"), size_t(1));
}

// QTEST_MAIN creates the QApplication and runs the slots; the moc include is needed because this
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(CatalogPanelTest)
#include "CatalogPanelTest.moc"
