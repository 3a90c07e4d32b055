// The export commands of a graph window on the bundled store: RDF/XML of the
// graph, SVG of the layout, and exactly what the window shows as PNG, JPEG
// and GIF, with their dialogs' remembered paths and their failures.
#include <gif_lib.h>
#include <unistd.h>

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <memory>
#include <set>
#include <tuple>

#include "TarnStoreProcess.h"
#include "TestSupport.h"
#include "document/TextRdfExport.h"
#include "ui/drawing/CGraphCtrl.h"
#include "ui/drawing/ExportCommands.h"
#include "ui/drawing/GraphFrame.h"
#include "ui/frame/CommandRegistry.h"
#include "ui/frame/CommandTable.h"
#include "ui/frame/MainFrame.h"

using namespace ui;

namespace {

// Store URL plus "?graph=" and the graph name percent-encoded, as the window's open command takes
// it.
QString GraphUrl(const testsupport::TarnStoreProcess& store, const QString& name) {
    return QString::fromStdString(store.StoreUrl()) +
           "?graph=" + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

// Scripted answer to an export dialog: the chosen path, a picture scale (2 doubles the size) and a
// quality (95 is passed for JPEG).
ExportFileAnswer Answer(const QString& path, int scale = 1, int quality = -1) {
    return ExportFileAnswer{path, scale, quality};
}

// Pixels that differ between two pictures of one size.
int DifferentPixels(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size())
        return -1;
    int different = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column)
            different += x.pixel(column, row) != y.pixel(column, row);
    return different;
}

// The messages shown, one per line, for a failure report.
QByteArray Shown(const rdf::RecordingMessageSink& messages) {
    // Joins the shown messages one per line, for QVERIFY2's failure text.
    QByteArray text;
    for (const std::string& shown : messages.Texts())
        text += QByteArray::fromStdString(shown) + '\n';
    return text;
}

}  // namespace

using uitest::ScriptedPrompts;

// Each test gets a fresh application and a fresh temporary directory, so the directory listings
// see only that test's files.
class ExportCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rdfExportWritesTheGraphAndRemembersItsPath();
    void rdfExportFailuresAreReportedAndLeaveNoFile();
    void pictureIsExactlyWhatTheWindowShows();
    void pictureOfASelectionHasItsFadedColours();
    void gifIsReadByQtAndByGiflib();
    void picturePathIsSharedAndTakesTheFormatsSuffix();
    void unwritablePictureGivesErrorInSavingFile();
    void svgHoldsEveryBoxOfTheLayout();
    void drawingExportsAreOffIn3D();
    void exportDialogAddsTheChosenFormatsSuffix();

private:
    CGraphFrame* OpenPeople();
    CommandRegistry& Commands() { return m_test->app->MainFrame()->Commands(); }
    ScriptedPrompts& Prompts() { return m_test->prompts; }
    std::unique_ptr<testsupport::TarnStoreProcess> m_store;
    std::unique_ptr<uitest::TestApp> m_test;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// One store process for all tests; settings redirected before any application exists.
void ExportCommandsTest::initTestCase() {
    uitest::UseTemporarySettings();
    m_store = std::make_unique<testsupport::TarnStoreProcess>();
}

// A fixed window size keeps the grabbed pictures the same size between runs.
void ExportCommandsTest::init() {
    m_test = std::make_unique<uitest::TestApp>(m_store->StoreUrl());
    QVERIFY(m_test->Start());
    m_test->app->MainFrame()->resize(1000, 700);
    m_dir = std::make_unique<QTemporaryDir>();
}

// The application goes first, then the directory its exports were written to.
void ExportCommandsTest::cleanup() {
    m_test.reset();
    m_dir.reset();
}

// Command states are refreshed after opening, so the export actions are on before Run is called.
CGraphFrame* ExportCommandsTest::OpenPeople() {
    CGraphFrame* frame = uitest::OpenAndWait(
        *m_test->app,
        GraphUrl(*m_store, QStringLiteral("http://graphs.tarndb.org/library/people")));
    if (frame)
        Commands().UpdateStates();
    return frame;
}

