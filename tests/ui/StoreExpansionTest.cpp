// Expand in the window, end to end on the bundled store's demo data: a double
// click brings a neighbour's statements with every earlier node kept where it
// was, collapse and undo give the drawing back, a resource with more
// statements than a page shows a "N more" node that brings the next page, and
// a store that stops in the middle of an answer leaves the drawing as it was.
#include <QApplication>
#include <QMenu>
#include <QStatusBar>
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
#include "ui/drawing/CGraphCtrl.h"
#include "ui/drawing/DrawingController.h"
#include "ui/drawing/GraphFrame.h"
#include "ui/frame/CommandRegistry.h"
#include "ui/frame/CommandTable.h"
#include "ui/frame/MainFrame.h"

using namespace ui;

namespace {

const std::string kPerson = "http://demo.tarndb.org/id/person/";
const std::string kLeeds = "http://demo.tarndb.org/id/place/leeds";

// Each node's label, place and number of links: what an undo must give back.
using DrawingPicture = std::vector<std::tuple<std::string, float, float, size_t>>;
DrawingPicture Picture(const CGraphFrame& frame) {
    DrawingPicture picture;
    for (const layout::CGraphNode& node : frame.Document().m_graph)
        picture.emplace_back(node.label, node.left, node.top, node.links.size());
    return picture;
}

// Where each node of the drawing stands, by its URI (resources only).
std::map<std::string, std::pair<float, float>> Places(const CGraphFrame& frame) {
    std::map<std::string, std::pair<float, float>> places;
    for (const layout::CGraphNode& node : frame.Document().m_graph) {
        if (!node.IsLiteral() && !node.IsMore())
            places[node.term.uri] = {node.left, node.top};
    }
    return places;
}

// A double click with the left button in the middle of `node`.
void DoubleClick(CGraphFrame& frame, const layout::CGraphNode& node) {
    CGraphCtrl* view = frame.GraphCtrl();
    view->SetZoom(100, QPoint(0, 0));
    view->ScrollTo(QPoint(int(node.left) - 20, int(node.top) - 20));
    const QPoint at =
        QPoint(int(node.left + node.width / 2), int(node.top + node.height / 2)) - view->Origin();
    QCOMPARE(view->NodeAtWindow(at), &node);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

CGraphFrame* NewestFrame(COrbApp& app) {
    const QList<CGraphFrame*> frames = app.MainFrame()->GraphFrames();
    return frames.isEmpty() ? nullptr : frames.back();
}

// The drawing around `iri`, once its window, layout and counts have come.
CGraphFrame* OpenAroundAndWait(COrbApp& app, const std::string& iri) {
    app.OpenAround(iri, {});
    if (!uitest::WaitForTasks(app))
        return nullptr;
    return NewestFrame(app);
}

// Every message shown, one a line.
QString Shown(const rdf::RecordingMessageSink& messages) {
    QStringList texts;
    for (const std::string& text : messages.Texts())
        texts << QString::fromStdString(text);
    return texts.join('\n');
}

QString Status(COrbApp& app) {
    return app.MainFrame()->statusBar()->currentMessage();
}

}  // namespace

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

private:
    std::unique_ptr<testsupport::TarnStoreProcess> m_store;
    std::unique_ptr<uitest::TestApp> m_test;
};

void StoreExpansionTest::initTestCase() {
    uitest::UseTemporarySettings();
    m_store = std::make_unique<testsupport::TarnStoreProcess>();
}

void StoreExpansionTest::init() {
    m_test = std::make_unique<uitest::TestApp>(m_store->StoreUrl());
    QVERIFY(m_test->Start());
    m_test->app->MainFrame()->resize(1200, 800);
    QVERIFY(uitest::WaitForTasks(*m_test->app));
}

void StoreExpansionTest::cleanup() {
    m_test.reset();
}

void StoreExpansionTest::expandKeepsEveryNodeAndCollapseAndUndoGiveItBack() {
    COrbApp& app = *m_test->app;
    CGraphFrame* frame = OpenAroundAndWait(app, kPerson + "P002");
    QVERIFY(frame);
    const std::optional<size_t> leeds = document::FindResource(frame->Document().m_graph, kLeeds);
    QVERIFY(leeds);
    const DrawingPicture opened = Picture(*frame);
    const auto placesBefore = Places(*frame);

    DoubleClick(*frame, frame->Document().m_graph[*leeds]);
    QVERIFY(uitest::WaitForTasks(app));
    QVERIFY2(m_test->messages.entries.empty(), qPrintable(Shown(m_test->messages)));
    const DrawingPicture expanded = Picture(*frame);
    QVERIFY(expanded.size() > opened.size());
    // Every node there before stands where it stood; the new ones came from the gazetteer.
    const auto placesAfter = Places(*frame);
    for (const auto& [uri, place] : placesBefore)
        QCOMPARE(placesAfter.at(uri), place);
    QVERIFY(Status(app).contains("nodes came"));
    const size_t came = expanded.size() - opened.size();
    QVERIFY2(Status(app).startsWith(QString("%1 node").arg(came)), qPrintable(Status(app)));

    // Collapse takes back exactly what came; undo brings it again, and undo once more is
    // the drawing as opened.
    const std::optional<size_t> again = document::FindResource(frame->Document().m_graph, kLeeds);
    QVERIFY(frame->Controller().Collapse(frame->Document().m_graph[*again]));
    QCOMPARE(Picture(*frame), opened);
    QVERIFY(frame->Controller().StepBack());
    QCOMPARE(Picture(*frame), expanded);
    QVERIFY(frame->Controller().StepBack());
    QCOMPARE(Picture(*frame), opened);
    QVERIFY(frame->Controller().StepForward());
    QCOMPARE(Picture(*frame), expanded);

    // Expanding again brings nothing new and adds no step.
    const std::optional<size_t> third = document::FindResource(frame->Document().m_graph, kLeeds);
    const int steps = frame->Controller().UndoStack().count();
    emit frame->expandRequested(qsizetype(*third));
    QVERIFY(uitest::WaitForTasks(app));
    QCOMPARE(Picture(*frame), expanded);
    QCOMPARE(frame->Controller().UndoStack().count(), steps);
    QVERIFY(Status(app).startsWith("0 nodes came"));
}

