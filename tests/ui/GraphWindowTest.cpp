// Graph windows on the bundled store: opening, layouts and their rules, zoom,
// style commands seen in the drawn pixels, closing.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <memory>

#include "TarnStoreProcess.h"
#include "TestSupport.h"
#include "layout/CLayout.h"
#include "layout/OverlapRemoval.h"
#include "render/ZoomRules.h"
#include "ui/catalog/CatalogPanel.h"
#include "ui/catalog/CatalogTreeCtrl.h"
#include "ui/drawing/CGraphCtrl.h"
#include "ui/drawing/CMiniMap.h"
#include "ui/drawing/GraphFrame.h"
#include "ui/frame/CommandRegistry.h"
#include "ui/frame/CommandTable.h"
#include "ui/frame/MainFrame.h"
#include "ui/frame/Ribbon.h"
#include "ui/style/ColourButton.h"
#include "ui/style/StyleRibbonBinding.h"

using namespace ui;

namespace {
const QString kPeople = "http://graphs.tarndb.org/library/people";

QString GraphUrl(const testsupport::TarnStoreProcess& store, const QString& name) {
    return QString::fromStdString(store.StoreUrl()) +
           "?graph=" + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

// The first resource node whose box lies wholly inside the window's picture,
// at real size with the drawing's top left at `origin` in the window (a
// drawing smaller than the window is shown in its middle).
const layout::CGraphNode* VisibleResource(const CGraphFrame& frame, QSize window, QPoint origin) {
    for (const layout::CGraphNode& node : frame.Document().m_graph) {
        if (node.IsLiteral() || node.width < 8 || node.height < 8)
            continue;
        const QRectF box = QRectF(node.left, node.top, node.width, node.height).translated(origin);
        if (box.left() >= 0 && box.top() >= 0 && box.right() < window.width() - 2 &&
            box.bottom() < window.height() - 2)
            return &node;
    }
    return nullptr;
}
// The window's top left at real size, where window pixels are drawing units.
void ShowTopLeftAtRealSize(ui::CGraphCtrl* view) {
    view->SetZoom(100, QPoint(0, 0));
    view->ScrollTo(QPoint(0, 0));
}

// How many boxes lie wholly inside what the view shows.
int BoxesInView(const CGraphFrame& frame) {
    const ui::CGraphCtrl* view = frame.GraphCtrl();
    const QRectF shown =
        render::VisibleDrawingRect(view->Origin(), view->ClientSize(), view->Zoom());
    int boxes = 0;
    for (const layout::CGraphNode& node : frame.Document().m_graph)
        boxes += shown.contains(QRectF(node.left, node.top, node.width, node.height));
    return boxes;
}
}  // namespace

class GraphWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void openGraphFromStore();
    void openingTheSameUrlBringsItToTheFront();
    void failedLoadLeavesNoWindow();
    void cancelledLoadLeavesNothingOpen();
    void passwordsStayOutOfWhatIsShown();
    void layoutCommandsAndTheirCheckMarks();
    void layoutEnableRulesFollowTheNodeCount_data();
    void layoutEnableRulesFollowTheNodeCount();
    void zoomCommandsAndTheirRules();
    void rubberBandZoom();
    void styleCommandsChangeTheDrawing();
    void refreshLaysOutBoxesGrownByAStyle();
    void viewTogglesLayOutWhatIsShownPerWindow();
    void labelHiddenDisablesTheFontControls();
    void saveStyleAsPutsItInTheCatalog();
    void closingTheWindow();
    void onlyTheActiveTabHasACloseButton();
    void applyingANamedStyle();
    void layoutsRunInTheWorkerProcess();

private:
    CGraphFrame* OpenPeople();
    std::unique_ptr<testsupport::TarnStoreProcess> m_store;
    std::unique_ptr<uitest::TestApp> m_test;
};

void GraphWindowTest::initTestCase() {
    uitest::UseTemporarySettings();
    m_store = std::make_unique<testsupport::TarnStoreProcess>();
}

void GraphWindowTest::init() {
    m_test = std::make_unique<uitest::TestApp>(m_store->StoreUrl());
    QVERIFY(m_test->Start());
    m_test->app->MainFrame()->resize(1200, 800);
}

