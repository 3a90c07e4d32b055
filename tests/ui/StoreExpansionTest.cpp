// Expand in the window, end to end on the bundled store's demo data: a double
// click brings a neighbour's statements with every earlier node kept where it
// was, collapse and undo give the drawing back, a resource with more
// statements than a page shows a "N more" node that brings the next page, and
// a store that stops in the middle of an answer leaves the drawing as it was.
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>
#include <QUndoStack>
#include <QUrl>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <map>
#include <memory>

#include "TarnStoreProcess.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "document/DrawingEdits.h"
#include "document/WaitingNodes.h"
#include "ui/details/DetailsPanel.h"
#include "ui/drawing/CGraphCtrl.h"
#include "ui/drawing/DrawingController.h"
#include "ui/drawing/GraphFrame.h"
#include "ui/frame/CommandRegistry.h"
#include "ui/frame/CommandTable.h"
#include "ui/frame/MainFrame.h"
#include "ui/search/SearchPanel.h"

using namespace ui;

namespace {

// A prefix; the tests append an id such as P002 to name a person in the demo data.
const std::string kPerson = "http://demo.tarndb.org/id/person/";
const std::string kLeeds = "http://demo.tarndb.org/id/place/leeds";

// Where each node of the drawing stands, by its URI (resources only).
std::map<std::string, std::pair<float, float>> Places(const CGraphFrame& frame) {
    // Literal and "more" nodes are skipped, so only resource nodes are keyed by their URI. Later
    // lookups use at(), which throws if a resource that was there before has gone.
    std::map<std::string, std::pair<float, float>> places;
    for (const layout::CGraphNode& node : frame.Document().m_graph) {
        if (!node.IsLiteral() && !node.IsMore())
            places[node.Term().Uri()] = {node.left, node.top};
    }
    return places;
}

// A double click with the left button in the middle of `node`.
void DoubleClick(CGraphFrame& frame, const layout::CGraphNode& node) {
    // The zoom is fixed at 100 so node coordinates map one to one onto viewport pixels. Scrolling
    // to 20 pixels above and left of the node keeps its centre inside the 1200x800 window.
    CGraphCtrl* view = frame.GraphCtrl();
    view->SetZoom(100, QPoint(0, 0));
    view->ScrollTo(QPoint(int(node.left) - 20, int(node.top) - 20));
    const QPoint at =
        QPoint(int(node.left + node.width / 2), int(node.top + node.height / 2)) - view->Origin();
    // Checks that the hit test finds this very node, so a click landing on something else is
    // caught before it is sent.
    QCOMPARE(view->NodeAtWindow(at), &node);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Taken as the frame just opened, because the frame list is read right after an open; null when no
// frame exists.
CGraphFrame* NewestFrame(COrbApp& app) {
    const QList<CGraphFrame*> frames = app.MainFrame()->GraphFrames();
    return frames.isEmpty() ? nullptr : frames.back();
}

// The drawing around `iri`, once its window, layout and counts have come.
CGraphFrame* OpenAroundAndWait(COrbApp& app, const std::string& iri) {
    // The wait covers the load, the layout and the counts. A timeout returns null instead of a
    // half-built frame.
    app.OpenAround(iri, {});
    if (!uitest::WaitForTasks(app))
        return nullptr;
    return NewestFrame(app);
}

// Every message shown, one a line.
QString Shown(const rdf::RecordingMessageSink& messages) {
    // Joined so that a failing QVERIFY2 prints every recorded message.
    QStringList texts;
    for (const std::string& text : messages.Texts())
        texts << QString::fromStdString(text);
    return texts.join('\n');
}

// The expand tests read counts such as "N nodes came" and "M more wait" from this message.
QString Status(COrbApp& app) {
    return app.MainFrame()->statusBar()->currentMessage();
}

}  // namespace

// Each test gets a fresh application through init and cleanup, while the store process is started
// once in initTestCase and serves every test.
class StoreExpansionTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void expandKeepsEveryNodeAndCollapseAndUndoGiveItBack();
    void moreNodeBringsTheNextPage();
    void fileDrawingSaysWhyItCannotExpand();
    void storeStoppingMidAnswerLeavesTheDrawing();
    void detailsPaneListsTheSelectedResource();
    void findAndDetailsOnTheHomeRibbon();

private:
    std::unique_ptr<testsupport::TarnStoreProcess> m_store;
    std::unique_ptr<uitest::TestApp> m_test;
};

