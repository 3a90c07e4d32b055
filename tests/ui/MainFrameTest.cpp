// The main window without graphs: start-up with and without a store, the
// Connect command, looks, the ribbon's controls and tool-tips, accelerators,
// the recent list and the close prompt.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDockWidget>
#include <QFontComboBox>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMenu>
#include <QProgressBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "TestSupport.h"
#include "store/StoreConnection.h"
#include "ui/drawing/MiniMapPlacement.h"
#include "ui/frame/CommandRegistry.h"
#include "ui/frame/CommandTable.h"
#include "ui/frame/MainFrame.h"
#include "ui/frame/QtSettingsStore.h"
#include "ui/frame/Ribbon.h"
#include "ui/frame/ScreenshotTimer.h"
#include "ui/style/ColourButton.h"

using namespace ui;
using uitest::TestApp;

namespace {
QRect GlobalRect(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Takes the URLs the desktop would open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls << url; }
};
}  // namespace

class MainFrameTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { uitest::UseTemporarySettings(); }
    void startWithoutStoreAsksForOne();
    void cancellingTheConnectPromptLeavesNoStore();
    void startWithStoredStoreDoesNotAsk();
    void storeOnTheCommandLine();
    void connectWritesTheTypedUrlAndKeepsNoPassword();
    void lookIsRememberedAcrossRuns();
    void settingsAreWrittenBackAtExit();
    void windowArguments_data();
    void windowArguments();
    void ribbonLayout();
    void ribbonToolTips();
    void narrowRibbonDropsWordsNotLetters();
    void colourButtonTintToolTip();
    void commandsNeedingAGraphAreDisabled();
    void accelerators_data();
    void accelerators();
    void f5DoesNothingWithoutAGraph();
    void recentListHoldsAUrl();
    void closeWithUnmodifiedCatalogDoesNotAsk();
    void closePromptNoClosesWithoutWriting();
    void closePromptYesWithCancelledSaveStaysOpen();
    void closePromptYesWritesTheCatalog();
    void miniMapCommandTogglesThePane();
    void settingsLiveInQSettings();
    void miniMapStartsClearOfTheDrawing();
    void statusBarLinkOpensTheWebSite();
    void screenshotCommandList();
};

void MainFrameTest::startWithoutStoreAsksForOne() {
    TestApp t;
    t.prompts.storeUrls.push_back(QString("http://127.0.0.1:9999/store"));
    QVERIFY(t.Start());
    QCOMPARE(t.prompts.storeUrlQuestions, 1);
    QCOMPARE(t.app->Session().StoreUrl(), std::string("http://127.0.0.1:9999/store"));
    QCOMPARE(t.settings.Read("Settings", "TarnStore").value_or(""),
             std::string("http://127.0.0.1:9999/store"));
}

void MainFrameTest::cancellingTheConnectPromptLeavesNoStore() {
    TestApp t;
    QVERIFY(t.Start());
    QCOMPARE(t.prompts.storeUrlQuestions, 1);
    QVERIFY(t.app->Session().StoreUrl().empty());
    QVERIFY(!t.settings.Read("Settings", "TarnStore"));
    QVERIFY(t.app->MainFrame()->isVisible());
}

void MainFrameTest::startWithStoredStoreDoesNotAsk() {
    TestApp t("http://127.0.0.1:8080/store");
    int refreshed = 0;
    QVERIFY(t.Start());
    QCOMPARE(t.prompts.storeUrlQuestions, 0);
    QCOMPARE(t.app->Session().StoreUrl(), std::string("http://127.0.0.1:8080/store"));
    // Connect later asks, and a new store refreshes the lists.
    uitest::OnStoreChanged(*t.app, [&](bool) { ++refreshed; });
    t.prompts.storeUrls.push_back(std::nullopt);
    QVERIFY(t.app->MainFrame()->Commands().Run(cmd::Connect));
    QCOMPARE(t.prompts.storeUrlQuestions, 1);
    QCOMPARE(refreshed, 0);
    QCOMPARE(t.app->Session().StoreUrl(), std::string("http://127.0.0.1:8080/store"));
}