void GraphWindowTest::cleanup() {
    m_test.reset();
}

CGraphFrame* GraphWindowTest::OpenPeople() {
    return uitest::OpenAndWait(*m_test->app, GraphUrl(*m_store, kPeople));
}

void GraphWindowTest::openGraphFromStore() {
    CGraphFrame* frame = OpenPeople();
    QVERIFY(frame);
    CMainFrame* main = m_test->app->MainFrame();
    QCOMPARE(main->GraphFrames().size(), 1);
    QCOMPARE(main->ActiveGraphFrame(), frame);
    QVERIFY(frame->Document().m_graph.size() > 10);
    QCOMPARE(frame->Document().LayoutKind(), layout::kForceDirected);
    QVERIFY(frame->Document().m_extent.width > 50);
    // The tab shows the graph name's last segment, its tool-tip the whole name.
    QCOMPARE(frame->TabTitle(), QString("people"));
    auto* tabs = main->MdiArea()->findChild<QTabBar*>();
    QVERIFY(tabs);
    QCOMPARE(tabs->tabText(0), QString("people"));
    QCOMPARE(tabs->tabToolTip(0), kPeople);
    // The view shows the force-directed layout; the mini-map follows the view.
    main->UpdateCommandStates();
    QVERIFY(main->Commands().Action(291)->isChecked());
    QVERIFY(!main->Commands().Action(292)->isChecked());
    QCOMPARE(main->MiniMap()->View(), frame->GraphCtrl());
    const QImage* miniMap = frame->GraphCtrl()->MinimapImage();
    QVERIFY(miniMap);
    QCOMPARE(std::max(miniMap->width(), miniMap->height()), 255);
    // The recent list holds the URL.
    QCOMPARE(m_test->app->RecentFiles().Entries().front(), GraphUrl(*m_store, kPeople));
    QVERIFY(m_test->messages.entries.empty());
}

void GraphWindowTest::openingTheSameUrlBringsItToTheFront() {
    CGraphFrame* first = OpenPeople();
    QVERIFY(first);
    CGraphFrame* other = uitest::OpenAndWait(
        *m_test->app, GraphUrl(*m_store, "http://graphs.tarndb.org/org/branches"));
    QVERIFY(other && other != first);
    QCOMPARE(m_test->app->MainFrame()->ActiveGraphFrame(), other);
    const auto requests = [this] {
        const std::string log = m_store->LogText();
        size_t count = 0;
        for (size_t at = log.find("library%2Fpeople"); at != std::string::npos;
             at = log.find("library%2Fpeople", at + 1))
            ++count;
        return count;
    };
    const size_t before = requests();
    QCOMPARE(OpenPeople(), first);
    QCOMPARE(m_test->app->MainFrame()->ActiveGraphFrame(), first);
    QCOMPARE(m_test->app->MainFrame()->GraphFrames().size(), 2);
    QCOMPARE(requests(), before);
    // Running the same URL as a new document gives a second window.
    QVERIFY(uitest::OpenNewAndWait(*m_test->app, GraphUrl(*m_store, kPeople)) != first);
    QCOMPARE(m_test->app->MainFrame()->GraphFrames().size(), 3);
}

void GraphWindowTest::failedLoadLeavesNoWindow() {
    QVERIFY(!uitest::OpenAndWait(*m_test->app,
                                 GraphUrl(*m_store, "http://graphs.tarndb.org/no/such/graph")));
    QCOMPARE(m_test->app->MainFrame()->GraphFrames().size(), 0);
    QCOMPARE(m_test->app->MainFrame()->MdiArea()->subWindowList().size(), 0);
    QVERIFY(!m_test->messages.entries.empty());
    QVERIFY(m_test->app->RecentFiles().Entries().isEmpty());
    // A store that does not answer.
    m_test->messages.entries.clear();
    QVERIFY(!uitest::OpenAndWait(*m_test->app, "http://127.0.0.1:1/store?graph=x"));
    QCOMPARE(m_test->app->MainFrame()->GraphFrames().size(), 0);
    QVERIFY(!m_test->messages.entries.empty());
}