// Each Run takes the next scripted answer: the path first, then std::nullopt, which is a cancelled
// dialog.
void ExportCommandsTest::rdfExportWritesTheGraphAndRemembersItsPath() {
    QVERIFY(OpenPeople());
    const QString first = m_dir->filePath("people.rdf");
    Prompts().exportFiles = {Answer(first), std::nullopt};
    QVERIFY(Commands().Run(cmd::ExportRdf));
    QVERIFY2(m_test->messages.entries.empty(), Shown(m_test->messages).constData());
    QFile file(first);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // RDF/XML: XML declaration, a DOCTYPE, rdf:type elements, and the closing rdf:RDF as the last
    // line.
    QVERIFY(text.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE rdf:RDF [\n"));
    QVERIFY(text.contains("<rdf:type rdf:resource="));
    QVERIFY(text.endsWith("</rdf:RDF>\n"));
    // The dialog: the command's caption, its filters, no path the first time, the
    // first file's path the second time; cancelling writes nothing.
    QCOMPARE(Prompts().exportQuestions.size(), size_t(1));
    const ExportFileQuestion& question = Prompts().exportQuestions[0];
    QCOMPARE(question.caption,
             QStringLiteral("Export graph in XML/RDF, Turtle, N-Triples, N-Quads or TriG"));
    // NameFilters splits the filter string into the dialog's entries, in this order.
    QCOMPARE(NameFilters(question.filter),
             (QStringList{"XML/RDF (*.rdf)", "Turtle (*.ttl)", "N-Triples (*.nt)", "N-Quads (*.nq)",
                          "TriG (*.trig)", "XML/RDF (*.xml)", "All Files (*)"}));
    QCOMPARE(question.defaultSuffix, QStringLiteral("rdf"));
    QVERIFY(question.initialPath.isEmpty());
    // The RDF dialog offers no picture options.
    QVERIFY(!question.imageOptions);
    // The cancelled second run is offered the first file's path, and writes nothing: the directory
    // still holds only people.rdf.
    QVERIFY(Commands().Run(cmd::ExportRdf));
    QCOMPARE(Prompts().exportQuestions[1].initialPath, first);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"people.rdf"});

    // The name's ending chooses Turtle or N-Triples.
    Prompts().exportFiles = {Answer(m_dir->filePath("people.ttl")),
                             Answer(m_dir->filePath("people.nt"))};
    QVERIFY(Commands().Run(cmd::ExportRdf));
    QVERIFY(Commands().Run(cmd::ExportRdf));
    QVERIFY2(m_test->messages.entries.empty(), Shown(m_test->messages).constData());
    QFile turtle(m_dir->filePath("people.ttl"));
    QVERIFY(turtle.open(QIODevice::ReadOnly));
    const QByteArray turtleText = turtle.readAll();
    QVERIFY(turtleText.startsWith("@prefix "));
    QVERIFY(turtleText.contains("\n    a "));
    QFile ntriples(m_dir->filePath("people.nt"));
    QVERIFY(ntriples.open(QIODevice::ReadOnly));
    const QByteArray ntriplesText = ntriples.readAll();
    QVERIFY(ntriplesText.startsWith("<") || ntriplesText.startsWith("_:"));
    QVERIFY(ntriplesText.contains("<http://www.w3.org/1999/02/22-rdf-syntax-ns#type>"));
}

void ExportCommandsTest::rdfExportFailuresAreReportedAndLeaveNoFile() {
    QVERIFY(OpenPeople());
    // The folder does not exist, so the file cannot be created: one warning that starts with the
    // quoted path, and no file.
    const QString missing = m_dir->filePath("no/such/folder/people.rdf");
    Prompts().exportFiles = {Answer(missing)};
    QVERIFY(Commands().Run(cmd::ExportRdf));
    QCOMPARE(m_test->messages.entries.size(), size_t(1));
    const auto& entry = m_test->messages.entries[0];
    QVERIFY(entry.warning);
    QVERIFY2(QString::fromStdString(entry.text).startsWith("could not create '" + missing + "'"),
             entry.text.c_str());
    QVERIFY(!QFile::exists(missing));

    // A failed export leaves the earlier file as it was.
    const QString earlier = m_dir->filePath("earlier.rdf");
    {
        QFile file(earlier);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("earlier");
    }
    // Read and search rights only: no new file can be made in the directory. The rights are
    // restored after the export so the directory can be removed.
    QFile(m_dir->path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    Prompts().exportFiles = {Answer(earlier)};
    QVERIFY(Commands().Run(cmd::ExportRdf));
    QFile(m_dir->path())
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (::geteuid() != 0) {  // root writes anywhere
        QCOMPARE(m_test->messages.entries.size(), size_t(2));
        QFile file(earlier);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("earlier"));
        // Only earlier.rdf is listed, so the failed export left no other file behind.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"earlier.rdf"});
    }
}

