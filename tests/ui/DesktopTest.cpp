// The window as a desktop application: the first start and its start page,
// Preferences kept across a restart, the keyboard shortcuts list, the About
// box, and a tool-tip on every ribbon control.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "TestSupport.h"
#include "store/StoreConnection.h"
#include "ui/dialogs/AboutBox.h"
#include "ui/dialogs/PreferencesDialog.h"
#include "ui/frame/CommandRegistry.h"
#include "ui/frame/CommandTable.h"
#include "ui/frame/KeyboardShortcuts.h"
#include "ui/frame/QtSettingsStore.h"
#include "ui/frame/StartPage.h"

using namespace ui;
using uitest::TestApp;

namespace {

const QString kPeople =
    QStringLiteral("file://" ORB_SOURCE_DIR "/tools/tarn-store/demo/data/library/people.rdf");

// Runs `fill` on the Preferences dialog once it is up, then presses OK.
void AnswerPreferences(std::function<void(PreferencesDialog&)> fill) {
    QTimer::singleShot(0, [fill] {
        auto* dialog = qobject_cast<PreferencesDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        fill(*dialog);
        dialog->accept();
        if (dialog->isVisible())
            dialog->reject();  // refused: the test sees the values unchanged
    });
}

template <typename Widget>
Widget* Named(QWidget& parent, const char* name) {
    return parent.findChild<Widget*>(QLatin1String(name));
}

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { uitest::UseTemporarySettings(); }
    void firstStartShowsTheWindowBeforeAskingForAStore();
    void startPageStepsAsideForAGraphAndComesBack();
    void startPageOpensRecentStoresAndDocuments();
    void preferencesAreKeptAfterARestart();
    void preferencesRefuseAnUnusableStoreUrl();
    void preferencesKeepAPasswordOutOfSight();
    void keyboardShortcutsComeFromTheCommandTable();
    void aboutNamesTheVersionQtAndTheLicences();
    void everyRibbonControlHasAToolTip();
};

void DesktopTest::firstStartShowsTheWindowBeforeAskingForAStore() {
    TestApp t;
    QVERIFY(t.Start());
    QCOMPARE(t.prompts.storeUrlQuestions, 1);
    QVERIFY(t.prompts.storeUrlAskedOverShownWindow);
    CMainFrame* frame = t.app->MainFrame();
    // Sized to the screen: never larger than it.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(frame->width() <= screen.width() && frame->height() <= screen.height());
    // A screen smaller than the window would like (this one's 800 x 600, or
    // 1024 x 700): maximized, so that the title bar fits as well, and the
    // window can be made as small as the screen.
    QVERIFY(frame->isMaximized());
    QVERIFY(frame->minimumSizeHint().width() <= std::min(screen.width(), 1024));
    QVERIFY(frame->minimumSizeHint().height() <= std::min(screen.height(), 700));
    StartPage* page = frame->StartPageWidget();
    QVERIFY(page->isVisible());
    QCOMPARE(page->geometry(), frame->MdiArea()->rect());
    QVERIFY(Named<QCommandLinkButton>(*page, "startConnect"));
    QVERIFY(Named<QCommandLinkButton>(*page, "startOpenFile"));
    QVERIFY(Named<QLabel>(*page, "startWhereToBegin")->text().contains("Where to begin"));
    QVERIFY(Named<QLabel>(*page, "startStore")->text().contains("No store yet"));
    // Its Connect link asks again.
    Named<QCommandLinkButton>(*page, "startConnect")->click();
    QCOMPARE(t.prompts.storeUrlQuestions, 2);
}