// A graph URL with a user name and password: the graph opens, and neither its
// tab, its nodes nor the messages of failed loads show them.
void GraphWindowTest::passwordsStayOutOfWhatIsShown() {
    QString url = GraphUrl(*m_store, kPeople);
    url.replace(QStringLiteral("http://"), QStringLiteral("http://alice:se%23cret@"));
    CGraphFrame* frame = uitest::OpenAndWait(*m_test->app, url);
    QVERIFY(frame);
    for (const QString& shown : {frame->TabTitle(), frame->TabToolTip()}) {
        QVERIFY2(!shown.contains(QStringLiteral("alice")), qPrintable(shown));
        QVERIFY2(!shown.contains(QStringLiteral("cret")), qPrintable(shown));
    }
    QVERIFY(frame->Document().m_graph.size() > 10);
    for (const layout::CGraphNode& node : frame->Document().m_graph) {
        QVERIFY2(node.Label().find("cret") == std::string::npos, std::string(node.Label()).c_str());
        QVERIFY2(node.Term().Uri().find("cret") == std::string::npos, node.Term().Uri().c_str());
    }
    QVERIFY(m_test->messages.entries.empty());
    for (const char* bad : {"http://alice:se#cret@127.0.0.1:1/store?graph=x",
                            "http://alice:se#cret@h:99x/store?graph=x",
                            "http://alice:se/cr?et@h:99x/store?graph=x"}) {
        m_test->messages.entries.clear();
        QVERIFY(!uitest::OpenAndWait(*m_test->app, QString::fromUtf8(bad)));
        QVERIFY(!m_test->messages.entries.empty());
        for (const auto& entry : m_test->messages.entries) {
            QVERIFY2(entry.text.find("cret") == std::string::npos, entry.text.c_str());
            QVERIFY2(entry.text.find("alice") == std::string::npos, entry.text.c_str());
        }
    }
}

void GraphWindowTest::cancelledLoadLeavesNothingOpen() {
    // A store that sends the start of a long reply, then nothing more.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> clients;
    connect(&server, &QTcpServer::newConnection, this, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        clients << socket;
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            socket->readAll();
            socket->write(
                "HTTP/1.1 200 OK\r\nContent-Type: application/rdf+xml\r\n"
                "Content-Length: 1000000\r\n\r\n<?xml version=\"1.0\"?>\n"
                "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                "<rdf:Description rdf:about=\"http://example.org/a\">"
                "<rdf:value>1</rdf:value></rdf:Description>\n" +
                // The loader reads the first kilobyte before it chooses a reader.
                QByteArray(1100, ' '));
        });
    });
    // Press Cancel once the progress dialog shows what arrived.
    QString shown;
    int statusMaximum = -1;
    QProgressBar* status = m_test->app->MainFrame()->ProgressBar();
    QTimer presser;
    connect(&presser, &QTimer::timeout, this, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QProgressDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            const QString text = dialog->labelText();
            if (!text.startsWith("Received"))
                continue;
            shown = text;
            // The status bar's progress bar follows the load (its size is known).
            statusMaximum = status->maximum();
            QPushButton* cancel = dialog->findChild<QPushButton*>();
            QVERIFY(cancel);
            cancel->click();
            presser.stop();
        }
    });
    presser.start(50);
    const QString url = QString("http://127.0.0.1:%1/store?graph=slow").arg(server.serverPort());
    QVERIFY(!uitest::OpenAndWait(*m_test->app, url));
    QVERIFY2(shown.contains("1 triples parsed"), qPrintable(shown));
    QCOMPARE(statusMaximum, 1000);
    QTRY_COMPARE(status->maximum(), 100);  // empty again (once the window is idle)
    QTRY_COMPARE(status->value(), 0);
    QCOMPARE(m_test->app->MainFrame()->GraphFrames().size(), 0);
    for (const auto& entry : m_test->messages.entries)
        qWarning("%s", entry.text.c_str());
    QVERIFY(m_test->messages.entries.empty());
    QVERIFY(m_test->app->RecentFiles().Entries().isEmpty());
    // The window works on: the next load opens.
    QVERIFY(OpenPeople());
    qDeleteAll(clients);
}