void StoreExpansionTest::initTestCase() {
    // Called before anything else starts, so QSettings written during the run go to a temporary
    // folder.
    uitest::UseTemporarySettings();
    m_store = std::make_unique<testsupport::TarnStoreProcess>();
}

void StoreExpansionTest::init() {
    // The app is given the store's URL as its stored store. The main frame is then resized so the
    // drawing has a known viewport, and the second wait lets any work triggered by the resize
    // finish.
    m_test = std::make_unique<uitest::TestApp>(m_store->StoreUrl());
    QVERIFY(m_test->Start());
    m_test->app->MainFrame()->resize(1200, 800);
    QVERIFY(uitest::WaitForTasks(*m_test->app));
}

void StoreExpansionTest::cleanup() {
    // Destroys the application before the next init builds another, so no windows, tasks or
    // messages carry over.
    m_test.reset();
}

void StoreExpansionTest::expandKeepsEveryNodeAndCollapseAndUndoGiveItBack() {
    COrbApp& app = *m_test->app;
    CGraphFrame* frame = OpenAroundAndWait(app, kPerson + "P002");
    QVERIFY(frame);
    // Leeds must be one of P002's neighbours in the drawing as opened; it is the node this test
    // expands.
    const std::optional<size_t> leeds = document::FindResource(frame->Document().m_graph, kLeeds);
    QVERIFY(leeds);
    const uitest::DrawingPicture opened = uitest::Picture(*frame);
    const auto placesBefore = Places(*frame);

    DoubleClick(*frame, frame->Document().m_graph[*leeds]);
    QVERIFY(uitest::WaitForTasks(app));
    // Any recorded message means the expand reported a problem.
    QVERIFY2(m_test->messages.entries.empty(), qPrintable(Shown(m_test->messages)));
    const uitest::DrawingPicture expanded = uitest::Picture(*frame);
    // Pictures hold one entry per node, so a larger picture means nodes came.
    QVERIFY(expanded.size() > opened.size());
    // Every node there before stands where it stood; the new ones came from the gazetteer.
    const auto placesAfter = Places(*frame);
    for (const auto& [uri, place] : placesBefore)
        QCOMPARE(placesAfter.at(uri), place);
    QVERIFY(Status(app).contains("nodes came"));
    // For example, 10 nodes opened and 14 after the expand gives 4, and the status must start with
    // "4 node", which also matches "4 nodes".
    const size_t came = expanded.size() - opened.size();
    QVERIFY2(Status(app).startsWith(QString("%1 node").arg(came)), qPrintable(Status(app)));

    // Collapse takes back exactly what came; undo brings it again, and undo once more is
    // the drawing as opened.
    const std::optional<size_t> again = document::FindResource(frame->Document().m_graph, kLeeds);
    // Collapse is its own undo step. The first StepBack undoes the collapse, the second undoes the
    // expand, and StepForward redoes the expand. Pictures include link counts, so the links must
    // come back too.
    QVERIFY(frame->Controller().Collapse(frame->Document().m_graph[*again]));
    QCOMPARE(uitest::Picture(*frame), opened);
    QVERIFY(frame->Controller().StepBack());
    QCOMPARE(uitest::Picture(*frame), expanded);
    QVERIFY(frame->Controller().StepBack());
    QCOMPARE(uitest::Picture(*frame), opened);
    QVERIFY(frame->Controller().StepForward());
    QCOMPARE(uitest::Picture(*frame), expanded);

    // Expanding again brings nothing new and adds no step.
    const std::optional<size_t> third = document::FindResource(frame->Document().m_graph, kLeeds);
    // Counted before expanding again: with every neighbour already drawn, no empty step may be
    // pushed.
    const int steps = frame->Controller().UndoStack().count();
    // Emits the frame's signal with the node's index instead of double clicking.
    emit frame->expandRequested(qsizetype(*third));
    QVERIFY(uitest::WaitForTasks(app));
    QCOMPARE(uitest::Picture(*frame), expanded);
    QCOMPARE(frame->Controller().UndoStack().count(), steps);
    QVERIFY(Status(app).startsWith("0 nodes came"));
}

