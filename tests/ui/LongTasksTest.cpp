// Long tasks of the window: they run on workers while the window keeps
// working, and a window closed under them neither crashes nor leaves them
// running. The stores here are small HTTP servers of the test.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "TestHttpServer.h"
#include "TestSupport.h"
#include "layout/LayoutEngine.h"
#include "ui/common/TaskRunner.h"
#include "ui/drawing/GraphFrame.h"
#include "ui/frame/CommandRegistry.h"
#include "ui/frame/CommandTable.h"
#include "ui/frame/MainFrame.h"

using namespace ui;
using store_test::HttpReplyChannel;
using store_test::HttpRequest;
using store_test::TestHttpServer;

namespace {

// Exercises the task runner and the main window's long loads and layouts. Two tests drive a bare
// TaskRunner directly. The others go through a TestApp that init builds and cleanup destroys, so
// each test starts with a fresh window. One GraphServer serves every test and keeps a request log,
// so tests compare request counts against values taken at their start. GateEngine holds a layout
// running until it is cancelled, while VisibleProgressDialog and PaintCounter watch the UI from
// outside; kSmallGraph is the RDF/XML body sent for "small", linking a to b and b to c.
const std::string kSmallGraph =
    "<?xml version=\"1.0\"?>\n"
    "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
    "xmlns:ex=\"http://example.org/\">\n"
    "<rdf:Description rdf:about=\"http://example.org/a\"><ex:knows "
    "rdf:resource=\"http://example.org/b\"/></rdf:Description>\n"
    "<rdf:Description rdf:about=\"http://example.org/b\"><ex:knows "
    "rdf:resource=\"http://example.org/c\"/><ex:name>bee</ex:name></rdf:Description>\n"
    "</rdf:RDF>\n";

// A layout engine that works until it is cancelled; what it saw outlives it.
struct GateState {
    // Written by the worker thread in Run and read by the test's wait on the GUI thread, so it is
    // atomic.
    std::atomic<bool> started{false};
    std::atomic<bool> cancelled{false};
};

class GateEngine : public layout::LayoutEngine {
public:
    // The state is shared so the test can still read the flags after the frame has destroyed the
    // engine.
    explicit GateEngine(std::shared_ptr<GateState> state) : m_state(std::move(state)) {}
    // Polls every 5 ms until Cancel sets the flag, then returns a result that carries only an
    // error, so this layout never finishes on its own.
    layout::EngineResult Run(const layout::EngineGraph&, layout::LayoutKind,
                             const layout::EngineSettings&) override {
        m_state->started = true;
        while (!m_state->cancelled)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        layout::EngineResult result;
        result.error = "The layout was cancelled.";
        return result;
    }
    // Can be called from a thread other than the one in Run; this atomic store is what ends its
    // loop.
    void Cancel() override { m_state->cancelled = true; }

private:
    std::shared_ptr<GateState> m_state;
};

// Adds each paint event of the watched object to an int owned by the caller, so the counter must
// not outlive that int.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(int& paints) : m_paints(paints) {}
    bool eventFilter(QObject*, QEvent* event) override {
        m_paints += event->type() == QEvent::Paint ? 1 : 0;
        // Returning false lets every event, paints included, go on to the widget.
        return false;
    }

private:
    int& m_paints;
};

// Returns the first visible top-level progress dialog, or null; hidden dialogs that are still
// around are skipped.
QProgressDialog* VisibleProgressDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Graphs at /graph?NAME: "small" answers at once, "silent" never (until the
// client gives up), "failing" after a while with an error.
struct GraphServer {
    GraphServer() {
        // Picks the reply by substring search in the target: "silent" is checked first, then
        // "failing", and anything else gets the small graph.
        server.Route("/graph", [](const HttpRequest& request, HttpReplyChannel& channel) {
            if (request.target.find("silent") != std::string::npos) {
                // Sends no reply and holds the request open until the client drops it, so this
                // load can only end by being cancelled.
                channel.WaitForClientClose();
            } else if (request.target.find("failing") != std::string::npos) {
                // The 800 ms delay keeps the load running long enough for the progress dialog to
                // show before the 500 reply arrives.
                std::this_thread::sleep_for(std::chrono::milliseconds(800));
                TestHttpServer::Fixed(500, "the store is resting")(request, channel);
            } else {
                TestHttpServer::Fixed(200, kSmallGraph, "Content-Type: application/rdf+xml\r\n")(
                    request, channel);
            }
        });
    }
    QString Url(const char* name) const {
        return QString::fromStdString(server.Url(std::string("/graph?") + name));
    }
    // Counts logged requests whose target contains the name, across every test run so far.
    int Asked(const char* name) const {
        int asked = 0;
        for (const HttpRequest& request : server.Requests())
            asked += request.target.find(name) != std::string::npos;
        return asked;
    }
    TestHttpServer server;
};

}  // namespace

class LongTasksTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { uitest::UseTemporarySettings(); }
    void init();
    // Destroying the TestApp closes its window, so a task left from one test cannot reach the
    // next.
    void cleanup() { m_test.reset(); }
    void runnerDropsTheResultOfAGoneOwner();
    void runnerRunsTasksOfOneKeyInTurn();
    void statusBarIsStillWhenTheTasksEnd();
    void closingATabWhileItsLayoutRuns();
    void closingTheWindowWhileALoadRuns();
    void secondOpenWhileOneRuns();
    void storeErrorWhileTheProgressDialogIsUp();

private:
    CMainFrame& Main() { return *m_test->app->MainFrame(); }
    GraphServer m_graphs;
    std::unique_ptr<uitest::TestApp> m_test;
};

void LongTasksTest::init() {
    m_test = std::make_unique<uitest::TestApp>();  // no store: Connect is cancelled
    QVERIFY(m_test->Start());
}

void LongTasksTest::runnerDropsTheResultOfAGoneOwner() {
    TaskRunner runner(nullptr, nullptr);
    // The owner is a plain QObject whose destruction, while the task runs, must cancel the task at
    // once and drop its result.
    auto owner = std::make_unique<QObject>();
    bool cancelled = false, finished = false;
    LongTask task;
    task.owner = owner.get();
    task.work = [](TaskProgress& progress) {
        while (!progress.cancelled)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    task.cancel = [&cancelled] { cancelled = true; };
    task.finished = [&finished](const TaskProgress&) { finished = true; };
    runner.Start(std::move(task));
    QVERIFY(!runner.Idle());
    owner.reset();
    // Checked right after the reset with no event processing, so the cancel callback runs inside
    // the owner's destruction.
    QVERIFY(cancelled);
    QVERIFY(QTest::qWaitFor([&runner] { return runner.Idle(); }, 5000));
    // Work ends once progress.cancelled is set, yet finished is never called for an owner that is
    // gone.
    QVERIFY(!finished);
}

void LongTasksTest::runnerRunsTasksOfOneKeyInTurn() {
    TaskRunner runner(nullptr, nullptr);
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    QStringList order;
    for (const char* name : {"a", "b", "c"}) {
        LongTask task;
        task.key = QStringLiteral("store");
        // running counts overlapping work and most keeps its peak; a peak of 1 shows that tasks
        // with the same key never overlap.
        task.work = [&](TaskProgress&) {
            const int now = ++running;
            most = std::max(most.load(), now);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            --running;
        };
        task.finished = [&order, name](const TaskProgress&) { order << QString::fromLatin1(name); };
        runner.Start(std::move(task));
    }
    // Busy answers per key: "store" has queued and running work, while an unused key does not.
    QVERIFY(runner.Busy(QStringLiteral("store")));
    QVERIFY(!runner.Busy(QStringLiteral("other")));
    QVERIFY(QTest::qWaitFor([&runner] { return runner.Idle(); }, 5000));
    QCOMPARE(order, QStringList({"a", "b", "c"}));
    QCOMPARE(most.load(), 1);
}

// The status bar's progress bar is busy while a task runs; once the tasks end
// it stops repainting (its busy animation used to run on, a repaint a frame).
void LongTasksTest::statusBarIsStillWhenTheTasksEnd() {
    // The runner reports to the window's status bar; a maximum of 0 is Qt's busy indicator.
    QProgressBar* status = m_test->app->MainFrame()->ProgressBar();
    TaskRunner runner(nullptr, status);
    LongTask task;
    task.work = [](TaskProgress&) { std::this_thread::sleep_for(std::chrono::milliseconds(300)); };
    runner.Start(std::move(task));
    QCOMPARE(status->maximum(), 0);  // busy
    QVERIFY(QTest::qWaitFor([&runner] { return runner.Idle(); }, 5000));
    // Once idle, the bar goes back to a range of 0 to 100 with value 0, which needs no animation.
    QCOMPARE(status->maximum(), 100);
    QCOMPARE(status->value(), 0);
    int paints = 0;
    PaintCounter counter(paints);
    status->installEventFilter(&counter);
    // Allows at most one paint in 500 ms, so a busy animation still running would fail here.
    QTest::qWait(500);
    QVERIFY2(paints <= 1, QByteArray::number(paints));
}

void LongTasksTest::closingATabWhileItsLayoutRuns() {
    CGraphFrame* frame = uitest::OpenAndWait(*m_test->app, m_graphs.Url("small"));
    QVERIFY(frame);
    auto gate = std::make_shared<GateState>();
    // Replaces the frame's engine, so the layout started next blocks until it is cancelled.
    frame->SetLayoutEngine(std::make_unique<GateEngine>(gate));
    QVERIFY(Main().Commands().Run(292));
    QVERIFY(QTest::qWaitFor([&gate] { return gate->started.load(); }, 5000));
    // A second layout of the same window cannot start meanwhile.
    Main().UpdateCommandStates();
    // Every listed command, RefreshLayout included, must be disabled while this frame's layout
    // runs.
    for (int id : {291, 292, 293, 294, 295, 296, int(cmd::RefreshLayout)})
        QVERIFY2(!Main().Commands().Action(id)->isEnabled(), qPrintable(QString::number(id)));

    QElapsedTimer clock;
    clock.start();
    // Closing the tab must cancel the engine. The clock check shows the close did not just run out
    // the wait's 10 s limit.
    QVERIFY(Main().Commands().Run(cmd::Close));
    QVERIFY(uitest::WaitForTasks(*m_test->app, 10000));
    QVERIFY(gate->cancelled);
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(Main().GraphFrames().size(), 0);
    QVERIFY(m_test->messages.entries.empty());  // a cancelled layout is no failure
}

void LongTasksTest::closingTheWindowWhileALoadRuns() {
    m_test->app->OpenGraphDocument(m_graphs.Url("silent"));
    // Waiting until the server has seen the request makes sure the load is in flight before the
    // teardown.
    QVERIFY(QTest::qWaitFor([this] { return m_graphs.Asked("silent") > 0; }, 5000));
    QVERIFY(!Main().Tasks().Idle());
    QElapsedTimer clock;
    clock.start();
    m_test.reset();  // the window and the application go with the load running
    QVERIFY2(clock.elapsed() < 10000, "closing cancels the load");
    QTest::qWait(50);  // nothing queued by the worker reaches what has gone
}

void LongTasksTest::secondOpenWhileOneRuns() {
    // Taken first because the server log also holds requests from earlier tests.
    const int silentBefore = m_graphs.Asked("silent"), smallBefore = m_graphs.Asked("small");
    CGraphFrame* opened = nullptr;
    int answers = 0;
    bool silentOpened = false;
    // The callback gets the opened frame, or null when the load ends without one.
    m_test->app->OpenGraphDocument(m_graphs.Url("silent"), [&](CGraphFrame* frame) {
        ++answers;
        silentOpened = frame != nullptr;
    });
    m_test->app->OpenGraphDocument(m_graphs.Url("silent"));  // already loading: nothing more
    m_test->app->OpenGraphDocument(m_graphs.Url("small"), [&](CGraphFrame* frame) {
        ++answers;
        opened = frame;
    });
    // Exactly one new request for "silent", so the repeated open sent nothing.
    QVERIFY(QTest::qWaitFor([&] { return m_graphs.Asked("silent") == silentBefore + 1; }, 5000));
    // The second graph waits its turn: the store connection serves one load at a time.
    QTest::qWait(200);
    QCOMPARE(m_graphs.Asked("small"), smallBefore);
    QCOMPARE(answers, 0);
    QProgressDialog* dialog = nullptr;
    QVERIFY(
        QTest::qWaitFor([&dialog] { return (dialog = VisibleProgressDialog()) != nullptr; }, 5000));
    QVERIFY(!dialog->isModal());  // the window stays usable
    // Clicks the first push button in the dialog to cancel the silent load, which lets the small
    // load take its turn on the connection.
    dialog->findChild<QPushButton*>()->click();
    QVERIFY(uitest::WaitForTasks(*m_test->app, 10000));
    // Both callbacks answered: null for the cancelled load and a frame for the small one, and the
    // cancelled load logs no message.
    QCOMPARE(answers, 2);
    QVERIFY(!silentOpened);
    QVERIFY(opened);
    QCOMPARE(Main().GraphFrames().size(), 1);
    QCOMPARE(m_graphs.Asked("silent"), silentBefore + 1);
    QVERIFY(m_test->messages.entries.empty());
}

void LongTasksTest::storeErrorWhileTheProgressDialogIsUp() {
    bool dialogShown = false;
    // Polls every 20 ms because the dialog may show and hide before the answer comes; dialogShown
    // keeps any sighting.
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, this,
            [&] { dialogShown |= VisibleProgressDialog() != nullptr; });
    watcher.start(20);
    QElapsedTimer clock;
    clock.start();
    CGraphFrame* frame = nullptr;
    bool answered = false;
    m_test->app->OpenGraphDocument(m_graphs.Url("failing"), [&](CGraphFrame* opened) {
        frame = opened;
        answered = true;
    });
    // The store answers with a 500 after 800 ms, and the callback must then get a null frame.
    QVERIFY(QTest::qWaitFor([&answered] { return answered; }, 10000));
    QVERIFY2(clock.elapsed() < 10000, "the error does not wait for the window");
    QVERIFY(dialogShown);
    QVERIFY(!frame);
    QTest::qWait(50);  // queued messages arrive
    // The store error is reported through the message log, which arrives queued.
    QVERIFY(!m_test->messages.entries.empty());
    QVERIFY(!VisibleProgressDialog());
    QCOMPARE(Main().GraphFrames().size(), 0);
}

QTEST_MAIN(LongTasksTest)
#include "LongTasksTest.moc"