// At zoom 200 and scrolled right, the export must follow the view's origin and zoom. The
// viewport's grab is the reference picture.
void ExportCommandsTest::pictureIsExactlyWhatTheWindowShows() {
    CGraphFrame* frame = OpenPeople();
    QVERIFY(frame);
    ui::CGraphCtrl* view = frame->GraphCtrl();
    view->SetZoom(200, QPoint(0, 0));
    view->ScrollTo(QPoint(400, 100));
    QVERIFY(view->Origin().x() > 0);
    const QImage grab = view->viewport()->grab().toImage();
    QCOMPARE(grab.size(), view->ClientSize());

    const QString png = m_dir->filePath("view.png");
    const QString twice = m_dir->filePath("twice.png");
    const QString jpeg = m_dir->filePath("view.jpg");
    // Three answers for three runs: plain PNG, PNG at scale 2, JPEG at quality 95.
    Prompts().exportFiles = {Answer(png), Answer(twice, 2), Answer(jpeg, 1, 95)};
    QVERIFY(Commands().Run(cmd::ExportPng));
    QVERIFY(Commands().Run(cmd::ExportPng));
    QVERIFY(Commands().Run(cmd::ExportJpeg));
    QVERIFY2(m_test->messages.entries.empty(), Shown(m_test->messages).constData());
    // PNG is lossless: it must match the grab pixel for pixel.
    QCOMPARE(DifferentPixels(QImage(png), grab), 0);
    // Twice the size: each window pixel is a square of four.
    const QImage big = QImage(twice).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(big.size(), grab.size() * 2);
    // Shrunk back by picking pixels, the doubled picture may differ in under a tenth of its
    // pixels; for a 900×600 viewport that is under 54000.
    QCOMPARE(DifferentPixels(big.scaled(grab.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation),
                             grab) < grab.width() * grab.height() / 10,
             true);
    // JPEG is lossy, so only its size is checked. The quality question is asked only for JPEG,
    // while PNG still gets the picture options.
    QCOMPARE(QImage(jpeg).size(), grab.size());
    QVERIFY(Prompts().exportQuestions[2].jpegQuality);
    QVERIFY(!Prompts().exportQuestions[0].jpegQuality);
    QVERIFY(Prompts().exportQuestions[0].imageOptions);
}

// With only the first node selected, every other node is drawn faded. SceneChanged redraws before
// the grab, so the export must match the grab.
void ExportCommandsTest::pictureOfASelectionHasItsFadedColours() {
    CGraphFrame* frame = OpenPeople();
    QVERIFY(frame);
    const QString plain = m_dir->filePath("plain.png");
    const QString selected = m_dir->filePath("selected.png");
    Prompts().exportFiles = {Answer(plain), Answer(selected)};
    QVERIFY(Commands().Run(cmd::ExportPng));
    // A selection of one node: every other node is drawn faded.
    bool first = true;
    for (layout::CGraphNode& node : frame->Document().m_graph) {
        node.selected = first;
        first = false;
    }
    frame->SceneChanged();
    const QImage grab = frame->GraphCtrl()->viewport()->grab().toImage();
    QVERIFY(Commands().Run(cmd::ExportPng));
    QCOMPARE(DifferentPixels(QImage(selected), grab), 0);
    // More than 100 differing pixels shows the fading is really in the exported picture.
    QVERIFY(DifferentPixels(QImage(selected), QImage(plain)) > 100);
}