void DesktopTest::startPageStepsAsideForAGraphAndComesBack() {
    TestApp t("http://127.0.0.1:9/store");
    QVERIFY(t.Start());
    CMainFrame* frame = t.app->MainFrame();
    StartPage* page = frame->StartPageWidget();
    QVERIFY(page->isVisible());
    CGraphFrame* graph = uitest::OpenAndWait(*t.app, kPeople);
    QVERIFY(graph);
    QTRY_VERIFY(page->isHidden());
    // The graph it opened is a recent graph once the page is back.
    frame->MdiArea()->closeAllSubWindows();
    QTRY_VERIFY(page->isVisible());
    QTRY_VERIFY(Named<QLabel>(*page, "startRecentGraphs")->text().contains("people.rdf"));
}

void DesktopTest::startPageOpensRecentStoresAndDocuments() {
    TestApp t("http://127.0.0.1:9/store");
    t.settings.Write("Recent Stores", "Store1", "sparql http://127.0.0.1:9/sparql");
    t.settings.Write("Recent Stores", "Store2", "tarndb http://127.0.0.1:9/store");
    t.settings.Write("Recent File List", "File1", kPeople.toStdString());
    t.settings.Write("Recent File List", "File2", "/no/such/catalog.xml");
    QVERIFY(t.Start());
    CMainFrame* frame = t.app->MainFrame();
    StartPage* page = frame->StartPageWidget();
    auto* stores = Named<QLabel>(*page, "startRecentStores");
    // The store in use is named above the list, not in it.
    QVERIFY(Named<QLabel>(*page, "startStore")->text().contains("http://127.0.0.1:9/store"));
    QVERIFY(stores->text().contains("http://127.0.0.1:9/sparql (SPARQL 1.1 endpoint)"));
    QVERIFY(!stores->text().contains("9/store"));
    QVERIFY(Named<QLabel>(*page, "startRecentFiles")->text().contains("/no/such/catalog.xml"));

    bool listsAsked = false;
    uitest::OnStoreChanged(*t.app, [&listsAsked] { listsAsked = true; });
    emit stores->linkActivated("store:0");
    QVERIFY(listsAsked);
    QCOMPARE(t.app->Session().StoreUrl(), std::string("http://127.0.0.1:9/sparql"));
    QCOMPARE(t.app->Session().Kind(), store::StoreKind::SparqlEndpoint);
    QCOMPARE(t.settings.Read("Settings", "storeKind").value_or(""), std::string("sparql"));
    QCOMPARE(t.settings.Read("Recent Stores", "Store1").value_or(""),
             std::string("sparql http://127.0.0.1:9/sparql"));

    // A recent graph opens as a graph window.
    emit Named<QLabel>(*page, "startRecentGraphs")->linkActivated("doc:0");
    QVERIFY(uitest::WaitForTasks(*t.app));
    QCOMPARE(frame->GraphFrames().size(), 1);
}

void DesktopTest::preferencesAreKeptAfterARestart() {
    {
        QtSettingsStore settings;
        settings.Write("Settings", "TarnStore", "http://127.0.0.1:9/store");
        QVERIFY(settings.Sync());
    }
    uitest::ScriptedPrompts prompts;
    rdf::RecordingMessageSink messages;
    AppOptions options;
    options.prompts = &prompts;
    options.messages = &messages;
    {
        COrbApp app(options);
        QVERIFY(app.InitInstance({}));
        AnswerPreferences([](PreferencesDialog& dialog) {
            Named<QSpinBox>(dialog, "maxLoadGraphTriples")->setValue(2500);
            Named<QSpinBox>(dialog, "timeoutSeconds")->setValue(45);
            Named<QSpinBox>(dialog, "stallSeconds")->setValue(0);
            Named<QCheckBox>(dialog, "checkCertificates")->setChecked(false);
            // Whole, bracketed or with a well-known prefix.
            Named<QPlainTextEdit>(dialog, "searchLabelPredicates")
                ->setPlainText(
                    "http://example.org/v#title\n <http://example.org/v#alias>\nfoaf:nick");
        });
        QVERIFY(app.MainFrame()->Commands().Run(cmd::Preferences));
        // In force at once, for the next transfer too.
        QCOMPARE(app.Settings().maxLoadGraphTriples, 2500);
        QCOMPARE(app.Settings().internetSettings.timeoutSeconds, 45);
        QVERIFY(app.Settings().internetSettings.tlsInsecure);
    }
    COrbApp again(options);
    QVERIFY(again.InitInstance({}));
    QCOMPARE(again.Settings().maxLoadGraphTriples, 2500);
    QCOMPARE(again.Settings().internetSettings.timeoutSeconds, 45);
    QCOMPARE(again.Settings().internetSettings.stallSeconds, 0);
    QVERIFY(again.Settings().internetSettings.tlsInsecure);
    QCOMPARE(again.Settings().internetSettings.maxReplyMegabytes, 1024);
    QCOMPARE(store::LoadSearchSettings(again.SettingsStore()).labelPredicates,
             (std::vector<std::string>{"http://example.org/v#title", "http://example.org/v#alias",
                                       "http://xmlns.com/foaf/0.1/nick"}));
    QCOMPARE(prompts.storeUrlQuestions, 0);
}

