// The SPARQL editor: names and text given to new entries, Check with its
// messages and marked line, the form variables kept in step, OK's rules, and
// an entry written to the catalog file and read back.
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include "NoQuestionsHost.h"
#include "catalog/CSparqlStruct.h"
#include "catalog/Catalog.h"
#include "rdf/MessageSink.h"
#include "ui/frame/ApplicationLook.h"
#include "ui/request/EditNoTabs.h"
#include "ui/request/EditorColours.h"
#include "ui/request/SparqlEditorDialog.h"
#include "ui/request/SparqlHighlighter.h"

using namespace ui;

namespace {

// The catalog takes the sink and host declared above it, so they are built first and destroyed
// after it.
struct EditorFixture {
    rdf::RecordingMessageSink messages;
    testsupport::NoQuestionsHost host;
    catalog::Catalog catalog{messages, host};
};

// An entry of kind `Entry` with a name and a request text.
template <typename Entry = catalog::CFullSparqlStruct>
Entry MakeEntry(std::string name, std::string sparql) {
    Entry entry;
    entry.name = std::move(name);
    entry.sparql = std::move(sparql);
    return entry;
}

// Text of the line under the editor's first extra selection, which is the mark Check leaves. Empty
// when there is no mark.
QString MarkedLineText(CEditNoTabs* edit) {
    const auto marks = edit->extraSelections();
    if (marks.isEmpty())
        return {};
    return marks.first().cursor.block().text();
}

}  // namespace

class SparqlEditorTest : public QObject {
    Q_OBJECT
private slots:
    void newEntriesGetTheTemplateAndNumberedNames();
    void templateNamesTheStoresFirstGraph();
    void checkShowsTheRefusalAndOkStays();
    void checkMarksTheLineTheMessageNames();
    void emptyTextAndEmptyName();
    void nulCharacterIsRefused();
    void checkKeepsTheFormInStepWithTheText();
    void okStoresWhatChanged();
    void cancelKeepsTheEntryButNotItsMergedForm();
    void newEntrySavedIntoTheCatalogReadsBack();
    void editorColoursReadOnEveryLook();
};

void SparqlEditorTest::newEntriesGetTheTemplateAndNumberedNames() {
    EditorFixture f;
    // The counter is static and shared by every dialog, so it is reset to make the names
    // predictable. Each unnamed entry takes the current number and raises it by one.
    CSPARQLeditorDialog::s_sparqlNameCounter = 1;
    catalog::CFullSparqlStruct first;
    CSPARQLeditorDialog editor(first, f.catalog, f.messages, "");
    QCOMPARE(editor.NameBox()->text(), QStringLiteral("SPARQL_1"));
    // With an empty fourth argument the template's FROM names a placeholder graph.
    QCOMPARE(editor.TextBox()->toPlainText(),
             QStringLiteral("PREFIX xsd: <http://www.w3.org/2001/XMLSchema#>\nCONSTRUCT {?subj "
                            "?pred ?obj}\nFROM <http://localhost/mygraph#>\nWHERE {\n?subj ?pred "
                            "?obj\n}"));
    catalog::CFullSparqlStruct second;
    CSPARQLeditorDialog next(second, f.catalog, f.messages, "");
    QCOMPARE(next.NameBox()->text(), QStringLiteral("SPARQL_2"));
    // A named entry keeps its name and text.
    auto named = MakeEntry("mine", "CONSTRUCT {?s ?p ?o}\r\nWHERE {?s ?p ?o}");
    CSPARQLeditorDialog third(named, f.catalog, f.messages, "");
    QCOMPARE(third.NameBox()->text(), QStringLiteral("mine"));
    QCOMPARE(third.TextBox()->toPlainText(),
             QStringLiteral("CONSTRUCT {?s ?p ?o}\nWHERE {?s ?p ?o}"));
    QCOMPARE(CSPARQLeditorDialog::s_sparqlNameCounter, 3);
}

void SparqlEditorTest::templateNamesTheStoresFirstGraph() {
    EditorFixture f;
    catalog::CFullSparqlStruct entry;
    // The fourth argument becomes the template's FROM graph, and the template passes Check.
    CSPARQLeditorDialog editor(entry, f.catalog, f.messages, "http://graphs/first");
    QVERIFY(editor.TextBox()->toPlainText().contains(QStringLiteral("FROM <http://graphs/first>")));
    QVERIFY(editor.Check());
}

