// The command table, the palette, the recent list, the Connect prompt's URL
// rule and the style commands' effect on a style.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>
#include <map>
#include <set>

#include "TestSupport.h"
#include "rdf/MessageSink.h"
#include "ui/dialogs/AskDialog.h"
#include "ui/frame/CommandRegistry.h"
#include "ui/frame/CommandTable.h"
#include "ui/frame/RecentFileList.h"
#include "ui/frame/Ribbon.h"
#include "ui/request/EditNoTabs.h"
#include "ui/style/ColourPalette.h"
#include "ui/style/StyleCommands.h"

using namespace ui;

class CommandTableTest : public QObject {
    Q_OBJECT
private slots:
    void idsAreUniqueAndEveryRibbonElementHasACommand();
    void theFrameFindsEveryNamedControlOnTheRibbon();
    void hoveringACommandExplainsIt();
    void everyAcceleratorParsesAndNoKeyIsShared();
    void commandsWithoutHandlerStayDisabled();
    void commandWithoutCodeSaysItIsNotAvailable();
    void paletteNamesAndColours();
    void recentList_data();
    void recentList();
    void recentListKeepsUrlsWhole();
    void recentEntryLabels_data();
    void recentEntryLabels();
    void connectPromptEnablesOkOnlyForUrls_data();
    void connectPromptEnablesOkOnlyForUrls();
    void connectPromptStartsWithTheLastUrl();
    void connectPromptOffersTheStoreKinds();
    void styleCommands_data();
    void styleCommands();
    void styleCommandRules();
    void controlsShowTheEditedStyle();
    void editNoTabs_data();
    void editNoTabs();
};

void CommandTableTest::idsAreUniqueAndEveryRibbonElementHasACommand() {
    std::set<int> ids;
    for (const CommandInfo& info : Commands())
        QVERIFY2(ids.insert(info.id).second, qPrintable(QString::number(info.id)));
    for (auto elements : {RibbonElements(), ApplicationMenuElements()}) {
        for (const RibbonElement& element : elements) {
            if (element.id != 0)
                QVERIFY2(FindCommand(element.id), qPrintable(QString::number(element.id)));
        }
    }
}

void CommandTableTest::theFrameFindsEveryNamedControlOnTheRibbon() {
    // The frame reaches its combo boxes and colour buttons through these names; a name used twice
    // or a control the ribbon does not build leaves a command without its control.
    QWidget window;
    rdf::RecordingMessageSink sink;
    CommandRegistry registry(&window, sink);
    RibbonBar ribbon(registry, &window);
    std::set<std::string> members;
    for (const RibbonElement& element : RibbonElements()) {
        if (!*element.member)
            continue;
        QVERIFY2(members.insert(element.member).second, element.member);
        QVERIFY2(ribbon.Control(element.member), element.member);
    }
    QVERIFY(!members.empty());
}

void CommandTableTest::hoveringACommandExplainsIt() {
    // Every command on the ribbon has a tool-tip, and hovering it puts its description in the
    // status bar, as the window's menus and buttons do.
    QMainWindow window;
    rdf::RecordingMessageSink sink;
    CommandRegistry registry(&window, sink);
    for (const RibbonElement& element : RibbonElements()) {
        if (element.id == 0)
            continue;
        QAction* action = registry.Action(element.id);
        QVERIFY2(action, qPrintable(QString::number(element.id)));
        QVERIFY2(!action->toolTip().isEmpty(), qPrintable(QString::number(element.id)));
        window.statusBar()->clearMessage();
        action->showStatusText(&window);
        QCOMPARE(window.statusBar()->currentMessage(), action->statusTip());
    }
    QCOMPARE(registry.Action(cmd::ZoomIn)->statusTip(), QString("Zoom in (Closer View)"));
}