void GraphWindowTest::layoutCommandsAndTheirCheckMarks() {
    CGraphFrame* frame = OpenPeople();
    QVERIFY(frame);
    CommandRegistry& commands = m_test->app->MainFrame()->Commands();
    for (int id : {295, 294, 292, 293, 291}) {
        QVERIFY2(commands.Run(id), qPrintable(QString::number(id)));
        QVERIFY(uitest::WaitForTasks(*m_test->app));
        QCOMPARE(layout::CommandId(frame->Document().LayoutKind()), id);
        for (int other = 291; other <= 296; ++other)
            QCOMPARE(commands.Action(other)->isChecked(), other == id);
        // After a layout the view shows all of the drawing, fitted but never
        // above real size.
        const ui::CGraphCtrl* view = frame->GraphCtrl();
        const layout::Extent extent = frame->Document().m_extent;
        const int fit = render::FitZoom(view->ClientSize(), QSize(extent.width, extent.height));
        QCOMPARE(view->Zoom(), std::min(fit, 100));
        QCOMPARE(BoxesInView(*frame), int(frame->Document().m_graph.size()));
    }
    QVERIFY(m_test->messages.entries.empty());
}

void GraphWindowTest::layoutEnableRulesFollowTheNodeCount_data() {
    QTest::addColumn<int>("nodes");
    QTest::addColumn<bool>("forest");
    QTest::addColumn<bool>("orthogonal");
    QTest::newRow("99") << 99 << true << true;
    QTest::newRow("100") << 100 << true << false;
    QTest::newRow("499") << 499 << true << false;
    QTest::newRow("500") << 500 << false << false;
}

void GraphWindowTest::layoutEnableRulesFollowTheNodeCount() {
    QFETCH(int, nodes);
    QFETCH(bool, forest);
    QFETCH(bool, orthogonal);
    COrbApp& app = *m_test->app;
    auto* frame =
        new CGraphFrame(std::make_unique<document::COrbDoc>(app, app.Catalog().g_globalPrefixes));
    for (int i = 0; i < nodes; ++i) {
        layout::CGraphNode node;
        node.SetTerm(layout::NodeTerm::Resource("http://example.org/n" + std::to_string(i)));
        node.SetLabel("n" + std::to_string(i));
        frame->Document().m_graph.push_back(node);
    }
    app.MainFrame()->AddGraphFrame(frame);
    app.MainFrame()->UpdateCommandStates();
    CommandRegistry& commands = app.MainFrame()->Commands();
    QCOMPARE(commands.Action(292)->isEnabled(), forest);
    QCOMPARE(commands.Action(293)->isEnabled(), orthogonal);
    // A layout greyed for the size says why in its tool-tip.
    for (const auto& [id, offered] : {std::pair{292, forest}, std::pair{293, orthogonal}}) {
        const QString tip = RibbonToolTip(commands.Action(id));
        QCOMPARE(tip.contains("Off for graphs of"), !offered);
    }
    for (int id : {291, 294, 295})
        QVERIFY(commands.Action(id)->isEnabled());
}

void GraphWindowTest::zoomCommandsAndTheirRules() {
    CGraphFrame* frame = OpenPeople();
    QVERIFY(frame);
    CommandRegistry& commands = m_test->app->MainFrame()->Commands();
    ui::CGraphCtrl* view = frame->GraphCtrl();
    ShowTopLeftAtRealSize(view);
    commands.UpdateStates();
    QCOMPARE(view->Zoom(), 100);
    QVERIFY(!commands.Action(cmd::ZoomRealSize)->isEnabled());
    QVERIFY(commands.Action(cmd::ZoomIn)->isEnabled());
    QVERIFY(commands.Action(cmd::ZoomOut)->isEnabled());
    QVERIFY(commands.Action(cmd::ZoomFit)->isEnabled());
    QList<int> steps;
    while (commands.Run(cmd::ZoomIn))
        steps << view->Zoom();
    QCOMPARE(steps, (QList<int>{200, 300, 400, 500}));
    QVERIFY(!commands.Action(cmd::ZoomIn)->isEnabled());
    QVERIFY(commands.Action(cmd::ZoomRealSize)->isEnabled());
    steps.clear();
    while (commands.Run(cmd::ZoomOut))
        steps << view->Zoom();
    QCOMPARE(steps, (QList<int>{400, 300, 200, 100, 50, 25, 10}));
    QVERIFY(!commands.Action(cmd::ZoomOut)->isEnabled());
    QVERIFY(commands.Run(cmd::ZoomRealSize));
    QCOMPARE(view->Zoom(), 100);
    QVERIFY(commands.Run(cmd::ZoomFit));
    const QSize client = view->ClientSize();
    const layout::Extent extent = frame->Document().m_extent;
    const int fit = std::clamp(
        std::min(client.width() * 100 / extent.width, client.height() * 100 / extent.height), 1,
        1000);
    QCOMPARE(view->Zoom(), fit);
}

