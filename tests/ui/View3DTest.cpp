// The 3D view of a graph window on a real X display (Xvfb, Mesa's software
// OpenGL): command 296, the mouse, the rules of the other commands in 3D, and
// the way back to 2D and again to 3D.
#include <QAction>
#include <QDockWidget>
#include <QMdiArea>
#include <QUrl>
#include <QWindow>
#include <QtTest>
#include <memory>

#include "TarnStoreProcess.h"
#include "TestSupport.h"
#include "render/Scene3D.h"
#include "ui/drawing/CGraphCtrl.h"
#include "ui/drawing/CMiniMap.h"
#include "ui/drawing/GraphFrame.h"
#include "ui/drawing/GraphView3D.h"
#include "ui/frame/CommandRegistry.h"
#include "ui/frame/CommandTable.h"
#include "ui/frame/MainFrame.h"

using namespace ui;

namespace {

const QString kPeople = "http://graphs.tarndb.org/library/people";

int DarkPixels(const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    }
    return dark;
}

}  // namespace

// Test class run by QtTest, which calls initTestCase once, then init and cleanup around each
// remaining private slot. All tests share one store process from m_store, while each test gets its
// own TestApp in m_test and so starts from a fresh main window.
class View3DTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once. It fails at once without OpenGL widget support, then points settings at a
    // temporary place and starts the single store process that every test connects to.
    void initTestCase();
    void init();
    void cleanup();
    void command296ShowsTheSpheres();
    void mouseTurnsMovesAndZooms();
    void otherCommandsIn3D();
    void openedAndFitShowTheWholeSceneInTheMiddle();
    void backTo2DAndAgainKeepsTheScene();
    void hiddenViewRestsAndExitEndsEverything();

private:
    // Returns null if the graph never opened. Callers pass the result to QVERIFY before using it.
    CGraphFrame* OpenPeopleIn3D();
    std::unique_ptr<testsupport::TarnStoreProcess> m_store;
    std::unique_ptr<uitest::TestApp> m_test;
};

// OpenGL widgets are checked first because the 3D view cannot draw without them, and starting the
// store would then be wasted.
void View3DTest::initTestCase() {
    QVERIFY2(PlatformHasOpenGLWidgets(), "run under an X display (xvfb-run)");
    uitest::UseTemporarySettings();
    m_store = std::make_unique<testsupport::TarnStoreProcess>();
}

void View3DTest::init() {
    // A new TestApp per test is bound to the shared store's URL. The main frame is sized and must
    // be exposed before any OpenGL view inside it gets a framebuffer.
    m_test = std::make_unique<uitest::TestApp>(m_store->StoreUrl());
    QVERIFY(m_test->Start());
    m_test->app->MainFrame()->resize(1200, 800);
    m_test->app->MainFrame()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_test->app->MainFrame()));
}

void View3DTest::cleanup() {
    // Destroying the TestApp here closes everything the test opened, so the next init starts
    // clean.
    m_test.reset();
}

CGraphFrame* View3DTest::OpenPeopleIn3D() {
    // The graph URI is percent-encoded and passed as the graph query parameter of the store URL.
    CGraphFrame* frame = uitest::OpenAndWait(
        *m_test->app, QString::fromStdString(m_store->StoreUrl()) +
                          "?graph=" + QString::fromLatin1(QUrl::toPercentEncoding(kPeople)));
    if (!frame)
        return nullptr;
    // Command 296 is triggered only after the graph frame exists. Waiting for tasks lets the 3D
    // layout finish before callers inspect the scene.
    m_test->app->MainFrame()->Commands().Action(296)->trigger();
    uitest::WaitForTasks(*m_test->app);
    return frame;
}

void View3DTest::command296ShowsTheSpheres() {
    CGraphFrame* frame = OpenPeopleIn3D();
    QVERIFY(frame);
    CMainFrame* main = m_test->app->MainFrame();
    QCOMPARE(frame->Document().LayoutKind(), layout::k3D);
    QVERIFY(frame->View3D());
    QVERIFY(frame->View3D()->isVisible());
    QVERIFY(!frame->GraphCtrl()->isVisible());
    main->UpdateCommandStates();
    QVERIFY(main->Commands().Action(296)->isChecked());
    QVERIFY(!main->Commands().Action(291)->isChecked());
    // Each node of the document's graph must have exactly one 3D position. Every coordinate must
    // lie within -5 to 5, with a 1e-9 allowance for rounding.
    QCOMPARE(frame->Scene3D()->positions.size(), frame->Document().m_graph.size());
    for (const layout::Point3& p : frame->Scene3D()->positions) {
        for (double u : {p.x, p.y, p.z})
            QVERIFY(u >= -5 - 1e-9 && u <= 5 + 1e-9);
    }
    // The picture: white with dark spheres and labels.
    // On a loaded machine the window may not be exposed yet: no framebuffer until it is.
    QImage picture;
    // The assignment sits inside the retried condition, so picture holds the last grab once it is
    // non-null, with up to 10 seconds allowed.
    QTRY_VERIFY_WITH_TIMEOUT(!(picture = frame->View3D()->grabFramebuffer()).isNull(), 10000);
    // Pixel (3, 3) sits near the corner, away from the drawn nodes, so it must show the white
    // background.
    QCOMPARE(QColor(picture.pixel(3, 3)), QColor(Qt::white));
    // qGray below 128 counts as dark. More than 500 such pixels shows that spheres and labels were
    // actually drawn.
    QVERIFY(DarkPixels(picture) > 500);
    QVERIFY(m_test->messages.entries.empty());
}