void SparqlEditorTest::checkShowsTheRefusalAndOkStays() {
    EditorFixture f;
    auto entry = MakeEntry("select", "select * where {?s ?p ?o");
    CSPARQLeditorDialog editor(entry, f.catalog, f.messages, "");
    editor.show();
    QVERIFY(!editor.Check());
    // The message starts with a space and the expected token, then gives the checked text quoted
    // on the next line.
    QCOMPARE(editor.MessageBox()->toPlainText(),
             QStringLiteral(" Expected '}',found <EOF>\n\"select * where {?s ?p ?o\""));
    // accept() after a failed check keeps the dialog open and leaves entry.sparql untouched.
    editor.accept();
    QVERIFY(editor.isVisible());
    QCOMPARE(entry.sparql, std::string("select * where {?s ?p ?o"));
    // Every query form is taken, with the catalog's prefixes.
    editor.TextBox()->setPlainText(
        QStringLiteral("SELECT ?g (COUNT(*) AS ?n) { GRAPH ?g { ?s rdf:type ?o } } GROUP BY ?g"));
    QVERIFY(editor.Check());
    // A passing Check writes nothing to the sink.
    QVERIFY(f.messages.entries.empty());
}

void SparqlEditorTest::checkMarksTheLineTheMessageNames() {
    EditorFixture f;
    auto entry = MakeEntry("broken", "CONSTRUCT {?s ?p ?o}\nWHERE {\n  ?s ?p ?o ]\n}");
    CSPARQLeditorDialog editor(entry, f.catalog, f.messages, "");
    // Ctrl+Enter checks.
    editor.show();
    editor.activateWindow();
    // The window must be active before the Ctrl+Return key click reaches the editor's shortcut.
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QTest::keyClick(editor.TextBox(), Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(!editor.MessageBox()->toPlainText().isEmpty());
    // The mark sits on the third line, the one with the stray "]".
    QCOMPARE(MarkedLineText(editor.TextBox()), QStringLiteral("  ?s ?p ?o ]"));
    // Typing removes the mark; a good text leaves none and an empty message.
    editor.TextBox()->setPlainText(QStringLiteral("CONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o}"));
    QVERIFY(editor.TextBox()->extraSelections().isEmpty());
    QVERIFY(editor.Check());
    QVERIFY(editor.MessageBox()->toPlainText().isEmpty());
}

void SparqlEditorTest::emptyTextAndEmptyName() {
    EditorFixture f;
    auto entry = MakeEntry("x", "CONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o}");
    CSPARQLeditorDialog editor(entry, f.catalog, f.messages, "");
    editor.show();
    // Each refusal below writes one message. These are the empty name on accept, then the empty
    // text on Check and on the form button. The entry keeps its old name.
    editor.NameBox()->clear();
    editor.accept();
    QVERIFY(editor.isVisible());
    editor.TextBox()->clear();
    QVERIFY(!editor.Check());
    editor.FormButton()->click();
    QCOMPARE(f.messages.Texts(),
             (std::vector<std::string>{"Error: empty name", "Error: empty sparql CONSTRUCT",
                                       "Error: empty sparql CONSTRUCT"}));
    QCOMPARE(entry.name, std::string("x"));
}

void SparqlEditorTest::nulCharacterIsRefused() {
    EditorFixture f;
    auto entry = MakeEntry("nul", "");
    CSPARQLeditorDialog editor(entry, f.catalog, f.messages, "");
    editor.TextBox()->setPlainText(
        QString::fromStdString(std::string("CONSTRUCT {?s ?p ?o}\nWHERE {?s ?p ?o}\0 }}}", 42)));
    QVERIFY(!editor.Check());
    QVERIFY(editor.MessageBox()->toPlainText().contains(QStringLiteral("NUL")));
    // The mark falls on the second line, the one holding the NUL.
    QCOMPARE(MarkedLineText(editor.TextBox()).left(5), QStringLiteral("WHERE"));
}

void SparqlEditorTest::checkKeepsTheFormInStepWithTheText() {
    EditorFixture f;
    auto entry =
        MakeEntry<catalog::CSparqlRequest>("form", "CONSTRUCT {$s ?p ?o} WHERE {$s ?p ?o}");
    CSPARQLeditorDialog editor(entry, f.catalog, f.messages, "");
    QVERIFY(editor.Check());
    // Check builds formVars from the "$" variables, each new one with an empty label and type.
    QCOMPARE(entry.formVars, (sparql::FormVariables{{"s", {"", ""}}}));
    // A label set directly survives later checks. "t" is added when it appears, and "s" is dropped
    // once the text no longer uses it.
    entry.formVars["s"].label = "Subject";
    editor.TextBox()->setPlainText(QStringLiteral("CONSTRUCT {$t ?p $s} WHERE {$t ?p $s}"));
    QVERIFY(editor.Check());
    QCOMPARE(entry.formVars, (sparql::FormVariables{{"s", {"Subject", ""}}, {"t", {"", ""}}}));
    editor.TextBox()->setPlainText(QStringLiteral("CONSTRUCT {$t ?p ?o} WHERE {$t ?p ?o}"));
    QVERIFY(editor.Check());
    QCOMPARE(entry.formVars, (sparql::FormVariables{{"t", {"", ""}}}));
}

void SparqlEditorTest::okStoresWhatChanged() {
    EditorFixture f;
    catalog::CFullSparqlStruct entry;
    entry.name = "before";
    entry.comment = "one\ntwo";
    entry.sparql = "CONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o}";
    {
        CSPARQLeditorDialog unchanged(entry, f.catalog, f.messages, "");
        unchanged.accept();
        QCOMPARE(unchanged.result(), int(QDialog::Accepted));
        QVERIFY(!unchanged.Changed());
    }
    CSPARQLeditorDialog editor(entry, f.catalog, f.messages, "");
    QCOMPARE(editor.CommentBox()->toPlainText(), QStringLiteral("one\ntwo"));
    editor.NameBox()->setText(QStringLiteral("after"));
    editor.CommentBox()->setPlainText(QStringLiteral("three"));
    editor.TextBox()->setPlainText(QStringLiteral("CONSTRUCT {?s ?p ?o}\nWHERE {?s ?p ?o}"));
    // Name, comment and text are written back to the entry only on accept.
    editor.accept();
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    QVERIFY(editor.Changed());
    QCOMPARE(entry.name, std::string("after"));
    QCOMPARE(entry.comment, std::string("three"));
    QCOMPARE(entry.sparql, std::string("CONSTRUCT {?s ?p ?o}\nWHERE {?s ?p ?o}"));
}

void SparqlEditorTest::cancelKeepsTheEntryButNotItsMergedForm() {
    EditorFixture f;
    auto* entry = f.catalog.AddRequest(std::make_unique<catalog::CSparqlRequest>());
    entry->name = "kept";
    entry->sparql = "CONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o}";
    // EditCatalogEntry runs the dialog modally. This timer fires inside that loop and reaches the
    // dialog through activeModalWidget. A failing QVERIFY here returns from the lambda only.
    QTimer::singleShot(0, [] {
        auto* editor = qobject_cast<CSPARQLeditorDialog*>(QApplication::activeModalWidget());
        QVERIFY(editor);
        editor->TextBox()->setPlainText(QStringLiteral("CONSTRUCT {$x ?p ?o} WHERE {$x ?p ?o}"));
        QVERIFY(editor->Check());
        editor->reject();
    });
    // A rejected edit returns false and keeps the old text. The catalog is not marked modified.
    QVERIFY(!EditCatalogEntry(nullptr, f.catalog, *entry, f.messages, ""));
    QCOMPARE(entry->sparql, std::string("CONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o}"));
    // Form variables merged by a check stay merged.
    QCOMPARE(entry->formVars.count("x"), size_t(1));
    QVERIFY(!f.catalog.IsCatalogModified());
}

void SparqlEditorTest::newEntrySavedIntoTheCatalogReadsBack() {
    EditorFixture f;
    QTemporaryDir dir;
    // The file lies in a temporary directory that is removed when dir goes out of scope.
    const std::string path = dir.filePath(QStringLiteral("catalog.xml")).toStdString();
    auto* entry = f.catalog.AddRequest(std::make_unique<catalog::CFullSparqlStruct>());
    QTimer::singleShot(0, [] {
        auto* editor = qobject_cast<CSPARQLeditorDialog*>(QApplication::activeModalWidget());
        QVERIFY(editor);
        editor->NameBox()->setText(QStringLiteral("people"));
        editor->CommentBox()->setPlainText(QStringLiteral("All of them.\n  Indented."));
        editor->TextBox()->setPlainText(QStringLiteral(
            "CONSTRUCT {?s a <http://x/Person>}\nWHERE {\n\t?s a <http://x/Person>\n}"));
        editor->accept();
    });
    // An accepted edit returns true and marks the catalog modified, so it can be written.
    QVERIFY(EditCatalogEntry(nullptr, f.catalog, *entry, f.messages, "http://g/1"));
    QVERIFY(f.catalog.IsCatalogModified());
    QVERIFY(f.catalog.WriteCatalog(path));

    // A second fixture reads the file into a fresh catalog. The kind, name, comment with its
    // indent, and text with its tab must all come back unchanged.
    EditorFixture reader;
    QVERIFY(reader.catalog.ReadCatalog(path));
    QCOMPARE(reader.catalog.g_catalogRequests.size(), size_t(1));
    const catalog::CSparqlStruct& read = *reader.catalog.g_catalogRequests.front();
    QCOMPARE(read.kind, catalog::kFullSparqlKind);
    QCOMPARE(read.name, std::string("people"));
    QCOMPARE(read.comment, std::string("All of them.\n  Indented."));
    QCOMPARE(
        read.sparql,
        std::string("CONSTRUCT {?s a <http://x/Person>}\nWHERE {\n\t?s a <http://x/Person>\n}"));
    QVERIFY(f.messages.entries.empty());
}

void SparqlEditorTest::editorColoursReadOnEveryLook() {
    // The guideline's figures for two known pairs.
    QCOMPARE(qRound(ContrastRatio(Qt::black, Qt::white) * 100), 2100);
    QCOMPARE(qRound(ContrastRatio(QColor(0x77, 0x77, 0x77), Qt::white) * 100), 448);
    // For each look from 210 to 218, every syntax colour and the plain text colour must reach
    // 4.5:1. This holds on the base colour and on the error band.
    for (int look = 210; look <= 218; ++look) {
        const QPalette palette = LookFor(look).palette;
        const QColor base = palette.color(QPalette::Base);
        const EditorColours colours = EditorColoursFor(base);
        const QColor shown[] = {colours.keyword,      colours.variable,
                                colours.formVariable, colours.iri,
                                colours.prefixedName, colours.literal,
                                colours.comment,      palette.color(QPalette::Text)};
        for (const QColor& ground : {base, colours.errorBand}) {
            for (const QColor& colour : shown) {
                QVERIFY2(ContrastRatio(colour, ground) >= 4.5,
                         qPrintable(QString("look %1: %2 on %3 is %4:1")
                                        .arg(look)
                                        .arg(colour.name(), ground.name())
                                        .arg(ContrastRatio(colour, ground))));
            }
        }
    }
    // The editors take the set of the look in use, and follow a change of look.
    ApplyLook(216);
    CEditNoTabs edit;
    SparqlHighlighter highlighter(edit.document());
    const QColor dark = EditorColoursFor(LookFor(216).palette.color(QPalette::Base)).keyword;
    QCOMPARE(highlighter.Format(SparqlHighlighter::Kind::Keyword).foreground().color(), dark);
    // After the change the highlighter's keyword colour must equal the set for a white base,
    // without a new highlighter being made.
    ApplyLook(211);
    const QColor light = EditorColoursFor(Qt::white).keyword;
    QCOMPARE(highlighter.Format(SparqlHighlighter::Kind::Keyword).foreground().color(), light);
    QVERIFY(dark != light);
}

// The moc include is needed because SparqlEditorTest is declared in this .cpp file.
QTEST_MAIN(SparqlEditorTest)
#include "SparqlEditorTest.moc"