void DesktopTest::preferencesRefuseAnUnusableStoreUrl() {
    struct Case {
        const char* url;
        bool proxyWithoutHost;
    };
    for (const Case& c : {Case{"not a url", false}, Case{"http://127.0.0.1:9/store", true}}) {
        store::AppSettings settings;
        settings.storeUrl = "http://127.0.0.1:9/store";
        PreferencesDialog dialog(settings);
        Named<QLineEdit>(dialog, "storeUrl")->setText(c.url);
        Named<QAbstractButton>(dialog, "namedProxy")->setChecked(c.proxyWithoutHost);
        dialog.show();
        dialog.accept();
        QVERIFY2(dialog.isVisible(), c.url);
        QVERIFY(Named<QLabel>(dialog, "preferencesProblem")->isVisible());
    }
    {
        // A label predicate that is not an IRI would find nothing: refused, said why.
        PreferencesDialog dialog(store::AppSettings{}, store::SearchSettings{});
        Named<QPlainTextEdit>(dialog, "searchLabelPredicates")->setPlainText("rdfs:label\nname");
        dialog.show();
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QVERIFY(Named<QLabel>(dialog, "preferencesProblem")->text().contains("name is not an IRI"));
        // Emptied, the box gives the default list back.
        Named<QPlainTextEdit>(dialog, "searchLabelPredicates")->clear();
        QCOMPARE(dialog.SearchValues().labelPredicates, store::DefaultLabelPredicates());
    }
    // A store changed there is connected to: its lists are read.
    TestApp t("http://127.0.0.1:9/store");
    QVERIFY(t.Start());
    bool listsAsked = false;
    uitest::OnStoreChanged(*t.app, [&listsAsked] { listsAsked = true; });
    AnswerPreferences([](PreferencesDialog& dialog) {
        Named<QComboBox>(dialog, "storeKind")->setCurrentIndex(1);
        Named<QLineEdit>(dialog, "storeUrl")->setText("http://127.0.0.1:9/sparql");
    });
    QVERIFY(t.app->MainFrame()->Commands().Run(cmd::Preferences));
    QVERIFY(listsAsked);
    QCOMPARE(t.app->Session().Kind(), store::StoreKind::SparqlEndpoint);
    QCOMPARE(t.settings.Read("Settings", "TarnStore").value_or(""),
             std::string("http://127.0.0.1:9/sparql"));
}

void DesktopTest::preferencesKeepAPasswordOutOfSight() {
    store::AppSettings settings;
    settings.storeUrl = "http://me:s3cret@127.0.0.1:9/store";
    settings.internetSettings.useProxy = 1;
    settings.internetSettings.proxyUser = "proxy.lan:3128";
    PreferencesDialog dialog(settings);
    QCOMPARE(Named<QLineEdit>(dialog, "storeUrl")->text(), QString("http://127.0.0.1:9/store"));
    QCOMPARE(Named<QLineEdit>(dialog, "proxyHost")->text(), QString("proxy.lan:3128"));
    // Left as shown, the URL keeps its password for the run.
    QCOMPARE(dialog.Values().storeUrl, settings.storeUrl);
    QVERIFY(dialog.Values().internetSettings == settings.internetSettings);
    // Each setting says what it does and its default.
    for (const char* name : {"maxLoadGraphTriples", "maxReplyMegabytes", "timeoutSeconds",
                             "stallSeconds", "searchLabelPredicates"}) {
        const QString help = Named<QLabel>(dialog, (std::string(name) + "Help").c_str())->text();
        QVERIFY2(help.contains("Default:"), name);
    }
}