void MainFrameTest::storeOnTheCommandLine() {
    TestApp t;
    WindowArguments arguments;
    arguments.storeUrl = "http://127.0.0.1:7000/store?graphs&format=rdf";
    QVERIFY(t.Start(arguments));
    QCOMPARE(t.prompts.storeUrlQuestions, 0);
    QCOMPARE(t.app->Session().StoreUrl(), std::string("http://127.0.0.1:7000/store"));
}

void MainFrameTest::connectWritesTheTypedUrlAndKeepsNoPassword() {
    TestApp t("http://127.0.0.1:8080/store");
    QVERIFY(t.Start());
    int refreshed = 0;
    uitest::OnStoreChanged(*t.app, [&](bool) { ++refreshed; });
    t.prompts.storeUrls.push_back(QString("http://reader:secret@127.0.0.1:8081/store"));
    QVERIFY(t.app->MainFrame()->Commands().Run(cmd::Connect));
    QCOMPARE(refreshed, 1);
    QCOMPARE(t.app->Session().StoreUrl(), std::string("http://reader:secret@127.0.0.1:8081/store"));
    QCOMPARE(t.settings.Read("Settings", "TarnStore").value_or(""),
             std::string("http://127.0.0.1:8081/store"));
    QCOMPARE(t.settings.Read("Settings", "storeKind").value_or(""), std::string("tarndb"));

    // The kind chosen in the dialog is kept with the URL and used at once.
    bool newStore = false;
    uitest::OnStoreChanged(*t.app, [&](bool isNew) { newStore = isNew; });
    t.prompts.storeUrls.push_back(QString("http://127.0.0.1:8890/sparql"));
    t.prompts.storeKinds.push_back(store::StoreKind::SparqlEndpoint);
    QVERIFY(t.app->MainFrame()->Commands().Run(cmd::Connect));
    QVERIFY(newStore);
    QVERIFY(t.app->Session().Kind() == store::StoreKind::SparqlEndpoint);
    QVERIFY(t.app->Session().Connection().Kind() == store::StoreKind::SparqlEndpoint);
    QCOMPARE(t.settings.Read("Settings", "storeKind").value_or(""), std::string("sparql"));
}

void MainFrameTest::lookIsRememberedAcrossRuns() {
    store::MemorySettingsStore kept;
    {
        TestApp t("http://127.0.0.1:8080/store");
        QVERIFY(t.Start());
        CommandRegistry& commands = t.app->MainFrame()->Commands();
        QCOMPARE(t.app->MainFrame()->Look(), 216);
        QVERIFY(commands.Action(216)->isChecked());
        QVERIFY(commands.Run(213));
        QVERIFY(commands.Action(213)->isChecked());
        QVERIFY(!commands.Action(216)->isChecked());
        kept = t.settings;
    }
    TestApp again;
    again.settings = kept;
    QVERIFY(again.Start());
    QCOMPARE(again.app->MainFrame()->Look(), 213);
    QVERIFY(again.app->MainFrame()->Commands().Action(213)->isChecked());
}

void MainFrameTest::settingsAreWrittenBackAtExit() {
    TestApp t("http://127.0.0.1:8080/store");
    t.settings.Write("Settings", "maxLoadGraphTriples", "500");
    QVERIFY(t.Start());
    QVERIFY(!t.settings.Read("Settings", "userAgent"));
    t.app.reset();
    // After the first run every setting is there for the user to find, the
    // values read at start unchanged.
    const auto read = [&](const char* key) {
        return QString::fromStdString(t.settings.Read("Settings", key).value_or("(none)"));
    };
    QCOMPARE(read("TarnStore"), QString("http://127.0.0.1:8080/store"));
    QCOMPARE(read("storeKind"), QString("tarndb"));
    QCOMPARE(read("maxLoadGraphTriples"), QString("500"));
    QCOMPARE(read("userAgent"), QString("Mozilla/4.0"));
    QCOMPARE(read("sessionFlags"), QString::number(store::kInternetFlagDontCache));
    QVERIFY(read("lang") != "(none)");
    for (const auto& entry : t.messages.entries)  // the store itself does not answer
        QVERIFY(entry.text.find("settings") == std::string::npos);
}

