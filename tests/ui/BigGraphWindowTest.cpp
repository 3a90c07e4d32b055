// A big graph in the window: a 300 000-statement file is read, built, laid
// out and drawn while the window's own work never keeps a key press waiting
// for more than 100 ms, and the drawing appears.
#include <QElapsedTimer>
#include <QImage>
#include <QtTest>

#include "EventLoopProbe.h"
#include "LibraryNetwork.h"
#include "TestSupport.h"
#include "document/COrbDoc.h"
#include "ui/drawing/DrawingController.h"
#include "ui/drawing/GraphFrame.h"
#include "ui/frame/CommandRegistry.h"
#include "ui/frame/CommandTable.h"
#include "ui/frame/MainFrame.h"

using namespace ui;

namespace {

constexpr long long kTriples = 300000;
// The window's own work never keeps a key press waiting longer than this: the
// GUI thread's processor time within one wait. The clock's wait also counts
// the time other programs had the processor (a loaded machine shows 150 ms
// waits of 40 ms work); it must stay below the second figure, which also
// catches the thread waiting for a worker.
constexpr qint64 kLongestBusyMs = 100;
constexpr qint64 kLongestWaitMs = 1000;

// Whether the picture holds anything but the background.
bool HasInk(const QImage& image) {
    const QRgb background = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) != background)
                return true;
    return false;
}

}  // namespace

class BigGraphWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void aBigGraphOpensWithoutFreezingTheWindow();

private:
    QString m_url;
};

void BigGraphWindowTest::initTestCase() {
    uitest::UseTemporarySettings();
    m_url = QStringLiteral("file://") +
            QString::fromStdString(testsupport::LibraryNetworkPrefixFile(kTriples));
}

void BigGraphWindowTest::aBigGraphOpensWithoutFreezingTheWindow() {
    uitest::TestApp test(std::string("http://127.0.0.1:1/"), {ORB_EXECUTABLE, "layout-worker"});
    QVERIFY(test.Start());
    test.messages.entries.clear();  // the store of the test answers nothing
    CMainFrame& main = *test.app->MainFrame();
    main.resize(1000, 700);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    uitest::EventLoopProbe probe;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(test.app->OpenDocumentFile(m_url));
    // The window comes with its force layout running; the circular layout is
    // the quicker one for a test, so the force layout is cancelled on the way.
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     return !main.GraphFrames().isEmpty() &&
                            main.GraphFrames()[0]->Controller().LayoutRunning();
                 },
                 600000),
             qPrintable(probe.Summary()));
    CGraphFrame& frame = *main.GraphFrames()[0];
    const qint64 built = clock.elapsed();
    main.Tasks().CancelAll();
    QVERIFY(QTest::qWaitFor([&] { return !frame.Controller().LayoutRunning(); }, 60000));
    QVERIFY(main.Commands().Run(cmd::LayoutCircular));
    QVERIFY2(uitest::WaitForTasks(*test.app, 600000), qPrintable(probe.Summary()));
    const qint64 laidOut = clock.elapsed();
    const std::vector<std::string> messages = test.messages.Texts();
    QVERIFY2(messages.empty(), messages.empty() ? "" : messages.front().c_str());
    QCOMPARE(frame.Document().LoadedTripleCount(), size_t(kTriples));
    QCOMPARE(frame.Document().LayoutKind(), layout::kCircular);
    QVERIFY(frame.Document().m_extent.width > 0);

    // The first frame starts preparing the drawing on a worker; a change to
    // the graph meanwhile stops the worker at once, and it starts again.
    // (A paint while the layout's task ended may have prepared it already:
    // dropped, so that the frame below starts the worker.)
    frame.GraphCtrl()->InvalidateMinimap();
    frame.GraphCtrl()->viewport()->repaint();
    QVERIFY(!frame.GraphCtrl()->DrawingReady());
    QVERIFY(frame.Controller().LayoutRunning());  // edits and layouts wait
    frame.Document().SelectionBack();
    QVERIFY(QTest::qWaitFor(
        [&] {
            frame.GraphCtrl()->viewport()->repaint();
            return frame.GraphCtrl()->DrawingReady();
        },
        600000));
    const QImage picture = frame.GraphCtrl()->viewport()->grab().toImage();
    qInfo("%lld statements, %zu nodes: built in %.1f s, laid out at %.1f s, drawn at %.1f s; %s",
          kTriples, frame.Document().m_graph.size(), built / 1000.0, laidOut / 1000.0,
          clock.elapsed() / 1000.0, qPrintable(probe.Summary()));
    QVERIFY(HasInk(picture));
    QVERIFY2(probe.LongestBusyMs() <= kLongestBusyMs, qPrintable(probe.Summary()));
    QVERIFY2(probe.LongestWaitMs() <= kLongestWaitMs, qPrintable(probe.Summary()));
}

QTEST_MAIN(BigGraphWindowTest)
#include "BigGraphWindowTest.moc"