void View3DTest::mouseTurnsMovesAndZooms() {
    CGraphFrame* frame = OpenPeopleIn3D();
    QVERIFY(frame);
    CGraphView3D* view = frame->View3D();
    QImage before;
    QTRY_VERIFY_WITH_TIMEOUT(!(before = view->grabFramebuffer()).isNull(), 10000);
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 200));
    QTest::mouseMove(view, QPoint(400, 200));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(400, 200));
    // A 300-pixel drag to the right with no modifier must leave rotation[1] at exactly 100.0.
    QCOMPARE(view->Camera().rotation[1], 100.0);
    // The window reads back its framebuffer as last drawn: the turned frame comes
    // with the next update, not at once.
    QTRY_VERIFY_WITH_TIMEOUT(view->grabFramebuffer() != before, 10000);

    const double shift = view->Camera().translation[0];
    QTest::mousePress(view, Qt::LeftButton, Qt::ControlModifier, QPoint(100, 100));
    QTest::mouseMove(view, QPoint(150, 100));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::ControlModifier, QPoint(150, 100));
    // With Ctrl held, a 50-pixel drag must add exactly 1.0 to translation[0] and leave the
    // rotation from the earlier drag untouched.
    QCOMPARE(view->Camera().translation[0], shift + 1.0);
    QCOMPARE(view->Camera().rotation[1], 100.0);

    for (int i = 0; i < 20; ++i) {
        // Each event carries an angle delta of 120, one standard wheel notch. It is sent directly,
        // so the view handles it synchronously.
        QWheelEvent wheel(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &wheel);
    }
    // After twenty notches the field of view must read exactly 130.0.
    QCOMPARE(view->Camera().fieldOfView, 130.0);
}

void View3DTest::otherCommandsIn3D() {
    CGraphFrame* frame = OpenPeopleIn3D();
    QVERIFY(frame);
    CMainFrame* main = m_test->app->MainFrame();
    main->UpdateCommandStates();
    // Zoom does nothing and the image exports are off; RDF export and Fit stay.
    QVERIFY(main->Commands().Action(cmd::ZoomFit)->isEnabled());
    for (int id : {cmd::ZoomIn, cmd::ZoomOut, cmd::ZoomRealSize, cmd::ExportSvg, cmd::ExportGif,
                   cmd::ExportPng, cmd::ExportJpeg})
        QVERIFY2(!main->Commands().Action(id)->isEnabled(), qPrintable(QString::number(id)));
    QVERIFY(main->Commands().Action(cmd::ExportRdf)->isEnabled());
    // While in 3D, the mini map has no view attached.
    QVERIFY(!main->MiniMap()->View());
    // The middle button's rectangle zooms the hidden 2D window.
    const double zoom = frame->GraphCtrl()->Zoom();
    CGraphView3D* view = frame->View3D();
    QTest::mousePress(view, Qt::MiddleButton, {}, QPoint(10, 10));
    QTest::mouseMove(view, QPoint(60, 50));
    QTest::mouseRelease(view, Qt::MiddleButton, {}, QPoint(60, 50));
    // Only a change in the 2D zoom is checked, not its amount. The layout must stay 3D afterwards.
    QVERIFY(frame->GraphCtrl()->Zoom() != zoom);
    QCOMPARE(frame->Document().LayoutKind(), layout::k3D);
}

namespace {

// The nodes' projected points span this rectangle of the 3D window; empty
// when a node is out of view.
QRectF ProjectedNodes(const CGraphFrame& frame) {
    // Starting bounds of ±1e9 mean the first projected point sets both corners.
    QPointF low(1e9, 1e9), high(-1e9, -1e9);
    const CGraphView3D* view = frame.View3D();
    for (const layout::Point3& p : frame.Scene3D()->positions) {
        const auto at = render::ProjectToWindow(view->Camera(), view->size(), p);
        // One node that cannot be projected makes the whole result a default, null QRectF, which
        // fitted() rejects.
        if (!at)
            return {};
        low = QPointF(std::min(low.x(), at->x()), std::min(low.y(), at->y()));
        high = QPointF(std::max(high.x(), at->x()), std::max(high.y(), at->y()));
    }
    return QRectF(low, high);
}

}  // namespace