void MainFrameTest::windowArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("error");
    QTest::addColumn<QStringList>("open");
    QTest::newRow("nothing") << QStringList{} << ""
                             << "" << false << QStringList{};
    QTest::newRow("catalog") << QStringList{"demo.xml"} << ""
                             << "demo.xml" << false << QStringList{};
    QTest::newRow("store and graph")
        << QStringList{"--store", "http://h:1/store", "http://h:1/store?graph=g"}
        << "http://h:1/store"
        << "http://h:1/store?graph=g" << false << QStringList{};
    QTest::newRow("store=") << QStringList{"--store=http://h:1/store"} << "http://h:1/store"
                            << "" << false << QStringList{};
    QTest::newRow("missing url") << QStringList{"--store"} << ""
                                 << "" << true << QStringList{};
    QTest::newRow("two names") << QStringList{"a.xml", "b.xml"} << ""
                               << "a.xml" << true << QStringList{};
    QTest::newRow("catalog and graphs to open")
        << QStringList{"demo.xml", "--open", "http://h:1/store?graph=a",
                       "--open=http://h:1/store?graph=b"}
        << ""
        << "demo.xml" << false
        << QStringList{"http://h:1/store?graph=a", "http://h:1/store?graph=b"};
    QTest::newRow("open without url") << QStringList{"--open"} << ""
                                      << "" << true << QStringList{};
    QTest::newRow("unknown option") << QStringList{"--fast"} << ""
                                    << "" << true << QStringList{};
    QTest::newRow("unknown short option") << QStringList{"-f"} << ""
                                          << "" << true << QStringList{};
}

void MainFrameTest::windowArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, store);
    QFETCH(QString, name);
    QFETCH(bool, error);
    QFETCH(QStringList, open);
    const WindowArguments parsed = ParseWindowArguments(arguments);
    QCOMPARE(!parsed.error.isEmpty(), error);
    if (!error) {
        QCOMPARE(parsed.storeUrl, store);
        QCOMPARE(parsed.name, name);
        QCOMPARE(parsed.openUrls, open);
    }
}

void MainFrameTest::ribbonLayout() {
    TestApp t("http://127.0.0.1:8080/store");
    QVERIFY(t.Start());
    CMainFrame* frame = t.app->MainFrame();
    RibbonBar& ribbon = frame->Ribbon();
    QCOMPARE(ribbon.Categories()->count(), 3);
    QCOMPARE(ribbon.Categories()->tabText(0), QString("&Home"));
    QCOMPARE(ribbon.Categories()->tabText(1), QString("Exploration"));
    QCOMPARE(ribbon.Categories()->tabText(2), QString("Style"));
    // The controls other parts bind to exist, with their settings.
    const auto control = [frame](const char* member) { return frame->Ribbon().Control(member); };
    for (const char* member :
         {"m_nodeTypeCombo", "m_fontCombo", "m_fillColorButton", "m_boxColorButton",
          "m_fontColorButton", "m_linkColorButton", "m_linkStyleGallery", "m_resourcePatternCombo",
          "m_literalPatternCombo", "m_datatypeCombo"})
        QVERIFY2(control(member), member);
    auto* boxWidth = qobject_cast<QSpinBox*>(control("m_boxWidthEdit"));
    auto* fontSize = qobject_cast<QSpinBox*>(control("m_fontSizeEdit"));
    auto* nodeType = qobject_cast<QComboBox*>(control("m_nodeTypeCombo"));
    QCOMPARE(boxWidth->minimum(), 0);
    QCOMPARE(boxWidth->maximum(), 5);
    QCOMPARE(fontSize->minimum(), 8);
    QCOMPARE(fontSize->maximum(), 16);
    QCOMPARE(fontSize->value(), 10);
    QCOMPARE(qobject_cast<QSpinBox*>(control("m_linkWidthEdit"))->value(), 1);
    QCOMPARE(nodeType->count(), 2);
    QCOMPARE(nodeType->currentText(), QString("-resources-"));
    // The zoom buttons stand in two categories and run the same action.
    const QList<QToolButton*> zoomIn = frame->findChildren<QToolButton*>("ribbon320");
    QCOMPARE(zoomIn.size(), 2);
    QCOMPARE(zoomIn[0]->defaultAction(), frame->Commands().Action(cmd::ZoomIn));
    QCOMPARE(zoomIn[1]->defaultAction(), frame->Commands().Action(cmd::ZoomIn));
    // The look menu lists the nine looks.
    QCOMPARE(ribbon.LookMenu()->actions().size(), 9);
    QCOMPARE(ribbon.LookMenu()->actions()[5]->text(), QString("Office 2007 (&Blue Style)"));
    // Panes.
    QCOMPARE(frame->CatalogPane()->windowTitle(), QString("Catalogs"));
    QCOMPARE(frame->RequestPane()->windowTitle(), QString("Request"));
    QCOMPARE(frame->MiniMapPane()->windowTitle(), QString("MiniMap"));
    QVERIFY(frame->MiniMapPane()->isFloating());
    QCOMPARE(frame->dockWidgetArea(frame->CatalogPane()), Qt::LeftDockWidgetArea);
    QCOMPARE(frame->dockWidgetArea(frame->RequestPane()), Qt::RightDockWidgetArea);
    QTRY_COMPARE(frame->ProgressBar()->maximum(), 100);  // once the first tasks have ended
    QCOMPARE(frame->ProgressBar()->size(), QSize(200, 22));
}