void GraphWindowTest::rubberBandZoom() {
    CGraphFrame* frame = OpenPeople();
    QVERIFY(frame);
    ui::CGraphCtrl* view = frame->GraphCtrl();
    ShowTopLeftAtRealSize(view);
    QVERIFY(!view->ZoomToWindowRect(QRect(10, 10, 10, 10)));
    QCOMPARE(view->Zoom(), 100);
    QVERIFY(view->ZoomToWindowRect(
        QRect(0, 0, view->ClientSize().width() / 4, view->ClientSize().height() / 4)));
    QVERIFY(view->Zoom() >= 390 && view->Zoom() <= 400);
    m_test->app->MainFrame()->UpdateCommandStates();
    QVERIFY(m_test->app->MainFrame()->Commands().Action(cmd::ZoomRealSize)->isEnabled());
}

void GraphWindowTest::styleCommandsChangeTheDrawing() {
    CGraphFrame* frame = OpenPeople();
    QVERIFY(frame);
    CMainFrame* main = m_test->app->MainFrame();
    ui::CGraphCtrl* view = frame->GraphCtrl();
    ShowTopLeftAtRealSize(view);
    const QImage before = view->viewport()->grab().toImage();
    const QPoint origin = -view->Origin();
    const layout::CGraphNode* node = VisibleResource(*frame, before.size(), origin);
    QVERIFY(node);
    // The box's background pixels (white with the default style) take the new fill.
    QList<QPoint> background;
    for (int y = int(node->top) + 1; y < int(node->Box().bottom()) - 1; ++y)
        for (int x = int(node->left) + 1; x < int(node->Box().right()) - 1; ++x)
            if (before.pixelColor(QPoint(x, y) + origin) == QColor(Qt::white))
                background << QPoint(x, y) + origin;
    QVERIFY(background.size() > 20);

    uitest::RibbonControl<ColourButton>(*main, "m_fillColorButton")->Pick(QColor(200, 30, 40));
    QCOMPARE(frame->Document().CurrentStyle().resources.fill, 0xFFC81E28u);
    const QImage after = view->viewport()->grab().toImage();
    for (const QPoint& point : background)
        QCOMPARE(after.pixelColor(point), QColor(200, 30, 40));
    // Literals keep their white fill.
    QCOMPARE(frame->Document().CurrentStyle().literals.fill, 0xFFFFFFFFu);

    // The box colour and width of resources give a frame round the box.
    uitest::RibbonControl<ColourButton>(*main, "m_boxColorButton")->Pick(QColor(0, 0, 255));
    uitest::RibbonControl<QSpinBox>(*main, "m_boxWidthEdit")->setValue(2);
    QCOMPARE(frame->Document().CurrentStyle().resources.boxWidth, 2.0f);
    const QImage framed = view->viewport()->grab().toImage();
    const QColor edge =
        framed.pixelColor(QPoint(int(node->left + node->width / 2), int(node->top)) + origin);
    QVERIFY2(edge.blue() > 150 && edge.red() < 100, qPrintable(edge.name()));
}