void StoreExpansionTest::moreNodeBringsTheNextPage() {
    COrbApp& app = *m_test->app;
    app.SettingsStore().WriteInt("Settings", "neighbourLimit", 3);
    const std::string author = kPerson + "P001";
    CGraphFrame* frame = OpenAroundAndWait(app, author);
    QVERIFY(frame);
    const layout::VisualGraph& graph = frame->Document().m_graph;
    std::optional<size_t> more = document::MoreNodeOf(graph, author);
    QVERIFY(more);
    const long long total = graph[*more].more->count + 3;
    QVERIFY(total > 6);
    QCOMPARE(graph[*more].label, std::to_string(total - 3) + " more");
    QCOMPARE(frame->Controller().UndoStack().count(), 0);  // part of the drawing as opened

    // Opening the "more" node brings the next three, in one undoable step.
    const DrawingPicture firstPage = Picture(*frame);
    const auto placesBefore = Places(*frame);
    DoubleClick(*frame, graph[*more]);
    QVERIFY(uitest::WaitForTasks(app));
    more = document::MoreNodeOf(graph, author);
    QVERIFY(more);
    QCOMPARE(graph[*more].more->count, total - 6);
    QCOMPARE(graph[*more].more->nextOffset, 6);
    QVERIFY(Status(app).endsWith(QString("%1 more wait").arg(total - 6)));
    for (const auto& [uri, place] : placesBefore)
        QCOMPARE(Places(*frame).at(uri), place);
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
    QCOMPARE(Picture(*frame), firstPage);
    QVERIFY(m_test->messages.entries.empty());
}

void StoreExpansionTest::fileDrawingSaysWhyItCannotExpand() {
    COrbApp& app = *m_test->app;
    const QString file =
        QString::fromStdString(testsupport::DemoDataDir()) + "/library/catalogue.ttl";
    CGraphFrame* frame = uitest::OpenAndWait(app, QUrl::fromLocalFile(file).toString());
    QVERIFY(frame);
    const DrawingPicture opened = Picture(*frame);
    const layout::VisualGraph& graph = frame->Document().m_graph;
    const auto resource = std::find_if(graph.begin(), graph.end(),
                                       [](const layout::CGraphNode& n) { return !n.IsLiteral(); });
    QVERIFY(resource != graph.end());
    emit frame->expandRequested(qsizetype(resource - graph.begin()));
    QVERIFY(uitest::WaitForTasks(app));
    QCOMPARE(m_test->messages.entries.size(), size_t(1));
    QVERIFY2(Shown(m_test->messages).contains("file"), qPrintable(Shown(m_test->messages)));
    QCOMPARE(Picture(*frame), opened);
}

void StoreExpansionTest::storeStoppingMidAnswerLeavesTheDrawing() {
    // An endpoint that answers its (empty) graph list, the drawing and every
    // count, then breaks off the next page of statements half-way.
    store_test::TestHttpServer server;
    std::atomic<int> pages{0};
    server.Route("/sparql", [&](const store_test::HttpRequest& request,
                                store_test::HttpReplyChannel& channel) {
        const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: application/n-triples\r\n";
        if (request.target.find("gro:Graph") != std::string::npos) {  // the graph list: none
            channel.Send(ok + "Content-Length: 0\r\nConnection: close\r\n\r\n");
            return;
        }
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
        const std::string triples =
            "<http://example.org/a> <http://example.org/p> <http://example.org/b> .\n"
            "<http://example.org/a> <http://example.org/p> <http://example.org/c> .\n";
        if (pages++ == 0) {
            channel.Send(
                "HTTP/1.1 200 OK\r\nContent-Type: application/n-triples\r\n"
                "Content-Length: " +
                std::to_string(triples.size()) + "\r\nConnection: close\r\n\r\n" + triples);
            return;
        }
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
    const DrawingPicture opened = Picture(*frame);
    const std::optional<size_t> b =
        document::FindResource(frame->Document().m_graph, "http://example.org/b");
    QVERIFY(b);
    DoubleClick(*frame, frame->Document().m_graph[*b]);
    QVERIFY(uitest::WaitForTasks(app));
    QCOMPARE(pages.load(), 2);
    QVERIFY2(m_test->messages.entries.size() == 1, qPrintable(Shown(m_test->messages)));
    QCOMPARE(Picture(*frame), opened);
    QCOMPARE(frame->Controller().UndoStack().count(), 0);
}

QTEST_MAIN(StoreExpansionTest)
#include "StoreExpansionTest.moc"
