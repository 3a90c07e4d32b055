// Saved drawings in the window: Save Drawing writes the window's drawing and
// the window becomes that file's; opening the file (the recent list, the
// command line's name, Open RDF File) shows it as saved without a layout;
// Reload from Source loads the graph anew; a failed save or a damaged file
// gives one message and changes nothing.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "TestSupport.h"
#include "document/COrbDoc.h"
#include "ui/drawing/CGraphCtrl.h"
#include "ui/drawing/DrawingController.h"
#include "ui/drawing/GraphFrame.h"
#include "ui/frame/CommandRegistry.h"
#include "ui/frame/CommandTable.h"
#include "ui/frame/MainFrame.h"

using namespace ui;

namespace {

const char* kQuads =
    "<http://e/a> <http://e/p> <http://e/b> .\n"
    "<http://e/a> <http://e/p> <http://e/c> <http://g/1> .\n"
    "<http://e/c> <http://e/p> \"d\" <http://g/1> .\n"
    "<http://e/x> <http://e/p> <http://e/y> <http://g/2> .\n";

std::vector<std::pair<float, float>> Corners(const document::COrbDoc& doc) {
    std::vector<std::pair<float, float>> corners;
    for (const layout::CGraphNode& node : doc.m_graph)
        corners.emplace_back(node.left, node.top);
    return corners;
}

}  // namespace

class DrawingFileWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { uitest::UseTemporarySettings(); }
    void init();
    void cleanup() { m_test.reset(); }
    void savedDrawingOpensAsSavedAndReloadsFromItsSource();
    void failedSaveAndDamagedFileChangeNothing();

private:
    QString Write(const QString& name, const std::string& content) {
        const QString path = m_dir.filePath(name);
        std::ofstream(path.toStdString(), std::ios::binary) << content;
        return path;
    }
    QList<CGraphFrame*> Frames() { return m_test->app->MainFrame()->GraphFrames(); }
    bool Run(int id) { return m_test->app->MainFrame()->Commands().Run(id); }
    // Opens the quads file whole and lays it out as a tree.
    CGraphFrame* OpenQuads();

    QTemporaryDir m_dir;
    std::unique_ptr<uitest::TestApp> m_test;
};

void DrawingFileWindowTest::init() {
    m_test = std::make_unique<uitest::TestApp>(std::string("http://127.0.0.1:1/"));
    QVERIFY(m_test->Start());
    m_test->messages.entries.clear();  // the store of the test answers nothing
}

CGraphFrame* DrawingFileWindowTest::OpenQuads() {
    m_test->prompts.graphChoices = {GraphChoice{}};
    m_test->app->OpenRdfFile(Write("graphs.nq", kQuads));
    if (!uitest::WaitForTasks(*m_test->app) || Frames().size() != 1)
        return nullptr;
    CGraphFrame* frame = Frames()[0];
    frame->Controller().RunLayout(layout::kHierarchical);
    if (!uitest::WaitForTasks(*m_test->app))
        return nullptr;
    return frame;
}

void DrawingFileWindowTest::savedDrawingOpensAsSavedAndReloadsFromItsSource() {
    CGraphFrame* frame = OpenQuads();
    QVERIFY(frame);
    // A file's window is named after the file.
    QCOMPARE(frame->TabTitle(), QStringLiteral("graphs.nq"));
    const auto corners = Corners(frame->Document());
    frame->GraphCtrl()->SetZoom(150, QPoint(0, 0));
    const QString saved = m_dir.filePath(QStringLiteral("tree.orb"));
    m_test->prompts.exportFiles = {ExportFileAnswer{saved}};
    QVERIFY(Run(cmd::SaveDrawing));
    QCOMPARE(m_test->prompts.exportQuestions.size(), size_t(1));
    QCOMPARE(m_test->prompts.exportQuestions[0].defaultSuffix, QStringLiteral("orb"));
    QCOMPARE(m_test->messages.Texts(), std::vector<std::string>{});
    QVERIFY(QFile::exists(saved));
    // The window is the file's now: its title, the recent list, and Save
    // writes there again without asking.
    QCOMPARE(frame->TabTitle(), QStringLiteral("tree.orb"));
    const QString url = QStringLiteral("file://") + saved;
    QVERIFY(m_test->app->RecentFiles().Entries().contains(url));
    QVERIFY(Run(cmd::SaveDrawing));
    QCOMPARE(m_test->prompts.exportQuestions.size(), size_t(1));

    frame->close();
    QVERIFY(QTest::qWaitFor([this] { return Frames().isEmpty(); }));
    QVERIFY(m_test->app->OpenDocumentFile(url));
    QCOMPARE(Frames().size(), 1);
    frame = Frames()[0];
    QVERIFY(!frame->Controller().LayoutRunning());
    QCOMPARE(frame->Document().LayoutKind(), layout::kHierarchical);
    QCOMPARE(Corners(frame->Document()), corners);
    QCOMPARE(frame->GraphCtrl()->Zoom(), 150);
    QCOMPARE(frame->TabTitle(), QStringLiteral("tree.orb"));
    // Opened again: the same window comes to the front.
    m_test->app->OpenRdfFile(saved);
    QCOMPARE(Frames().size(), 1);

    // Reload from Source: the quads file again, in a window of its own, which
    // asks which graphs to draw as any open of the file does.
    m_test->prompts.graphChoices = {GraphChoice{false, "http://g/1"}};
    QVERIFY(Run(cmd::ReloadFromSource));
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    QCOMPARE(Frames().size(), 2);
    QCOMPARE(m_test->messages.Texts(), std::vector<std::string>{});
}

void DrawingFileWindowTest::failedSaveAndDamagedFileChangeNothing() {
    CGraphFrame* frame = OpenQuads();
    QVERIFY(frame);
    // A folder stands where the file would go: the save fails and the folder stays.
    const QString folder = m_dir.filePath(QStringLiteral("taken.orb"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/inside")));
    m_test->prompts.exportFiles = {ExportFileAnswer{folder}};
    QVERIFY(Run(cmd::SaveDrawingAs));
    QCOMPARE(m_test->messages.entries.size(), size_t(1));
    QVERIFY2(m_test->messages.entries[0].text.starts_with("The drawing could not be saved to " +
                                                          folder.toStdString()),
             m_test->messages.entries[0].text.c_str());
    QVERIFY(QFileInfo(folder + QStringLiteral("/inside")).isDir());
    QCOMPARE(frame->TabTitle(), QStringLiteral("graphs.nq"));

    // A damaged drawing: one message naming it, and no window.
    const QString damaged = Write(QStringLiteral("damaged.orb"), "ORB-DRAWING 1\n{\"nodes\":[");
    m_test->messages.entries.clear();
    QVERIFY(m_test->app->OpenDocumentFile(damaged));
    QCOMPARE(Frames().size(), 1);
    QCOMPARE(m_test->messages.entries.size(), size_t(1));
    QCOMPARE(m_test->messages.entries[0].text,
             "The drawing " + damaged.toStdString() + " is cut short (it ends inside its header).");
}

QTEST_MAIN(DrawingFileWindowTest)
#include "DrawingFileWindowTest.moc"