void GraphWindowTest::refreshLaysOutBoxesGrownByAStyle() {
    CGraphFrame* frame = OpenPeople();
    QVERIFY(frame);
    CMainFrame* main = m_test->app->MainFrame();
    CommandRegistry& commands = main->Commands();
    main->UpdateCommandStates();
    QVERIFY(commands.Action(cmd::RefreshLayout)->isEnabled());
    // Three times the font: the boxes now cover their neighbours.
    style::CDrawStyle style = frame->Document().CurrentStyle();
    style.resources.fontSize *= 3;
    style.literals.fontSize *= 3;
    frame->Document().SetStyle(style);
    frame->StyleChanged(true);
    QVERIFY(layout::CountOverlaps(frame->Document().m_graph) > 0);
    QVERIFY(commands.Run(cmd::RefreshLayout));
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    QCOMPARE(frame->Document().LayoutKind(), layout::kForceDirected);
    QCOMPARE(layout::CountOverlaps(frame->Document().m_graph), size_t(0));
}

void GraphWindowTest::viewTogglesLayOutWhatIsShownPerWindow() {
    CGraphFrame* people = OpenPeople();
    QVERIFY(people);
    CMainFrame* main = m_test->app->MainFrame();
    CommandRegistry& commands = main->Commands();
    const document::COrbDoc& doc = people->Document();
    QVERIFY(commands.Run(cmd::LayoutEnergy));
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    const layout::Extent full = doc.m_extent;
    auto shownLiterals = [&] {
        int shown = 0;
        for (const layout::CGraphNode& node : doc.m_graph)
            shown += node.IsLiteral() && !node.hidden;
        return shown;
    };
    QVERIFY(shownLiterals() > 0);

    // Literals off: the energy layout runs again on the resources alone.
    QVERIFY(commands.Run(cmd::HideLiterals));
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    main->UpdateCommandStates();
    QVERIFY(commands.Action(cmd::HideLiterals)->isChecked());
    QCOMPARE(shownLiterals(), 0);
    // The status bar counts what is shown.
    const auto* count = main->findChild<QLabel*>("selectionCount");
    QVERIFY(count);
    const QString shown = QString::number(layout::ShownNodeCount(doc.m_graph));
    QCOMPARE(count->text(), shown + " nodes");
    QCOMPARE(doc.LayoutKind(), layout::kEnergy);
    QVERIFY(double(doc.m_extent.width) * doc.m_extent.height < double(full.width) * full.height);
    QCOMPARE(layout::CountOverlaps(doc.m_graph), size_t(0));
    const layout::Extent smaller = doc.m_extent;

    // Types off as well: the legend names the colours.
    QVERIFY(commands.Run(cmd::HideTypeLinks));
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    main->UpdateCommandStates();
    QVERIFY(commands.Action(cmd::HideTypeLinks)->isChecked());
    QVERIFY(!main->LegendElement()->text().isEmpty());

    // Another window keeps its own toggles.
    CGraphFrame* other = uitest::OpenAndWait(
        *m_test->app, GraphUrl(*m_store, "http://graphs.tarndb.org/org/branches"));
    QVERIFY(other && other != people);
    main->UpdateCommandStates();
    QVERIFY(!commands.Action(cmd::HideLiterals)->isChecked());
    QVERIFY(!commands.Action(cmd::HideTypeLinks)->isChecked());
    for (const layout::CGraphNode& node : other->Document().m_graph)
        QVERIFY(!node.hidden);

    // Back in the first window, toggling back shows everything again.
    main->ActivateGraphFrame(people);
    QVERIFY(commands.Run(cmd::HideLiterals));
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    QVERIFY(commands.Run(cmd::HideTypeLinks));
    QVERIFY(uitest::WaitForTasks(*m_test->app));
    for (const layout::CGraphNode& node : doc.m_graph)
        QVERIFY(!node.hidden);
    QVERIFY(double(doc.m_extent.width) * doc.m_extent.height >
            double(smaller.width) * smaller.height);
    QVERIFY(m_test->messages.entries.empty());
}