void StoreExpansionTest::moreNodeBringsTheNextPage() {
    COrbApp& app = *m_test->app;
    // A page of three is set before opening, so the drawing as opened shows three of P001's
    // neighbours and one "more" node.
    app.SettingsStore().WriteInt("Settings", "neighbourLimit", 3);
    const std::string author = kPerson + "P001";
    CGraphFrame* frame = OpenAroundAndWait(app, author);
    QVERIFY(frame);
    const layout::VisualGraph& graph = frame->Document().m_graph;
    std::optional<size_t> more = document::MoreNodeOf(graph, author);
    QVERIFY(more);
    // The "more" node counts what the first page left out. For example, a count of 5 gives a total
    // of 8 and the label "5 more". total > 6 ensures a third page exists.
    const long long total = graph[*more].More()->count + 3;
    QVERIFY(total > 6);
    QCOMPARE(graph[*more].Label(), std::to_string(total - 3) + " more");
    // The first page and its "more" node come with the drawing itself, not as an edit.
    QCOMPARE(frame->Controller().UndoStack().count(), 0);  // part of the drawing as opened

    // Opening the "more" node brings the next three, in one undoable step.
    const uitest::DrawingPicture firstPage = uitest::Picture(*frame);
    const auto placesBefore = Places(*frame);
    DoubleClick(*frame, graph[*more]);
    QVERIFY(uitest::WaitForTasks(app));
    // Looked up again after the expand, since the "more" node is read fresh rather than through
    // the old index.
    more = document::MoreNodeOf(graph, author);
    QVERIFY(more);
    // After two pages of three, a total of 8 leaves a count of 2, a next offset of 6, and a status
    // ending in "2 more wait".
    QCOMPARE(graph[*more].More()->count, total - 6);
    QCOMPARE(graph[*more].More()->nextOffset, 6);
    QVERIFY(Status(app).endsWith(QString("%1 more wait").arg(total - 6)));
    for (const auto& [uri, place] : placesBefore)
        QCOMPARE(Places(*frame).at(uri), place);
    // The whole page came as a single undo step.
    QCOMPARE(frame->Controller().UndoStack().count(), 1);

    // Page after page until nothing waits: then the node goes.
    for (int page = 0; page < 10 && document::MoreNodeOf(graph, author); ++page) {
        emit frame->expandRequested(qsizetype(*document::MoreNodeOf(graph, author)));
        QVERIFY(uitest::WaitForTasks(app));
    }
    QVERIFY(!document::MoreNodeOf(graph, author));
    QVERIFY(!Status(app).contains("wait"));

    // Undo all the way gives the first page with its "more" node back.
    while (frame->Controller().UndoStack().canUndo())
        QVERIFY(frame->Controller().StepBack());
    // The first page's picture includes the "more" node's label, so undoing restores its original
    // count.
    QCOMPARE(uitest::Picture(*frame), firstPage);
    QVERIFY(m_test->messages.entries.empty());
}

void StoreExpansionTest::fileDrawingSaysWhyItCannotExpand() {
    COrbApp& app = *m_test->app;
    // A file from the demo data, opened by file URL, so the drawing has no store behind it.
    const QString file =
        QString::fromStdString(testsupport::DemoDataDir()) + "/library/catalogue.ttl";
    CGraphFrame* frame = uitest::OpenAndWait(app, QUrl::fromLocalFile(file).toString());
    QVERIFY(frame);
    const uitest::DrawingPicture opened = uitest::Picture(*frame);
    const layout::VisualGraph& graph = frame->Document().m_graph;
    // Any resource node will do; its index is its distance from the start of the graph.
    const auto resource = std::find_if(graph.begin(), graph.end(),
                                       [](const layout::CGraphNode& n) { return !n.IsLiteral(); });
    QVERIFY(resource != graph.end());
    emit frame->expandRequested(qsizetype(resource - graph.begin()));
    QVERIFY(uitest::WaitForTasks(app));
    // Exactly one message, mentioning the file, and the drawing unchanged.
    QCOMPARE(m_test->messages.entries.size(), size_t(1));
    QVERIFY2(Shown(m_test->messages).contains("file"), qPrintable(Shown(m_test->messages)));
    QCOMPARE(uitest::Picture(*frame), opened);
}