void CommandTableTest::everyAcceleratorParsesAndNoKeyIsShared() {
    // A key bound to two enabled actions of one window fires neither (Qt calls it ambiguous).
    QWidget window;
    rdf::RecordingMessageSink sink;
    CommandRegistry registry(&window, sink);
    std::map<QKeySequence, int> owners;
    for (const CommandInfo& info : Commands()) {
        if (!*info.accelerators)
            continue;
        const QList<QKeySequence> keys = registry.Action(info.id)->shortcuts();
        QVERIFY2(!keys.isEmpty(), info.accelerators);
        for (const QKeySequence& key : keys) {
            QVERIFY2(!key.isEmpty(), info.accelerators);
            const auto [it, fresh] = owners.emplace(key, info.id);
            QVERIFY2(fresh,
                     qPrintable(key.toString() + " is bound to " + QString::number(it->second) +
                                " and " + QString::number(info.id)));
        }
    }
    QCOMPARE(registry.Action(cmd::OpenRdfFile)->shortcuts().front(),
             QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_O));
    QCOMPARE(registry.Action(cmd::ZoomIn)->shortcuts().front(),
             QKeySequence(Qt::KeypadModifier | Qt::Key_Plus));
}

void CommandTableTest::commandsWithoutHandlerStayDisabled() {
    QWidget window;
    rdf::RecordingMessageSink sink;
    CommandRegistry registry(&window, sink);
    for (int id : {cmd::SaveStyle, cmd::LinkWidth, cmd::LinkStyle, cmd::LinkColour}) {
        registry.SetEnableRule(id, [] { return true; });
        registry.UpdateStates();
        QVERIFY2(!registry.Action(id)->isEnabled(), qPrintable(QString::number(id)));
        QVERIFY(!registry.Run(id));
    }
    QVERIFY(sink.entries.empty());
}

void CommandTableTest::commandWithoutCodeSaysItIsNotAvailable() {
    QWidget window;
    rdf::RecordingMessageSink sink;
    CommandRegistry registry(&window, sink);
    QVERIFY(registry.Run(cmd::GlobalPrefixes));
    QCOMPARE(sink.entries.size(), size_t(1));
    QCOMPARE(QString::fromStdString(sink.entries[0].text),
             QString("\"Global Prefixes\" is not available yet."));
    int ran = 0;
    registry.SetHandler(cmd::GlobalPrefixes, [&] { ++ran; });
    QVERIFY(registry.Run(cmd::GlobalPrefixes));
    QCOMPARE(ran, 1);
    QCOMPARE(sink.entries.size(), size_t(1));
}

void CommandTableTest::paletteNamesAndColours() {
    QCOMPARE(ThemeColours().size(), size_t(10));
    QCOMPARE(TintColours().size(), size_t(50));
    QCOMPARE(StandardColours().size(), size_t(10));
    QCOMPARE(QString::fromStdString(TintColours()[0].name),
             QString("White, Background 1, Darker 5%"));
    QCOMPARE(TintColours()[0].rgb, 0xF2F2F2u);
    // Second row, fifth column: "Blue, Accent 1" lightened by 60 %.
    QCOMPARE(QString::fromStdString(TintColours()[14].name),
             QString("Blue, Accent 1, Lighter 60%"));
    QCOMPARE(TintColours()[14].rgb, 0xB3CAE2u);
    QCOMPARE(QString::fromStdString(TintColours()[49].name),
             QString("Orange, Accent 6, Darker 50%"));
    QCOMPARE(QString::fromStdString(StandardColours()[8].name), QString("Black"));
    QCOMPARE(StandardColours()[8].rgb, 0x00245Fu);
}

void CommandTableTest::recentList_data() {
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("newest first") << QStringList{"a.xml", "b.xml"} << QStringList{"b.xml", "a.xml"};
    QTest::newRow("equal entry moves up") << QStringList{"a.xml", "b.xml", "c.xml", "a.xml"}
                                          << QStringList{"a.xml", "c.xml", "b.xml"};
    QTest::newRow("same path written differently")
        << QStringList{"/x/a.xml", "/x/b.xml", "/x/./a.xml"}
        << QStringList{"/x/./a.xml", "/x/b.xml"};
    QStringList eleven;
    for (int i = 1; i <= 11; ++i)
        eleven << QString("f%1.xml").arg(i);
    QStringList lastTen;
    for (int i = 11; i >= 2; --i)
        lastTen << QString("f%1.xml").arg(i);
    QTest::newRow("the oldest drops out") << eleven << lastTen;
    // An entry equal to the one in the last slot is not looked for there: the
    // last slot is pushed out and the entry goes first.
    QStringList tenThenOldest = eleven.mid(0, 10);
    tenThenOldest << "f1.xml";
    QStringList expected{"f1.xml"};
    for (int i = 10; i >= 2; --i)
        expected << QString("f%1.xml").arg(i);
    QTest::newRow("equal to the last slot") << tenThenOldest << expected;
}