void GraphWindowTest::labelHiddenDisablesTheFontControls() {
    CGraphFrame* frame = OpenPeople();
    QVERIFY(frame);
    CMainFrame* main = m_test->app->MainFrame();
    CommandRegistry& commands = main->Commands();
    commands.UpdateStates();
    QVERIFY(commands.Action(cmd::ShowNodeLabel)->isChecked());
    QVERIFY(commands.Action(cmd::FontNormal)->isChecked());
    QVERIFY(uitest::RibbonControl<QSpinBox>(*main, "m_fontSizeEdit")->isEnabled());
    const float width = frame->Document().m_graph.front().width;
    QVERIFY(commands.Run(cmd::ShowNodeLabel));
    QVERIFY(!frame->Document().CurrentStyle().resources.showLabel);
    QVERIFY(!commands.Action(cmd::ShowNodeLabel)->isChecked());
    for (int id : {340, 341, 343, 344, 345, 346, 347, 348})
        QVERIFY(!commands.Action(id)->isEnabled());
    QVERIFY(!uitest::RibbonControl<QSpinBox>(*main, "m_fontSizeEdit")->isEnabled());
    QVERIFY(commands.Action(cmd::FillColour)->isEnabled());
    // Hiding a label does not measure the boxes again.
    QCOMPARE(frame->Document().m_graph.front().width, width);
    // The literals' style is edited after choosing it in the node-kind combo.
    uitest::RibbonControl<QComboBox>(*main, "m_nodeTypeCombo")->setCurrentIndex(1);
    QVERIFY(commands.Run(cmd::NodeType));
    QCOMPARE(frame->m_edited, EditedNodes::Literals);
    QVERIFY(commands.Action(cmd::ShowNodeLabel)->isChecked());
    QVERIFY(commands.Action(cmd::FontSize)->isEnabled());
    QCOMPARE(uitest::RibbonControl<QSpinBox>(*main, "m_boxWidthEdit")->value(), 1);
    // Bold on literals measures their boxes again.
    QVERIFY(commands.Run(cmd::FontBold));
    QCOMPARE(frame->Document().CurrentStyle().literals.fontStyle, 1);
    QVERIFY(commands.Action(cmd::FontBold)->isChecked());
    QVERIFY(!commands.Action(cmd::FontNormal)->isChecked());
    // Show predicate.
    QVERIFY(!commands.Action(cmd::ShowPredicate)->isChecked());
    QVERIFY(commands.Run(cmd::ShowPredicate));
    QVERIFY(commands.Action(cmd::ShowPredicate)->isChecked());
    QVERIFY(frame->Objects().links.labelFont);
}

void GraphWindowTest::saveStyleAsPutsItInTheCatalog() {
    CGraphFrame* frame = OpenPeople();
    QVERIFY(frame);
    CMainFrame* main = m_test->app->MainFrame();
    CommandRegistry& commands = main->Commands();
    commands.UpdateStates();
    QVERIFY(!commands.Action(cmd::Save)->isEnabled());
    // An empty name or Cancel changes nothing.
    m_test->prompts.styleNames.push_back(QString());
    QVERIFY(commands.Run(cmd::SaveStyleAs));
    QVERIFY(commands.Run(cmd::SaveStyleAs));
    QVERIFY(m_test->app->Catalog().g_drawStyles.empty());
    QVERIFY(!m_test->app->Catalog().IsCatalogModified());
    uitest::RibbonControl<ColourButton>(*main, "m_fillColorButton")->Pick(QColor(0, 128, 0));
    m_test->prompts.styleNames.push_back(QString("green"));
    QVERIFY(commands.Run(cmd::SaveStyleAs));
    QVERIFY(m_test->app->Catalog().IsCatalogModified());
    QCOMPARE(m_test->app->Catalog().g_drawStyles.at("green").resources.fill, 0xFF008000u);
    QCOMPARE(frame->Document().CurrentStyle().name, std::string("green"));
    QVERIFY(commands.Action(cmd::Save)->isEnabled());
    // The catalog pane lists the new style at once.
    const QList<QTreeWidgetItem*> styles =
        m_test->app->CatalogPanel()->Tree().findItems("STYLES", Qt::MatchExactly);
    QCOMPARE(styles.size(), 1);
    QStringList names;
    for (int i = 0; i < styles[0]->childCount(); ++i)
        names << styles[0]->child(i)->text(0);
    QVERIFY2(names.contains("green"), qPrintable(names.join(", ")));
}