void StoreExpansionTest::storeStoppingMidAnswerLeavesTheDrawing() {
    // An endpoint that answers its (empty) graph list, the drawing and every
    // count, then breaks off the next page of statements half-way.
    store_test::TestHttpServer server;
    // Counts requests that reach the statements branch. The test expects two: one for opening the
    // drawing and one for the expand.
    std::atomic<int> pages{0};
    server.Route("/sparql", [&](const store_test::HttpRequest& request,
                                store_test::HttpReplyChannel& channel) {
        const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: application/n-triples\r\n";
        // The graph-list query is recognised by "gro:Graph" in its target and answered with only
        // the list's end marker, meaning no graphs.
        if (request.target.find("gro:Graph") != std::string::npos) {  // the graph list: none
            const std::string none = "<urn:x-orb:graph-list-end> a <urn:x-orb:graph-list-end> .\n";
            channel.Send(ok + "Content-Length: " + std::to_string(none.size()) +
                         "\r\nConnection: close\r\n\r\n" + none);
            return;
        }
        // "%3fout" is the URL-encoded "?out", so the count query gets a single row with out 2 and
        // in 0.
        if (request.target.find("%3fout") != std::string::npos) {
            channel.Send(
                "HTTP/1.1 200 OK\r\nContent-Type: application/sparql-results+xml\r\n"
                "Connection: close\r\n\r\n"
                "<?xml version=\"1.0\"?><sparql xmlns=\"http://www.w3.org/2005/"
                "sparql-results#\"><head><variable name=\"out\"/><variable name=\"in\"/></head>"
                "<results><result><binding name=\"out\"><literal>2</literal></binding>"
                "<binding name=\"in\"><literal>0</literal></binding></result></results>"
                "</sparql>");
            return;
        }
        // Every remaining request is for statements and gets the same two triples about a.
        const std::string triples =
            "<http://example.org/a> <http://example.org/p> <http://example.org/b> .\n"
            "<http://example.org/a> <http://example.org/p> <http://example.org/c> .\n";
        // Only the first statements request, the one for opening the drawing, gets the whole body
        // with the right Content-Length.
        if (pages++ == 0) {
            channel.Send(
                "HTTP/1.1 200 OK\r\nContent-Type: application/n-triples\r\n"
                "Content-Length: " +
                std::to_string(triples.size()) + "\r\nConnection: close\r\n\r\n" + triples);
            return;
        }
        // Later requests are promised 4000 bytes but get the first 50 and a closed connection, so
        // the body ends early.
        channel.Send(
            "HTTP/1.1 200 OK\r\nContent-Type: application/n-triples\r\n"
            "Content-Length: 4000\r\nConnection: close\r\n\r\n" +
            triples.substr(0, 50));
    });
    COrbApp& app = *m_test->app;
    // The details pane would ask for the clicked node too: closed, it asks nothing.
    QVERIFY(app.MainFrame()->Commands().Run(cmd::DetailsPane));
    QVERIFY(app.MainFrame()->Commands().Run(cmd::DetailsPane));
    app.Session().SetStore(server.Url("/sparql"), store::StoreKind::SparqlEndpoint, false, false);
    CGraphFrame* frame = OpenAroundAndWait(app, "http://example.org/a");
    QVERIFY(frame);
    QVERIFY2(m_test->messages.entries.empty(), qPrintable(Shown(m_test->messages)));
    const uitest::DrawingPicture opened = uitest::Picture(*frame);
    const std::optional<size_t> b =
        document::FindResource(frame->Document().m_graph, "http://example.org/b");
    QVERIFY(b);
    DoubleClick(*frame, frame->Document().m_graph[*b]);
    QVERIFY(uitest::WaitForTasks(app));
    // Two pages: the one for opening and the broken one for the expand.
    QCOMPARE(pages.load(), 2);
    QVERIFY2(m_test->messages.entries.size() == 1, qPrintable(Shown(m_test->messages)));
    // The connection's own words, after what failed.
    const QString shown = Shown(m_test->messages);
    // The message names the failed action first, then the connection's own text, which mentions
    // what remained.
    QVERIFY2(shown.startsWith("Expand failed: ") && shown.contains("remaining"), qPrintable(shown));
    // The failed expand changed neither the drawing nor the undo stack.
    QCOMPARE(uitest::Picture(*frame), opened);
    QCOMPARE(frame->Controller().UndoStack().count(), 0);
}