void CommandTableTest::recentList() {
    QFETCH(QStringList, added);
    QFETCH(QStringList, expected);
    MyRecentFileList list;
    for (const QString& entry : added)
        list.Add(entry);
    QCOMPARE(list.Entries(), expected);
}

void CommandTableTest::recentListKeepsUrlsWhole() {
    const QString url = "http://127.0.0.1:8080/store?graph=http%3A%2F%2Fg.org%2Fa%2F..%2Fb";
    MyRecentFileList list;
    list.Add(url);
    list.Add("http://127.0.0.1:8080/store?graph=http%3A%2F%2Fg.org%2Fb");
    QCOMPARE(list.Entries().size(), 2);
    QCOMPARE(list.Entries().back(), url);
    store::MemorySettingsStore settings;
    list.Add("http://user:secret@127.0.0.1:8080/store?graph=x");
    list.Write(settings);
    MyRecentFileList read;
    read.Read(settings);
    QCOMPARE(read.Entries().size(), 3);
    QCOMPARE(read.Entries()[0], QString("http://127.0.0.1:8080/store?graph=x"));
    QCOMPARE(read.Entries()[2], url);
}

void CommandTableTest::recentEntryLabels_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("label");
    QTest::newRow("graph") << "http://h:8080/store?graph=http%3A%2F%2Fg.org%2Fpeople"
                           << "http://g.org/people";
    QTest::newRow("request, one line")
        << "http://h:8080/store?query=CONSTRUCT%20%7B%3Fs%20%3Fp%20%3Fo%7D%0AWHERE%20%7B%3Fs%20"
           "%3Fp%20%3Fo%7D"
        << "CONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o}";
    QTest::newRow("long request, cut")
        << "http://h/store?query=" + QString("SELECT%20").repeated(20)
        << QString("SELECT ").repeated(9).left(59) + QChar(0x2026);
    QTest::newRow("plain URL") << "http://h/data.rdf"
                               << "http://h/data.rdf";
    QTest::newRow("catalog file") << "/tmp/demo catalog.xml"
                                  << "/tmp/demo catalog.xml";
}

void CommandTableTest::recentEntryLabels() {
    QFETCH(QString, entry);
    QFETCH(QString, label);
    QCOMPARE(RecentEntryLabel(entry), label);
}

void CommandTableTest::connectPromptEnablesOkOnlyForUrls_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("single slash") << "http:/127.0.0.1:8080/store" << false;
    QTest::newRow("scheme host port path") << "http://127.0.0.1:8080/store" << true;
    QTest::newRow("https") << "https://store.example.org/tarn" << true;
    QTest::newRow("space after the scheme") << "http://127.0.0.1:8080/st ore" << false;
    QTest::newRow("too short") << "http://" << false;
    QTest::newRow("no scheme") << "127.0.0.1:8080/store" << false;
    QTest::newRow("quote") << "http://host/\"x" << false;
}

void CommandTableTest::connectPromptEnablesOkOnlyForUrls() {
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    CAskDialog dialog("Address of TarnDB RDF store", "RDF store URL:");
    dialog.mode = CAskDialog::Url;
    dialog.value = "http://127.0.0.1:1/store";
    dialog.Prepare();
    QVERIFY(dialog.OkButton()->isEnabled());
    dialog.Edit()->setText(text);
    QCOMPARE(dialog.OkButton()->isEnabled(), enabled);
}

void CommandTableTest::connectPromptStartsWithTheLastUrl() {
    CAskDialog::s_lastUrl.clear();
    {
        CAskDialog dialog("Address of TarnDB RDF store", "RDF store URL:");
        dialog.mode = CAskDialog::Url;
        dialog.Prepare();
        dialog.Edit()->setText("http://127.0.0.1:8080/store?graphs&format=rdf");
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The query part is dropped.
        QCOMPARE(dialog.value, QString("http://127.0.0.1:8080/store"));
    }
    CAskDialog again("Address of TarnDB RDF store", "RDF store URL:");
    again.mode = CAskDialog::Url;
    again.Prepare();
    QCOMPARE(again.Edit()->text(), QString("http://127.0.0.1:8080/store"));
    // Plain-text mode keeps the text as typed, and shows no choice.
    CAskDialog name("Save draw properties", "Style Name:");
    name.Prepare();
    QCOMPARE(name.Edit()->text(), QString());
    QVERIFY(name.Choice()->isHidden());
    name.Edit()->setText(" my style ");
    name.accept();
    QCOMPARE(name.value, QString(" my style "));
}