void View3DTest::openedAndFitShowTheWholeSceneInTheMiddle() {
    CGraphFrame* frame = OpenPeopleIn3D();
    QVERIFY(frame);
    CGraphView3D* view = frame->View3D();
    QTRY_VERIFY(view->FramesDrawn() > 0);
    const QRectF window(QPointF(0, 0), QSizeF(view->size()));
    // The scene counts as fitted when all nodes lie inside the view and their centre is within 3%
    // of the view's centre on each axis. The nodes must also span more than 70% of the width or
    // the height; for a 1000-pixel-wide view, the centre must be within 30 pixels.
    auto fitted = [&] {
        const QRectF shown = ProjectedNodes(*frame);
        return !shown.isNull() && window.contains(shown) &&
               std::abs(shown.center().x() - window.center().x()) < window.width() * 0.03 &&
               std::abs(shown.center().y() - window.center().y()) < window.height() * 0.03 &&
               (shown.width() > window.width() * 0.7 || shown.height() > window.height() * 0.7);
    };
    QVERIFY(fitted());
    // Moved off to a side, then Fit: back in the middle, whole.
    QTest::mousePress(view, Qt::LeftButton, Qt::ControlModifier, QPoint(100, 100));
    QTest::mouseMove(view, QPoint(400, 100));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::ControlModifier, QPoint(400, 100));
    QVERIFY(!fitted());
    QVERIFY(m_test->app->MainFrame()->Commands().Run(cmd::ZoomFit));
    QVERIFY(fitted());
}

void View3DTest::backTo2DAndAgainKeepsTheScene() {
    CGraphFrame* frame = OpenPeopleIn3D();
    QVERIFY(frame);
    CMainFrame* main = m_test->app->MainFrame();
    CGraphView3D* view = frame->View3D();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(view, QPoint(130, 160));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(130, 160));
    // The positions and camera are copied before switching to 2D so they can be compared after the
    // return to 3D.
    const std::vector<layout::Point3> positions = frame->Scene3D()->positions;
    const render::Camera3D camera = view->Camera();

    main->Commands().Action(292)->trigger();
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    // Command 292 leaves 3D for the hierarchical layout and hands the mini map back to the 2D
    // control.
    QCOMPARE(frame->Document().LayoutKind(), layout::kHierarchical);
    QVERIFY(frame->GraphCtrl()->isVisible());
    QVERIFY(!view->isVisible());
    QCOMPARE(main->MiniMap()->View(), frame->GraphCtrl());

    main->Commands().Action(296)->trigger();
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    // Returning to 3D must reuse the same view object rather than create a new one.
    QCOMPARE(frame->View3D(), view);
    QVERIFY(view->isVisible());
    QCOMPARE(frame->Scene3D()->positions.size(), positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        // Only the x and z coordinates are compared for each node.
        QCOMPARE(frame->Scene3D()->positions[i].x, positions[i].x);
        QCOMPARE(frame->Scene3D()->positions[i].z, positions[i].z);
    }
    QCOMPARE(view->Camera().rotation[0], camera.rotation[0]);
    QCOMPARE(view->Camera().rotation[1], camera.rotation[1]);
}

void View3DTest::hiddenViewRestsAndExitEndsEverything() {
    CMainFrame* main = m_test->app->MainFrame();
    // The handle and native id are read before the 3D view opens, so recreating the main window's
    // native window would show up as a mismatch.
    QWindow* window = main->windowHandle();
    const WId id = main->winId();
    CGraphFrame* frame = OpenPeopleIn3D();
    QVERIFY(frame);
    CGraphView3D* view = frame->View3D();
    QTRY_VERIFY(view->FramesDrawn() > 0);
    // The main window is not made anew for the OpenGL view, and the floating
    // map stays a tool window owned by it.
    QCOMPARE(main->windowHandle(), window);
    QCOMPARE(main->winId(), id);
    QDockWidget* map = main->MiniMapPane();
    QVERIFY(map->isFloating() && map->isVisible());
    // The floating map's window must be transient for the main window, not a separate top-level
    // window.
    QCOMPARE(map->windowHandle()->transientParent(), window);

    // Back in 2D the 3D view draws nothing, however the 2D view changes.
    main->Commands().Action(292)->trigger();
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    QVERIFY(!view->isVisible());
    // The count of drawn frames is captured after the view is hidden. Three ZoomIn commands and
    // about 600 ms of waiting must leave it unchanged.
    const int frames = view->FramesDrawn();
    for (int i = 0; i < 3; ++i) {
        main->Commands().Run(cmd::ZoomIn);
        QTest::qWait(100);
    }
    QTest::qWait(300);
    QCOMPARE(view->FramesDrawn(), frames);

    // Exit leaves no window open, the floating map included.
    QVERIFY(main->Commands().Run(cmd::Exit));
    for (QWindow* top : QGuiApplication::topLevelWindows())
        QVERIFY2(!top->isVisible(), qPrintable(top->objectName()));
}

// The test class is declared in this .cpp file, so its moc output is included at the end.
QTEST_MAIN(View3DTest)
#include "View3DTest.moc"