void StoreExpansionTest::detailsPaneListsTheSelectedResource() {
    COrbApp& app = *m_test->app;
    // A page of three lets the pane show more statements than the drawing does.
    app.SettingsStore().WriteInt("Settings", "neighbourLimit", 3);
    const std::string author = kPerson + "P001";
    CGraphFrame* frame = OpenAroundAndWait(app, author);
    QVERIFY(frame);
    // Literals hidden in the drawing still show in the pane.
    QVERIFY(app.MainFrame()->Commands().Run(cmd::HideLiterals));
    QVERIFY(uitest::WaitForTasks(app));
    CDetailsPanel* details = app.DetailsPanel();
    auto* dock = qobject_cast<QDockWidget*>(details->parentWidget());
    QVERIFY(dock && !dock->isVisible());

    // A click on the resource selects it: the pane shows, and the store fills it in.
    const layout::CGraphNode& node =
        frame->Document().m_graph[*document::FindResource(frame->Document().m_graph, author)];
    CGraphCtrl* view = frame->GraphCtrl();
    view->SetZoom(100, QPoint(0, 0));
    view->ScrollTo(QPoint(int(node.left) - 20, int(node.top) - 20));
    // A single click at the node's centre, using the same zoom, scroll and origin arithmetic as
    // DoubleClick.
    QTest::mouseClick(
        view->viewport(), Qt::LeftButton, Qt::NoModifier,
        QPoint(int(node.left + node.width / 2), int(node.top + node.height / 2)) - view->Origin());
    QVERIFY(uitest::WaitForTasks(app));
    QVERIFY(dock->isVisible());
    QCOMPARE(details->Iri(), author);
    const std::vector<document::ResourceStatement>& listed = details->Statements();
    // Looks for the exact statement, comparing all three fields of ResourceStatement.
    const auto has = [&](const std::string& predicate, const rdf::StringObj& other) {
        return std::find(listed.begin(), listed.end(),
                         document::ResourceStatement{true, predicate, other}) != listed.end();
    };
    // More than three shows the pane is not limited by the drawing's page size.
    QVERIFY(listed.size() > 3);  // more than the drawing's page of three
    QVERIFY(
        has("http://xmlns.com/foaf/0.1/name",
            rdf::StringObj::Literal("Edith Rawcliffe", "http://www.w3.org/2001/XMLSchema#string")));
    const auto comment = std::find_if(listed.begin(), listed.end(), [](const auto& s) {
        return s.predicate == "http://www.w3.org/2000/01/rdf-schema#comment";
    });
    QVERIFY(comment != listed.end());
    // The comment literal keeps its language tag, and the HTML shows it as "@en".
    QCOMPARE(comment->other.lang, std::string("en"));
    QVERIFY2(details->CountsLabel()->text().contains("in the store"),
             qPrintable(details->CountsLabel()->text()));
    QVERIFY(details->Text()->toHtml().contains("@en"));

    // Its links: expand one drawn, open a drawing around another.
    const int windows = int(app.MainFrame()->GraphFrames().size());
    const QString html = details->Text()->toHtml();
    const auto linkTo = [&](const char* kind) {
        // Links look like "expand:" or "around:" followed by digits. The first such href in the
        // HTML is taken, and an empty QUrl means none was found.
        const QRegularExpression link(QString("href=\"(%1:[0-9]+)\"").arg(kind));
        const QRegularExpressionMatch found = link.match(html);
        return found.hasMatch() ? QUrl(found.captured(1)) : QUrl();
    };
    QVERIFY(!linkTo("expand").isEmpty());
    const size_t before = frame->Document().m_graph.size();
    // The expand link grows the current drawing, while the around link opens a new window.
    details->FollowLink(linkTo("expand"));
    QVERIFY(uitest::WaitForTasks(app));
    QVERIFY(frame->Document().m_graph.size() > before);
    details->FollowLink(linkTo("around"));
    QVERIFY(uitest::WaitForTasks(app));
    QCOMPARE(int(app.MainFrame()->GraphFrames().size()), windows + 1);
    QVERIFY2(m_test->messages.entries.empty(), qPrintable(Shown(m_test->messages)));
}

void StoreExpansionTest::findAndDetailsOnTheHomeRibbon() {
    CMainFrame* main = m_test->app->MainFrame();
    CommandRegistry& commands = main->Commands();
    // Find in the store must be bound to Ctrl+F and must show the search panel.
    QVERIFY(commands.Action(cmd::FindInStore)->shortcuts().contains(QKeySequence("Ctrl+F")));
    QVERIFY(commands.Run(cmd::FindInStore));
    QVERIFY(m_test->app->SearchPanel()->isVisible());
    auto* dock = qobject_cast<QDockWidget*>(m_test->app->DetailsPanel()->parentWidget());
    QVERIFY(commands.Run(cmd::DetailsPane));
    QVERIFY(dock->isVisible());
    // The checked state is read only after the command states have been refreshed.
    main->UpdateCommandStates();
    QVERIFY(commands.Action(cmd::DetailsPane)->isChecked());
    // Running the toggle again hides the pane, and nothing along the way records a message.
    QVERIFY(commands.Run(cmd::DetailsPane));
    QVERIFY(!dock->isVisible());
    QVERIFY(m_test->messages.entries.empty());
}

QTEST_MAIN(StoreExpansionTest)
#include "StoreExpansionTest.moc"