void CommandTableTest::connectPromptOffersTheStoreKinds() {
    CAskDialog dialog("Address of TarnDB RDF store", "RDF store URL:");
    dialog.mode = CAskDialog::Url;
    dialog.value = "http://127.0.0.1:8890/sparql";
    dialog.choiceLabel = "Kind of store:";
    dialog.choices = {"TarnDB store", "SPARQL 1.1 endpoint"};
    dialog.choice = 0;
    dialog.Prepare();
    QVERIFY(!dialog.Choice()->isHidden());
    QCOMPARE(dialog.Choice()->count(), 2);
    QCOMPARE(dialog.Choice()->currentText(), QString("TarnDB store"));
    dialog.Choice()->setCurrentIndex(1);
    dialog.accept();
    QCOMPARE(dialog.choice, 1);
    QCOMPARE(dialog.value, QString("http://127.0.0.1:8890/sparql"));
}

void CommandTableTest::styleCommands_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("literals");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("change");
    const int redraw = int(StyleChange::Redraw), remeasure = int(StyleChange::Remeasure);
    QTest::newRow("fill opaque") << 339 << false << "fill"
                                 << "ff123456" << redraw;
    QTest::newRow("literal box colour") << 341 << true << "boxColour"
                                        << "ffabcdef" << redraw;
    QTest::newRow("box width 0") << 340 << false << "boxWidth"
                                 << "0" << redraw;
    QTest::newRow("font") << 343 << false << "fontFamily"
                          << "Courier" << remeasure;
    QTest::newRow("bold") << 344 << false << "fontStyle"
                          << "1" << remeasure;
    QTest::newRow("italic literals") << 346 << true << "fontStyle"
                                     << "2" << remeasure;
    QTest::newRow("size") << 347 << false << "fontSize"
                          << "14" << remeasure;
    QTest::newRow("text colour") << 348 << false << "textColour"
                                 << "ff000080" << redraw;
    QTest::newRow("hide label") << 363 << false << "showLabel"
                                << "0" << redraw;
    QTest::newRow("predicate labels") << 359 << false << "relations.showLabel"
                                      << "1" << redraw;
}

void CommandTableTest::styleCommands() {
    QFETCH(int, id);
    QFETCH(bool, literals);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QFETCH(int, change);
    StyleControls controls;
    controls.fill = 0x00123456;  // a picked colour has no alpha
    controls.boxColour = 0x00ABCDEF;
    controls.textColour = 0x00000080;
    controls.fontFamily = "Courier";
    controls.fontSizeText = "14";
    controls.boxWidthText = "0";
    style::CDrawStyle style = style::DefaultDrawStyle();
    EditedNodes edited = literals ? EditedNodes::Literals : EditedNodes::Resources;
    QCOMPARE(int(ApplyStyleCommand(id, controls, style, edited)), change);
    const style::CNodeStyle& node = literals ? style.literals : style.resources;
    const style::CNodeStyle& other = literals ? style.resources : style.literals;
    QString actual;
    if (field == "fill")
        actual = QString::number(node.fill, 16);
    if (field == "boxColour")
        actual = QString::number(node.boxColour, 16);
    if (field == "textColour")
        actual = QString::number(node.textColour, 16);
    if (field == "boxWidth")
        actual = QString::number(node.boxWidth);
    if (field == "fontFamily")
        actual = QString::fromStdString(node.fontFamily);
    if (field == "fontStyle")
        actual = QString::number(node.fontStyle);
    if (field == "fontSize")
        actual = QString::number(node.fontSize);
    if (field == "showLabel")
        actual = QString::number(node.showLabel);
    if (field == "relations.showLabel")
        actual = QString::number(style.relations.showLabel);
    QCOMPARE(actual, expected);
    // The other node kind is untouched.
    QVERIFY(other ==
            (literals ? style::DefaultDrawStyle().resources : style::DefaultDrawStyle().literals));
}