void MainFrameTest::ribbonToolTips() {
    TestApp t("http://127.0.0.1:8080/store");
    QVERIFY(t.Start());
    CMainFrame* frame = t.app->MainFrame();
    auto* button = frame->findChild<QToolButton*>("ribbon291");
    QVERIFY(button);
    QCOMPARE(RibbonToolTip(button->defaultAction()),
             QString("MultiLevel Force directed Layout\n(for all graphs)"));
    QCOMPARE(RibbonToolTip(frame->Commands().Action(cmd::ZoomFit)),
             QString("Zoom Fit\nFit zoom to show all the graph"));
    QCOMPARE(RibbonToolTip(frame->Commands().Action(cmd::ShowPredicate)),
             QString("Show/hide predicate label"));
    QCOMPARE(uitest::RibbonControl<ColourButton>(*frame, "m_fillColorButton")->toolTip(),
             QString("Background fill Color"));
    QCOMPARE(uitest::RibbonControl<QFontComboBox>(*frame, "m_fontCombo")->toolTip(),
             QString("Label font family"));
    QCOMPARE(uitest::RibbonControl<QSpinBox>(*frame, "m_boxWidthEdit")->toolTip(),
             QString("Box width pen\n(width=0 disable box)"));
}

void MainFrameTest::colourButtonTintToolTip() {
    TestApp t("http://127.0.0.1:8080/store");
    QVERIFY(t.Start());
    ColourButton* button =
        uitest::RibbonControl<ColourButton>(*t.app->MainFrame(), "m_fillColorButton");
    QStringList tips;
    for (QToolButton* swatch : button->PaletteMenu()->findChildren<QToolButton*>("swatch"))
        tips << swatch->toolTip();
    QCOMPARE(tips.size(), 70);
    QVERIFY(tips.contains("Blue, Accent 1, Lighter 60%"));
    QVERIFY(tips.contains("White, Background 1"));
    QVERIFY(tips.contains("Dark Red"));
}

void MainFrameTest::commandsNeedingAGraphAreDisabled() {
    TestApp t("http://127.0.0.1:8080/store");
    QVERIFY(t.Start());
    CMainFrame* frame = t.app->MainFrame();
    frame->UpdateCommandStates();
    CommandRegistry& c = frame->Commands();
    for (int id : {291,   292, 293, 294, 295, 296,  320, 321, 322, 323, 57603, 57604,
                   57602, 339, 349, 359, 363, 1007, 367, 365, 360, 361, 362})
        QVERIFY2(!c.Action(id)->isEnabled(), qPrintable(QString::number(id)));
    // Save stays disabled without a graph window even with a modified catalog.
    t.app->Catalog().SetCatalogModified();
    frame->UpdateCommandStates();
    QVERIFY(!c.Action(cmd::Save)->isEnabled());
    for (int id : {32778, 57601, 57665, 370, 333, 190, 131, 216})
        QVERIFY2(c.Action(id)->isEnabled(), qPrintable(QString::number(id)));
    // The disabled controls follow their commands.
    QVERIFY(!uitest::RibbonControl<ColourButton>(*frame, "m_linkColorButton")->isEnabled());
    QVERIFY(!uitest::RibbonControl<QSpinBox>(*frame, "m_linkWidthEdit")->isEnabled());
    QVERIFY(!uitest::RibbonControl<QToolButton>(*frame, "m_linkStyleGallery")->isEnabled());
}