// The GIF is checked against the grab with Qt and also opened and fully read with giflib.
void ExportCommandsTest::gifIsReadByQtAndByGiflib() {
    CGraphFrame* frame = OpenPeople();
    QVERIFY(frame);
    const QImage grab = frame->GraphCtrl()->viewport()->grab().toImage();
    const QString gif = m_dir->filePath("view.gif");
    Prompts().exportFiles = {Answer(gif)};
    QVERIFY(Commands().Run(cmd::ExportGif));
    QVERIFY2(m_test->messages.entries.empty(), Shown(m_test->messages).constData());
    const QImage read(gif);
    QCOMPARE(read.size(), grab.size());
    // The 256 most frequent colours are exact: nearly every pixel of a drawing.
    QVERIFY(DifferentPixels(read, grab) < grab.width() * grab.height() / 50);
    int error = 0;
    GifFileType* file = DGifOpenFileName(gif.toLocal8Bit().constData(), &error);
    QVERIFY(file);
    // DGifSlurp reads every image and extension; the screen size must equal the grab and the file
    // must hold a single image.
    QCOMPARE(DGifSlurp(file), GIF_OK);
    QCOMPARE(file->SWidth, grab.width());
    QCOMPARE(file->SHeight, grab.height());
    QCOMPARE(file->ImageCount, 1);
    DGifCloseFile(file, &error);
}

// PNG, GIF and SVG share one remembered path whose suffix follows the format: shot.png is offered
// as shot.gif and shot.svg. RDF keeps its own.
void ExportCommandsTest::picturePathIsSharedAndTakesTheFormatsSuffix() {
    QVERIFY(OpenPeople());
    const QString png = m_dir->filePath("shot.png");
    Prompts().exportFiles = {Answer(png), std::nullopt, std::nullopt, std::nullopt};
    QVERIFY(Commands().Run(cmd::ExportPng));
    QVERIFY(Commands().Run(cmd::ExportGif));
    QVERIFY(Commands().Run(cmd::ExportSvg));
    QVERIFY(Commands().Run(cmd::ExportRdf));
    const auto& asked = Prompts().exportQuestions;
    QCOMPARE(asked.size(), size_t(4));
    QVERIFY(asked[0].initialPath.isEmpty());
    QCOMPARE(asked[1].initialPath, m_dir->filePath("shot.gif"));
    QCOMPARE(NameFilters(asked[1].filter), QStringList{"Graphics Interchange Format (*.gif)"});
    QCOMPARE(asked[2].initialPath, m_dir->filePath("shot.svg"));
    QVERIFY(asked[3].initialPath.isEmpty());  // RDF/XML keeps a path of its own
    // Cancelled dialogs change nothing.
    ExportCommands* commands = nullptr;
    // The ExportCommands object is found among the main frame's children; the last one found is
    // kept.
    for (QObject* child : m_test->app->MainFrame()->children())
        if (auto* found = dynamic_cast<ExportCommands*>(child))
            commands = found;
    QVERIFY(commands);
    // The three cancelled dialogs left the remembered path at the PNG file.
    QCOMPARE(commands->PicturePath(), png);
}

void ExportCommandsTest::unwritablePictureGivesErrorInSavingFile() {
    QVERIFY(OpenPeople());
    // Each picture format into a folder that does not exist: one warning starting with
    // kErrorInSavingFile, and no file.
    for (int id : {cmd::ExportGif, cmd::ExportPng, cmd::ExportJpeg, cmd::ExportSvg}) {
        m_test->messages.entries.clear();
        const QString path = m_dir->filePath("missing/picture");
        Prompts().exportFiles = {Answer(path)};
        QVERIFY(Commands().Run(id));
        QCOMPARE(m_test->messages.entries.size(), size_t(1));
        QVERIFY(m_test->messages.entries[0].warning);
        QVERIFY2(m_test->messages.entries[0].text.starts_with(kErrorInSavingFile),
                 m_test->messages.entries[0].text.c_str());
        QVERIFY(!QFile::exists(path));
    }
    // Not even the missing folder was created.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{});
}