void DesktopTest::keyboardShortcutsComeFromTheCommandTable() {
    TestApp t("http://127.0.0.1:9/store");
    QVERIFY(t.Start());
    const QList<ShortcutRow> rows = KeyboardShortcuts(t.app->MainFrame()->Commands());
    int withKeys = 0;
    for (const CommandInfo& info : Commands())
        withKeys += *info.accelerators ? 1 : 0;
    QCOMPARE(rows.size(), withKeys);
    const auto row = [&rows](const QString& command) {
        for (const ShortcutRow& each : rows) {
            if (each.command == command)
                return each;
        }
        return ShortcutRow{};
    };
    QCOMPARE(row("Open").keys, QKeySequence(QKeySequence::Open).toString(QKeySequence::NativeText));
    QCOMPARE(row("Previous").keys, QString("Backspace, Ctrl+Z"));
    QCOMPARE(row("Preferences").keys, QString("Ctrl+,"));
    QCOMPARE(row("Refresh").description, QString("Refresh (compute and draw Layout)"));
}

void DesktopTest::aboutNamesTheVersionQtAndTheLicences() {
    QCoreApplication::setApplicationVersion("9.8.7");
    const QString text = AboutText();
    for (const QString& wanted : {QString("Orb 9.8.7"), QString("Built with Qt " QT_VERSION_STR),
                                  QString::fromLatin1(qVersion()), QString("LGPL-3.0"),
                                  QString("libcurl"), QString("Graphviz")})
        QVERIFY2(text.contains(wanted), qPrintable(wanted));
    QCoreApplication::setApplicationVersion(QString());
}

void DesktopTest::everyRibbonControlHasAToolTip() {
    TestApp t("http://127.0.0.1:9/store");
    QVERIFY(t.Start());
    RibbonBar& ribbon = t.app->MainFrame()->Ribbon();
    QStringList bare;
    int controls = 0;
    const auto tipOf = [](QWidget* widget) {
        auto* button = qobject_cast<QToolButton*>(widget);
        return button && button->defaultAction() ? RibbonToolTip(button->defaultAction())
                                                 : widget->toolTip();
    };
    for (QWidget* widget : ribbon.findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(widget) ||
                             qobject_cast<QComboBox*>(widget) ||
                             qobject_cast<QAbstractSpinBox*>(widget);
        // Parts of a control (a combo's edit, the tab row's scroll arrows) and what
        // pops up from one (the colour palettes) are not controls of their own.
        const QWidget* parent = widget->parentWidget();
        const bool part = qobject_cast<const QComboBox*>(parent) ||
                          qobject_cast<const QAbstractSpinBox*>(parent) ||
                          qobject_cast<const QTabBar*>(parent);
        bool popup = false;
        for (const QWidget* up = parent; up && !popup; up = up->parentWidget())
            popup = qobject_cast<const QMenu*>(up) != nullptr;
        if (!control || part || popup)
            continue;
        ++controls;
        if (tipOf(widget).trimmed().isEmpty())
            bare << widget->objectName() + " " + widget->metaObject()->className() + " \"" +
                        (qobject_cast<QAbstractButton*>(widget)
                             ? qobject_cast<QAbstractButton*>(widget)->text()
                             : QString()) +
                        "\"";
    }
    QVERIFY(controls > 50);
    QVERIFY2(bare.isEmpty(), qPrintable(bare.join("\n")));
}

QTEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