void MainFrameTest::accelerators_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("id");
    QTest::newRow("Ctrl+O") << int(Qt::Key_O) << int(Qt::ControlModifier) << 57601;
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier) << 57603;
    QTest::newRow("Ctrl+P") << int(Qt::Key_P) << int(Qt::ControlModifier) << 57607;
    QTest::newRow("F6") << int(Qt::Key_F6) << 0 << 57680;
    QTest::newRow("Shift+F6") << int(Qt::Key_F6) << int(Qt::ShiftModifier) << 57681;
    QTest::newRow("F11") << int(Qt::Key_F11) << 0 << 190;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << 379;
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier) << 379;
    QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier) << 378;
    QTest::newRow("keypad /") << int(Qt::Key_Slash) << int(Qt::KeypadModifier) << 323;
    QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << int(Qt::KeypadModifier) << 322;
    QTest::newRow("keypad +") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << 320;
    QTest::newRow("keypad -") << int(Qt::Key_Minus) << int(Qt::KeypadModifier) << 321;
    // What X11 delivers for the keypad keys, as the shortcut map sees it.
    QTest::newRow("+") << int(Qt::Key_Plus) << 0 << 320;
    QTest::newRow("-") << int(Qt::Key_Minus) << 0 << 321;
    QTest::newRow("*") << int(Qt::Key_Asterisk) << 0 << 322;
    QTest::newRow("/") << int(Qt::Key_Slash) << 0 << 323;
}