// The SVG holds the whole layout: its viewBox is the document's extent at any zoom.
void ExportCommandsTest::svgHoldsEveryBoxOfTheLayout() {
    CGraphFrame* frame = OpenPeople();
    QVERIFY(frame);
    frame->GraphCtrl()->SetZoom(300,
                                QPoint(0, 0));  // the SVG is the whole layout, whatever the zoom
    const QString svg = m_dir->filePath("people.svg");
    Prompts().exportFiles = {Answer(svg)};
    QVERIFY(Commands().Run(cmd::ExportSvg));
    QVERIFY2(m_test->messages.entries.empty(), Shown(m_test->messages).constData());
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    const layout::Extent extent = frame->Document().m_extent;
    QCOMPARE(renderer.viewBox(), QRect(0, 0, extent.width, extent.height));
    // Every box is a rectangle (its fill and its frame share one); the page's
    // white background is one more.
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Collects each <rect>'s x, y, width and height. The set keeps one entry per distinct box,
    // since fill and frame share a rectangle: for 40 nodes, 41 entries with the background.
    static const QRegularExpression rect(
        R"re(<rect[^>]*x="([-0-9.e]+)"[^>]*y="([-0-9.e]+)"[^>]*width="([0-9.e]+)"[^>]*height="([0-9.e]+)")re");
    std::set<std::tuple<QString, QString, QString, QString>> boxes;
    for (auto match = rect.globalMatch(text); match.hasNext();) {
        const auto m = match.next();
        boxes.insert({m.captured(1), m.captured(2), m.captured(3), m.captured(4)});
    }
    QCOMPARE(boxes.size(), frame->Document().m_graph.size() + 1);
}

// In 3D the SVG and picture exports turn off; RDF export, which needs no drawing, stays on.
void ExportCommandsTest::drawingExportsAreOffIn3D() {
    CGraphFrame* frame = OpenPeople();
    QVERIFY(frame);
    for (int id : {cmd::ExportRdf, cmd::ExportSvg, cmd::ExportGif, cmd::ExportPng, cmd::ExportJpeg})
        QVERIFY(Commands().Action(id)->isEnabled());
    frame->Document().SetLayoutKind(layout::k3D);
    Commands().UpdateStates();
    QVERIFY(Commands().Action(cmd::ExportRdf)->isEnabled());
    for (int id : {cmd::ExportSvg, cmd::ExportGif, cmd::ExportPng, cmd::ExportJpeg})
        QVERIFY(!Commands().Action(id)->isEnabled());
}

// The save dialog as a user works it: another file type chosen in its combo
// box, then a name typed without a suffix, which gets the chosen type's.
void ExportCommandsTest::exportDialogAddsTheChosenFormatsSuffix() {
    // The non-native dialog has Qt's own widgets, so its file type combo box can be found by name.
    // SuffixFollowsFilter makes the default suffix follow the chosen filter.
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(NameFilters(QString::fromLatin1(document::kGraphFileFilter)));
    dialog.setDefaultSuffix(QStringLiteral("rdf"));
    SuffixFollowsFilter(dialog);
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types != nullptr);
    const struct {
        const char* filter;
        const char* suffix;
    } cases[] = {{"Turtle (*.ttl)", "ttl"},
                 {"N-Triples (*.nt)", "nt"},
                 {"All Files (*)", "nt"},  // no suffix of its own: the last one stays
                 {"XML/RDF (*.rdf)", "rdf"}};
    for (const auto& c : cases) {
        const int index = types->findText(QString::fromLatin1(c.filter));
        QVERIFY2(index >= 0, c.filter);
        // What the combo box does when the user picks an entry.
        types->setCurrentIndex(index);
        emit types->activated(index);
        emit types->textActivated(types->itemText(index));
        QCOMPARE(dialog.defaultSuffix(), QString::fromLatin1(c.suffix));
    }
    // With several patterns, the suffix is the first one's.
    QCOMPARE(SuffixOfNameFilter(QStringLiteral("Images (*.png *.jpg)")), QStringLiteral("png"));
}

// Runs each slot with init and cleanup around it.
QTEST_MAIN(ExportCommandsTest)
#include "ExportCommandsTest.moc"