void GraphWindowTest::applyingANamedStyle() {
    CGraphFrame* frame = OpenPeople();
    QVERIFY(frame);
    CMainFrame* main = m_test->app->MainFrame();
    style::CDrawStyle big = style::DefaultDrawStyle();
    big.name = "big";
    big.resources.fontSize = 16;
    big.literals.fill = 0xFFFFFF00;
    m_test->app->Catalog().g_drawStyles["big"] = big;
    // The literals are being edited; applying a style goes back to the resources.
    uitest::RibbonControl<QComboBox>(*main, "m_nodeTypeCombo")->setCurrentIndex(1);
    QVERIFY(main->Commands().Run(cmd::NodeType));
    const auto resource =
        std::find_if(frame->Document().m_graph.begin(), frame->Document().m_graph.end(),
                     [](const layout::CGraphNode& n) { return !n.IsLiteral(); });
    const float height = resource->height;
    const float left = resource->left;
    QVERIFY(main->Styles().ApplyStyle("big"));
    QVERIFY(frame->Document().CurrentStyle() == big);
    QCOMPARE(frame->m_edited, EditedNodes::Resources);
    QCOMPARE(uitest::RibbonControl<QComboBox>(*main, "m_nodeTypeCombo")->currentText(),
             QString("-resources-"));
    QCOMPARE(uitest::RibbonControl<QSpinBox>(*main, "m_fontSizeEdit")->value(), 16);
    QVERIFY(resource->height > height);  // measured again
    QCOMPARE(resource->left, left);      // not laid out again
    // An unknown name gives the default style.
    QVERIFY(main->Styles().ApplyStyle("unknown"));
    QCOMPARE(frame->Document().CurrentStyle().resources, style::DefaultDrawStyle().resources);
}

void GraphWindowTest::closingTheWindow() {
    CGraphFrame* frame = OpenPeople();
    QVERIFY(frame);
    CMainFrame* main = m_test->app->MainFrame();
    QVERIFY(main->Commands().Run(cmd::Close));
    QTRY_COMPARE(main->GraphFrames().size(), 0);
    QTRY_VERIFY(!main->MiniMap()->View());
    main->UpdateCommandStates();
    QVERIFY(!main->Commands().Action(291)->isEnabled());
    QVERIFY(!main->Commands().Action(cmd::Close)->isEnabled());
}

void GraphWindowTest::onlyTheActiveTabHasACloseButton() {
    CGraphFrame* people = OpenPeople();
    CGraphFrame* branches = uitest::OpenAndWait(
        *m_test->app, GraphUrl(*m_store, "http://graphs.tarndb.org/org/branches"));
    QVERIFY(people && branches);
    CMainFrame* main = m_test->app->MainFrame();
    auto* tabs = main->MdiArea()->findChild<QTabBar*>();
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 2);
    const auto closeShown = [tabs](int i) {
        QWidget* button = tabs->tabButton(i, QTabBar::RightSide);
        if (!button)
            button = tabs->tabButton(i, QTabBar::LeftSide);
        return button && !button->isHidden();
    };
    QCOMPARE(tabs->currentIndex(), 1);
    QVERIFY(!closeShown(0));
    QVERIFY(closeShown(1));
    main->ActivateGraphFrame(people);
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(closeShown(0));
    QVERIFY(!closeShown(1));
    // Closing the front tab puts the button on the one left.
    QVERIFY(main->Commands().Run(cmd::Close));
    QTRY_COMPARE(tabs->count(), 1);
    QTRY_VERIFY(closeShown(0));
}

void GraphWindowTest::layoutsRunInTheWorkerProcess() {
    uitest::TestApp worker(m_store->StoreUrl(), {ORB_EXECUTABLE, "layout-worker"});
    QVERIFY(worker.Start());
    CGraphFrame* frame = uitest::OpenAndWait(*worker.app, GraphUrl(*m_store, kPeople));
    QVERIFY(frame);
    QCOMPARE(frame->Document().LayoutKind(), layout::kForceDirected);
    QVERIFY(frame->Document().m_extent.width > 50);
    QVERIFY(worker.app->MainFrame()->Commands().Run(295));
    QVERIFY(uitest::WaitForTasks(*worker.app));
    QCOMPARE(frame->Document().LayoutKind(), layout::kCircular);
    QVERIFY(worker.messages.entries.empty());
}

QTEST_MAIN(GraphWindowTest)
#include "GraphWindowTest.moc"