void MainFrameTest::accelerators() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, id);
    TestApp t("http://127.0.0.1:8080/store");
    QVERIFY(t.Start());
    CMainFrame* frame = t.app->MainFrame();
    frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame));
    int ran = 0;
    frame->Commands().SetHandler(id, [&] { ++ran; });
    frame->Commands().SetEnableRule(id, [] { return true; });
    frame->Commands().SetCheckRule(id, nullptr);
    frame->UpdateCommandStates();
    frame->MdiArea()->setFocus();
    QTest::keyClick(frame->MdiArea(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(ran, 1);
}

void MainFrameTest::f5DoesNothingWithoutAGraph() {
    TestApp t("http://127.0.0.1:8080/store");
    QVERIFY(t.Start());
    CMainFrame* frame = t.app->MainFrame();
    QVERIFY(QTest::qWaitForWindowActive(frame));
    t.messages.entries.clear();  // no store answers there: the start-up refresh failed
    int ran = 0;
    frame->Commands().SetHandler(cmd::RefreshLayout, [&] { ++ran; });
    frame->UpdateCommandStates();
    QTest::keyClick(frame->MdiArea(), Qt::Key_F5);
    QCOMPARE(ran, 0);
    QVERIFY(t.messages.entries.empty());
}

void MainFrameTest::recentListHoldsAUrl() {
    TestApp t("http://127.0.0.1:8080/store");
    QVERIFY(t.Start());
    const QString url =
        "http://127.0.0.1:8080/store?graph=http%3A%2F%2Fgraphs.tarndb.org%2Flibrary%2Fpeople";
    t.app->AddToRecentFileList("/tmp/catalog.xml");
    t.app->AddToRecentFileList(url);
    QCOMPARE(t.settings.Read("Recent File List", "File1").value_or(""), url.toStdString());
    QCOMPARE(t.settings.Read("Recent File List", "File2").value_or(""),
             std::string("/tmp/catalog.xml"));
    QCOMPARE(t.app->MainFrame()->Ribbon().RecentDocuments(),
             (QStringList{url, "/tmp/catalog.xml"}));
    // The menu shows the graph's name, the whole entry in the tool-tip.
    bool shown = false;
    for (QAction* action : t.app->MainFrame()->Ribbon().ApplicationMenu()->actions())
        shown = shown || (action->text() == "&1 http://graphs.tarndb.org/library/people" &&
                          action->toolTip() == url);
    QVERIFY(shown);
    // A password in a URL is kept for this run but never shown or stored.
    t.app->AddToRecentFileList("http://reader:secret@127.0.0.1:8080/store?graph=g");
    QCOMPARE(t.app->RecentFiles().Entries().front(),
             QString("http://reader:secret@127.0.0.1:8080/store?graph=g"));
    for (QAction* action : t.app->MainFrame()->Ribbon().ApplicationMenu()->actions())
        QVERIFY(!action->text().contains("secret") && !action->toolTip().contains("secret"));
    QCOMPARE(t.settings.Read("Recent File List", "File1").value_or(""),
             std::string("http://127.0.0.1:8080/store?graph=g"));
    // A new run reads it back.
    TestApp again;
    again.settings = t.settings;
    QVERIFY(again.Start());
    QCOMPARE(again.app->RecentFiles().Entries()[1], url);
}

void MainFrameTest::closeWithUnmodifiedCatalogDoesNotAsk() {
    TestApp t("http://127.0.0.1:8080/store");
    QVERIFY(t.Start());
    QVERIFY(t.app->MainFrame()->close());
    QVERIFY(t.prompts.questions.isEmpty());
}

void MainFrameTest::closePromptNoClosesWithoutWriting() {
    TestApp t("http://127.0.0.1:8080/store");
    QVERIFY(t.Start());
    t.app->Catalog().SetCatalogModified();
    t.prompts.yesNo.push_back(false);
    QVERIFY(t.app->MainFrame()->close());
    QCOMPARE(t.prompts.questions,
             QStringList{"Catalog is Modified\nDo you want to save changes ?"});
    QVERIFY(t.app->Catalog().IsCatalogModified());
}

void MainFrameTest::closePromptYesWithCancelledSaveStaysOpen() {
    TestApp t("http://127.0.0.1:8080/store");
    QVERIFY(t.Start());
    t.app->Catalog().SetCatalogModified();
    t.prompts.yesNo.push_back(true);
    t.prompts.savePaths.push_back(std::nullopt);
    QVERIFY(!t.app->MainFrame()->close());
    QVERIFY(t.app->MainFrame()->isVisible());
    // Exit goes through the same prompt.
    t.prompts.yesNo.push_back(false);
    QVERIFY(t.app->MainFrame()->Commands().Run(cmd::Exit));
    QVERIFY(!t.app->MainFrame()->isVisible());
}

void MainFrameTest::closePromptYesWritesTheCatalog() {
    QTemporaryDir dir;
    const QString path = dir.filePath("saved.xml");
    TestApp t("http://127.0.0.1:8080/store");
    QVERIFY(t.Start());
    t.app->Catalog().SetCatalogModified();
    t.prompts.yesNo.push_back(true);
    t.prompts.savePaths.push_back(path);
    QVERIFY(t.app->MainFrame()->close());
    QVERIFY(QFile::exists(path));
    QVERIFY(!t.app->Catalog().IsCatalogModified());
    QCOMPARE(t.settings.Read("Settings", "lastDefinition").value_or(""), path.toStdString());
}

void MainFrameTest::miniMapCommandTogglesThePane() {
    TestApp t("http://127.0.0.1:8080/store");
    QVERIFY(t.Start());
    CMainFrame* frame = t.app->MainFrame();
    QAction* miniMap = frame->Commands().Action(cmd::MiniMap);
    frame->UpdateCommandStates();
    QVERIFY(miniMap->isChecked());
    QVERIFY(frame->Commands().Run(cmd::MiniMap));
    QVERIFY(frame->MiniMapPane()->isHidden());
    QVERIFY(!miniMap->isChecked());
    QVERIFY(frame->Commands().Run(cmd::MiniMap));
    QVERIFY(!frame->MiniMapPane()->isHidden());
    QVERIFY(miniMap->isChecked());
}

void MainFrameTest::settingsLiveInQSettings() {
    {
        QtSettingsStore settings;
        settings.Write("Settings", "TarnStore", "http://127.0.0.1:8080/store");
        QVERIFY(settings.Sync());
    }
    QtSettingsStore again;
    QCOMPARE(again.Read("Settings", "TarnStore").value_or(""),
             std::string("http://127.0.0.1:8080/store"));
    QCOMPARE(again.Settings().organizationName(), QString("TarnDB"));
    QCOMPARE(again.Settings().applicationName(), QString("Orb"));
    // The window starts from it without asking for a store.
    uitest::ScriptedPrompts prompts;
    rdf::RecordingMessageSink messages;
    AppOptions options;
    options.prompts = &prompts;
    options.messages = &messages;
    COrbApp app(options);
    QVERIFY(app.InitInstance({}));
    QCOMPARE(prompts.storeUrlQuestions, 0);
    QCOMPARE(app.Session().StoreUrl(), std::string("http://127.0.0.1:8080/store"));
    again.Remove("Settings", "TarnStore");
    again.Sync();
}

void MainFrameTest::miniMapStartsClearOfTheDrawing() {
    TestApp t("http://127.0.0.1:8080/store");
    QVERIFY(t.Start());
    CMainFrame* frame = t.app->MainFrame();
    frame->resize(1200, 800);
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    QDockWidget* map = frame->MiniMapPane();
    QVERIFY(map->isFloating());
    // It sits over the lower end of the catalog pane, inside the main window,
    // and leaves the graph area free.
    QTRY_COMPARE(map->frameGeometry(), frame->MiniMapPlace().Home());
    const QRect catalog = GlobalRect(frame->CatalogPane()->widget());
    QVERIFY(catalog.contains(map->frameGeometry()));
    QVERIFY(!map->frameGeometry().intersects(GlobalRect(frame->MdiArea())));
    QVERIFY(map->width() >= 150);
    // The tree above it keeps two thirds of the pane.
    QVERIFY(map->frameGeometry().height() <= catalog.height() / 3 + 1);
    // A taller window: it keeps to the pane's lower end.
    frame->resize(1200, 900);
    QTRY_COMPARE(map->frameGeometry(), frame->MiniMapPlace().Home());
    QCOMPARE(map->frameGeometry().bottom(), GlobalRect(frame->CatalogPane()->widget()).bottom());
    // Without the catalog pane it goes to the graph area's lower right corner.
    frame->CatalogPane()->close();
    QTRY_COMPARE(map->frameGeometry(), frame->MiniMapPlace().Home());
    const QRect area = GlobalRect(frame->MdiArea());
    QVERIFY(area.contains(map->frameGeometry()));
    QVERIFY(map->frameGeometry().center().x() > area.center().x());
    QVERIFY(map->frameGeometry().center().y() > area.center().y());
    // Once the user moved it, it stays where it was put.
    QVERIFY(!frame->MiniMapPlace().Moved());
    const QPoint put = area.topLeft() + QPoint(20, 20);
    map->move(put);
    QTRY_VERIFY(frame->MiniMapPlace().Moved());
    frame->resize(1100, 850);
    frame->CatalogPane()->show();
    QTest::qWait(50);
    QCOMPARE(map->pos(), put);
}

void MainFrameTest::statusBarLinkOpensTheWebSite() {
    TestApp t("http://127.0.0.1:8080/store");
    QVERIFY(t.Start());
    CMainFrame* frame = t.app->MainFrame();
    auto* link = frame->findChild<QLabel*>("status193");
    QVERIFY(link);
    QVERIFY(link->text().contains(QString("href=\"%1\"").arg(CMainFrame::kWebSite)));
    QCOMPARE(link->toolTip(), QString("Link to website"));
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("https", &recorder, "Open");
    QVERIFY(frame->Commands().Run(cmd::WebLink));
    emit link->linkActivated(QString::fromLatin1(CMainFrame::kWebSite));
    QDesktopServices::unsetUrlHandler("https");
    QCOMPARE(recorder.urls, (QList<QUrl>{QUrl(CMainFrame::kWebSite), QUrl(CMainFrame::kWebSite)}));
}

void MainFrameTest::screenshotCommandList() {
    using Steps = QList<ScreenshotStep>;
    QCOMPARE(ScreenshotSteps(""), Steps{});
    QCOMPARE(ScreenshotSteps("292"), (Steps{{292, {}}}));
    QCOMPARE(ScreenshotSteps(" 292, 320 ;321 x 322"),
             (Steps{{292, {}}, {320, {}}, {321, {}}, {322, {}}}));
    QCOMPARE(ScreenshotSteps("http://h:1/store?graph=a 323 https://h/s?graph=b ftp://x"),
             (Steps{{0, "http://h:1/store?graph=a"}, {323, {}}, {0, "https://h/s?graph=b"}}));
    QCOMPARE(ScreenshotSteps("m_resourcePatternCombo=person:* 374"),
             (Steps{{0, {}, "m_resourcePatternCombo", "person:*"}, {374, {}}}));
}

void MainFrameTest::narrowRibbonDropsWordsNotLetters() {
    TestApp t("http://127.0.0.1:8080/store");
    QVERIFY(t.Start());
    CMainFrame* frame = t.app->MainFrame();
    auto* pages = frame->Ribbon().findChild<QStackedWidget*>();
    QVERIFY(pages);
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    // Every button with words is as wide as they need; a button that lost
    // them keeps its icon and tool-tip.
    const auto check = [&](int width, bool expectIconsOnly) {
        frame->resize(width, 700);
        bool iconsOnly = false;
        for (int category = 0; category < pages->count(); ++category) {
            frame->Ribbon().Categories()->setCurrentIndex(category);
            QWidget* page = pages->widget(category);
            QTRY_COMPARE(page->width(), pages->width());
            QTest::qWait(50);  // the posted layout requests
            // Check boxes keep their words: their panel folds instead.
            for (QCheckBox* box : page->findChildren<QCheckBox*>()) {
                if (box->isVisible())
                    QTRY_VERIFY2(box->width() >= box->sizeHint().width(),
                                 qPrintable(QString("%1 at %2: %3 < %4")
                                                .arg(box->text())
                                                .arg(width)
                                                .arg(box->width())
                                                .arg(box->sizeHint().width())));
            }
            for (QToolButton* button : page->findChildren<QToolButton*>()) {
                if (!button->isVisible() || button->text().isEmpty())
                    continue;
                if (button->toolButtonStyle() == Qt::ToolButtonIconOnly) {
                    iconsOnly = true;
                    QVERIFY(!button->toolTip().isEmpty() || button->defaultAction());
                } else {
                    QTRY_VERIFY2(button->width() >= button->sizeHint().width(),
                                 qPrintable(QString("%1 at %2: %3 < %4; panels %5 in %6")
                                                .arg(button->text())
                                                .arg(width)
                                                .arg(button->width())
                                                .arg(button->sizeHint().width())
                                                .arg(page->layout()->sizeHint().width())
                                                .arg(page->width())));
                }
            }
        }
        QCOMPARE(iconsOnly, expectIconsOnly);
    };
    check(1024, true);
    check(2400, false);  // room again: the words come back
    // Narrower still: whole panels fold into one button with their title,
    // which shows the panel under it.
    check(700, true);
    QToolButton* folded = nullptr;
    for (int category = 0; category < pages->count() && !folded; ++category) {
        frame->Ribbon().Categories()->setCurrentIndex(category);
        QTest::qWait(50);
        for (QToolButton* button : pages->widget(category)->findChildren<QToolButton*>()) {
            if (button->isVisible() && button->objectName().endsWith("_folded"))
                folded = button;
        }
    }
    QVERIFY(folded);
    QVERIFY(!folded->text().isEmpty());
    QVERIFY(folded->toolTip().startsWith(folded->text() + ": "));
    const QString panelName = folded->objectName().chopped(int(strlen("_folded")));
    folded->click();
    auto* panel = frame->findChild<QFrame*>(panelName);
    QVERIFY(panel);
    QTRY_VERIFY(panel->isVisible());
    QVERIFY(panel->window() != frame);  // in the folded panel's pop-up
    panel->window()->hide();
    QVERIFY(!panel->isVisible());
    QCOMPARE(panel->parentWidget(), folded->parentWidget());
    check(2400, false);  // room again: nothing folded
    QVERIFY(!folded->isVisible());
}

QTEST_MAIN(MainFrameTest)
#include "MainFrameTest.moc"