void CommandTableTest::styleCommandRules() {
    style::CDrawStyle style = style::DefaultDrawStyle();
    EditedNodes edited = EditedNodes::Resources;
    StyleControls controls;
    // Non-numeric texts read as 0: no border, font size 0.
    controls.boxWidthText = "abc";
    controls.fontSizeText = "x";
    ApplyStyleCommand(cmd::BoxWidth, controls, style, edited);
    ApplyStyleCommand(cmd::FontSize, controls, style, edited);
    QCOMPARE(style.resources.boxWidth, 0.0f);
    QCOMPARE(style.resources.fontSize, 0.0f);
    controls.boxWidthText = "3px";
    ApplyStyleCommand(cmd::BoxWidth, controls, style, edited);
    QCOMPARE(style.resources.boxWidth, 3.0f);

    QCOMPARE(StyleCommandChecked(cmd::FontNormal, style, edited), std::optional<bool>(true));
    QCOMPARE(StyleCommandChecked(cmd::FontBold, style, edited), std::optional<bool>(false));
    QCOMPARE(StyleCommandChecked(cmd::ShowPredicate, style, edited), std::optional<bool>(false));
    for (int id = cmd::BoxWidth; id <= cmd::FontColour; ++id) {
        if (id == 342)
            continue;
        QCOMPARE(StyleCommandEnabled(id, style, edited), std::optional<bool>(true));
    }
    ApplyStyleCommand(cmd::ShowNodeLabel, controls, style, edited);
    QCOMPARE(StyleCommandChecked(cmd::ShowNodeLabel, style, edited), std::optional<bool>(false));
    for (int id = cmd::BoxWidth; id <= cmd::FontColour; ++id) {
        if (id == 342)
            continue;
        QCOMPARE(StyleCommandEnabled(id, style, edited), std::optional<bool>(false));
    }
    QCOMPARE(StyleCommandEnabled(cmd::FillColour, style, edited), std::optional<bool>(true));
    QCOMPARE(StyleCommandEnabled(cmd::NodeType, style, edited), std::optional<bool>(true));
    // The literals still show their labels.
    controls.nodeType = kLiteralsChoice;
    QCOMPARE(ApplyStyleCommand(cmd::NodeType, controls, style, edited), StyleChange::Controls);
    QCOMPARE(edited, EditedNodes::Literals);
    QCOMPARE(StyleCommandEnabled(cmd::FontSize, style, edited), std::optional<bool>(true));
    QCOMPARE(StyleCommandChecked(cmd::ShowNodeLabel, style, edited), std::optional<bool>(true));
}

void CommandTableTest::controlsShowTheEditedStyle() {
    style::CDrawStyle style = style::DefaultDrawStyle();
    style.literals.fontSize = 10.7f;
    style.literals.fill = 0xFF00FF00;
    const StyleControls literals = ControlsFor(style, EditedNodes::Literals);
    QCOMPARE(literals.nodeType, std::string(kLiteralsChoice));
    QCOMPARE(literals.fontSizeText, std::string("10"));
    QCOMPARE(literals.boxWidthText, std::string("1"));
    QCOMPARE(literals.fill, 0xFF00FF00u);
    const StyleControls resources = ControlsFor(style, EditedNodes::Resources);
    QCOMPARE(resources.boxWidthText, std::string("0"));
    QCOMPARE(resources.fontFamily, std::string("Arial"));
}

void CommandTableTest::editNoTabs_data() {
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selectTo");  // -1: no selection
    QTest::addColumn<QString>("expected");
    QTest::newRow("caret inside") << 3 << -1 << "abc\tdef";
    QTest::newRow("caret at the end") << 6 << -1 << "abcdef\t";
    QTest::newRow("caret at the start") << 0 << -1 << "abcdef";
    QTest::newRow("selection") << 1 << 4 << "abcdef";
}

void CommandTableTest::editNoTabs() {
    QFETCH(int, caret);
    QFETCH(int, selectTo);
    QFETCH(QString, expected);
    QWidget window;
    auto* edit = new CEditNoTabs(&window);
    auto* next = new QLineEdit(&window);
    edit->setPlainText("abcdef");
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(caret);
    if (selectTo >= 0)
        cursor.setPosition(selectTo, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
    window.show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(edit->toPlainText(), expected);
    QVERIFY(!next->hasFocus());
}

QTEST_MAIN(CommandTableTest)
#include "CommandTableTest.moc"
