// The request pane without a window: what the catalog tree hands it, the FROM
// list's editing, the URL Execute opens, and the colours of the code.
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QToolButton>
#include <QtTest>

#include "catalog/CSparqlStruct.h"
#include "rdf/MessageSink.h"
#include "rdf/PrefixTable.h"
#include "sparql/RuleSetUse.h"
#include "store/StoreUrls.h"
#include "ui/request/GraphListBox.h"
#include "ui/request/RequestPanel.h"
#include "ui/request/SparqlHighlighter.h"

using namespace ui;

namespace {

// The store base that the fixture's context hands the pane. Each expected URL below begins with it
// and then "?query=".
const std::string kStore = "http://127.0.0.1:8080/store";

// A pane with no window, wired to state the fixture owns. Members are built in declaration order,
// so storeUrl, prefixes, messages and execute exist before pane takes pointers to them. The pane
// is destroyed first, so those members outlive it.
struct PaneFixture {
    // The form callback counts each call in formsShown. With formAnswer empty it returns false,
    // which the tests treat as a cancelled form. Otherwise it copies formAnswer into values and
    // returns true.
    PaneFixture() : pane(Context(), &execute, nullptr) {
        pane.SetAskFormValues([this](const catalog::CSparqlStruct&, sparql::FormValues& values) {
            ++formsShown;
            if (!formAnswer)
                return false;
            values = *formAnswer;
            return true;
        });
    }
    // The lambdas read storeUrl and storeKind each time they are called, not when the context is
    // built. A test can therefore change storeKind after the pane exists and the next
    // BuildQueryUrl sees the change.
    CRequestPanel::Context Context() {
        return {[this] { return storeUrl; }, &prefixes, &messages, [this] { return storeKind; }};
    }

    std::string storeUrl = kStore;
    store::StoreKind storeKind = store::StoreKind::TarnStore;
    rdf::PrefixTable prefixes;
    rdf::RecordingMessageSink messages;
    QAction execute{nullptr};
    CRequestPanel pane;
    // Empty means the form is declined. Set it to answer the next form the pane asks for.
    std::optional<sparql::FormValues> formAnswer;
    int formsShown = 0;
};

// A request named "works" with a two-line CONSTRUCT and the given FROM graphs. The std::set keeps
// the graphs sorted and each one once.
std::unique_ptr<catalog::CSparqlRequest> Request(std::set<std::string> graphs) {
    auto request = std::make_unique<catalog::CSparqlRequest>();
    request->name = "works";
    request->sparql = "CONSTRUCT {?s ?p ?o}\nWHERE {?s ?p ?o}";
    request->fromGraphs = std::move(graphs);
    return request;
}

// A full entry whose own text carries a FROM clause. It is used to show that the pane's FROM list
// is not added to such an entry's URL.
std::unique_ptr<catalog::CFullSparqlStruct> FullEntry() {
    auto entry = std::make_unique<catalog::CFullSparqlStruct>();
    entry->name = "full";
    entry->sparql = "CONSTRUCT {?s ?p ?o}\nFROM <http://g/x>\nWHERE {?s ?p ?o}";
    return entry;
}

QString Code(const CRequestPanel& pane) {
    return pane.CodeBox()->toPlainText();
}

}  // namespace

class RequestPanelTest : public QObject {
    Q_OBJECT
private slots:
    void loadRequestShowsItAndReplacesTheFromList();
    void addFromGraphKeepsOneOfEachAndNeedsAnEntryForTheCode();
    void showEntryKeepsTheFromList();
    void queryUrlForRequestsAndFullEntries();
    void queryUrlNormalisesAndSortsTheFromGraphs();
    void fromListEditsAcceptOnlyUrls();
    void fromListButtons();
    void formValuesGoIntoTheUrl();
    void cancelledFormBuildsNothing();
    void refusedValueIsShown();
    void nulInTheCodeIsNotSent();
    void rulesAreRefusedForAnEndpoint();
    void entryDeletedLetsGoOfIt();
    void codeIsAPreviewChangedThroughEdit();
    void highlighterColoursEachKind();
    void highlighterFollowsLongStringsOverLines();
};

void RequestPanelTest::loadRequestShowsItAndReplacesTheFromList() {
    PaneFixture f;
    f.pane.AddFromGraph("http://g/old");
    auto request = Request({"http://g/1", "http://g/2"});
    f.pane.LoadRequest(request.get());
    QCOMPARE(f.pane.NameBox()->text(), QStringLiteral("works"));
    QCOMPARE(Code(f.pane), QString::fromStdString(request->sparql));
    QCOMPARE(f.pane.FromList()->Items(), (std::vector<std::string>{"http://g/1", "http://g/2"}));
    QVERIFY(f.pane.HasCode());
    f.pane.LoadRequest(nullptr);
    QVERIFY(f.pane.NameBox()->text().isEmpty());
    QVERIFY(!f.pane.HasCode());
}

void RequestPanelTest::addFromGraphKeepsOneOfEachAndNeedsAnEntryForTheCode() {
    PaneFixture f;
    // No entry yet: a graph double-clicked empties both boxes.
    f.pane.AddFromGraph("http://g/1");
    QVERIFY(f.pane.NameBox()->text().isEmpty());
    QVERIFY(!f.pane.HasCode());
    f.pane.AddFromGraph("http://g/1");
    QCOMPARE(f.pane.FromList()->Items().size(), size_t(1));

    auto request = Request({});
    f.pane.LoadRequest(request.get());
    f.pane.AddFromGraph("http://g/2");
    QCOMPARE(f.pane.NameBox()->text(), QStringLiteral("works"));
    QCOMPARE(Code(f.pane), QString::fromStdString(request->sparql));
    QCOMPARE(f.pane.FromList()->Items(), (std::vector<std::string>{"http://g/2"}));
}

void RequestPanelTest::showEntryKeepsTheFromList() {
    PaneFixture f;
    f.pane.AddFromGraph("http://g/1");
    auto entry = FullEntry();
    // The CRLF in the stored text is expected back as a plain LF in the code box.
    entry->sparql = "CONSTRUCT {?s ?p ?o}\r\nWHERE {?s ?p ?o}";
    f.pane.ShowEntry(entry.get());
    QCOMPARE(f.pane.NameBox()->text(), QStringLiteral("full"));
    QCOMPARE(Code(f.pane), QStringLiteral("CONSTRUCT {?s ?p ?o}\nWHERE {?s ?p ?o}"));
    // ShowEntry, unlike LoadRequest, leaves the FROM list as it was.
    QCOMPARE(f.pane.FromList()->Items(), std::vector<std::string>{"http://g/1"});
    // Showing null clears the code and also drops the current entry.
    f.pane.ShowEntry(nullptr);
    QVERIFY(!f.pane.HasCode());
    QCOMPARE(f.pane.Current(), nullptr);
}

void RequestPanelTest::queryUrlForRequestsAndFullEntries() {
    PaneFixture f;
    auto request = Request({"http://g/1", "http://g/2"});
    f.pane.LoadRequest(request.get());
    std::string url;
    QVERIFY(f.pane.BuildQueryUrl(url));
    // The expected URL is the base, then "?query=" with the escaped text. After that comes one
    // unescaped default-graph-uri per FROM graph, in list order.
    const std::string query = kStore + "?query=" + store::EscapeUrlText(request->sparql);
    QCOMPARE(url, query + "&default-graph-uri=http://g/1&default-graph-uri=http://g/2");

    // The same graphs beside a full entry: its text names its graphs.
    auto entry = FullEntry();
    // For a full entry only the query parameter is built, even though the list still holds two
    // graphs. No form is asked for, so formsShown stays 0.
    f.pane.ShowEntry(entry.get());
    QVERIFY(f.pane.BuildQueryUrl(url));
    QCOMPARE(url, kStore + "?query=" + store::EscapeUrlText(entry->sparql));
    QCOMPARE(f.formsShown, 0);
}

void RequestPanelTest::queryUrlNormalisesAndSortsTheFromGraphs() {
    PaneFixture f;
    auto request = Request({});
    f.pane.LoadRequest(request.get());
    // Added in this order; a query part is dropped, duplicates count once.
    for (const char* graph : {"http://g/b", "http://g/a?x=1", "http://g/a", "http://g/b"})
        f.pane.FromList()->AddItem(graph);
    std::string url;
    QVERIFY(f.pane.BuildQueryUrl(url));
    // QVERIFY2 prints the whole URL when the end does not match.
    QVERIFY2(url.ends_with("&default-graph-uri=http://g/a&default-graph-uri=http://g/b"),
             url.c_str());
}

void RequestPanelTest::fromListEditsAcceptOnlyUrls() {
    PaneFixture f;
    auto request = Request({"http://g/1"});
    f.pane.LoadRequest(request.get());
    CGraphListBox* list = f.pane.FromList();
    // The spy counts Changed emissions. A refused edit must emit none.
    QSignalSpy changed(list, &CGraphListBox::Changed);
    // EndEdit returns false for text that is not a URL and keeps row 0 as it was.
    QVERIFY(!list->EndEdit(0, QStringLiteral("my graph")));
    QCOMPARE(list->Items(), std::vector<std::string>{"http://g/1"});
    QCOMPARE(changed.count(), 0);
    QVERIFY(list->EndEdit(0, QStringLiteral("http://g/other")));
    QCOMPARE(list->Items(), std::vector<std::string>{"http://g/other"});
    QCOMPARE(changed.count(), 1);

    // Through the in-place editor: a new item refused, or left with Escape,
    // goes away; one accepted stays.
    f.pane.show();
    auto typeIntoNewItem = [list](const QString& text, Qt::Key key) {
        list->NewItem();
        QLineEdit* editor = nullptr;
        // The viewport can hold several QLineEdit children. The last visible one found is taken as
        // the open editor.
        for (auto* open : list->List()->viewport()->findChildren<QLineEdit*>()) {
            if (open->isVisible())
                editor = open;
        }
        // Inside the lambda a failing QVERIFY returns from the lambda only, not from the test.
        QVERIFY(editor);
        editor->setText(text);
        QTest::keyClick(editor, key);
        // Return commits once the event loop runs.
        QTest::qWait(20);
    };
    typeIntoNewItem(QStringLiteral("not a url"), Qt::Key_Return);
    // A refused Return removes the new row, so the count falls back to 1. Escape below does the
    // same, and only the accepted URL is appended and raises the Changed count to 2.
    QTRY_COMPARE(list->List()->count(), 1);
    typeIntoNewItem(QStringLiteral("http://g/typed"), Qt::Key_Escape);
    QTRY_COMPARE(list->List()->count(), 1);
    typeIntoNewItem(QStringLiteral("http://g/new"), Qt::Key_Return);
    QTRY_COMPARE(list->Items(), (std::vector<std::string>{"http://g/other", "http://g/new"}));
    QCOMPARE(changed.count(), 2);
}

void RequestPanelTest::fromListButtons() {
    PaneFixture f;
    CGraphListBox* list = f.pane.FromList();
    for (const char* graph : {"http://g/1", "http://g/2", "http://g/3"})
        f.pane.AddFromGraph(graph);
    // Row 2 is the last row, so Down is disabled. Up swaps it with row 1, giving 1, 3, 2.
    list->List()->setCurrentRow(2);
    QVERIFY(!list->DownButton()->isEnabled());
    list->UpButton()->click();
    QCOMPARE(list->Items(), (std::vector<std::string>{"http://g/1", "http://g/3", "http://g/2"}));
    list->List()->setCurrentRow(0);
    QVERIFY(!list->UpButton()->isEnabled());
    list->DownButton()->click();
    QCOMPARE(list->Items(), (std::vector<std::string>{"http://g/3", "http://g/1", "http://g/2"}));
    list->DeleteButton()->click();
    QCOMPARE(list->Items(), (std::vector<std::string>{"http://g/3", "http://g/2"}));
}

void RequestPanelTest::formValuesGoIntoTheUrl() {
    PaneFixture f;
    auto request = Request({"http://g/1"});
    request->sparql = "CONSTRUCT {$who ?p ?o} WHERE {$who ?p ?o}";
    // "who" is a form variable with label "Who" and an empty type.
    request->formVars["who"] = {"Who", ""};
    f.pane.LoadRequest(request.get());
    f.formAnswer = sparql::FormValues{{"who", "http://x/p1"}};
    std::string url;
    QVERIFY(f.pane.BuildQueryUrl(url));
    QCOMPARE(f.formsShown, 1);
    const std::string text = "CONSTRUCT {<http://x/p1>  ?p ?o} WHERE {<http://x/p1>  ?p ?o}";
    QCOMPARE(url,
             kStore + "?query=" + store::EscapeUrlText(text) + "&default-graph-uri=http://g/1");
}

void RequestPanelTest::cancelledFormBuildsNothing() {
    PaneFixture f;
    auto request = Request({});
    request->sparql = "CONSTRUCT {$who ?p ?o} WHERE {$who ?p ?o}";
    request->formVars["who"] = {"Who", ""};
    f.pane.LoadRequest(request.get());
    // The URL is filled in beforehand to show that a cancelled form clears it. Cancelling writes
    // no message.
    std::string url = "left over";
    QVERIFY(!f.pane.BuildQueryUrl(url));
    QCOMPARE(url, std::string());
    QVERIFY(f.messages.entries.empty());
}

void RequestPanelTest::refusedValueIsShown() {
    PaneFixture f;
    auto request = Request({});
    request->sparql = "CONSTRUCT {?s ?p $n} WHERE {?s ?p $n}";
    request->formVars["n"] = {"N", "xsd:integer"};
    f.pane.LoadRequest(request.get());
    // A value that would change the request's structure is never sent.
    f.formAnswer = sparql::FormValues{{"n", "1 } . ?x ?y ?z {"}};
    std::string url;
    QVERIFY(!f.pane.BuildQueryUrl(url));
    QCOMPARE(f.messages.entries.size(), size_t(1));
}

void RequestPanelTest::nulInTheCodeIsNotSent() {
    PaneFixture f;
    auto entry = FullEntry();
    // The explicit length keeps the embedded NUL and the text after it. A plain const char*
    // constructor would stop at the NUL.
    entry->sparql = std::string("CONSTRUCT {?s ?p ?o} WHERE {?s ?p ?o}\0 DROP ALL", 46);
    f.pane.ShowEntry(entry.get());
    std::string url;
    QVERIFY(!f.pane.BuildQueryUrl(url));
    QCOMPARE(f.messages.Texts(),
             std::vector<std::string>{"The request holds a NUL character: it is not sent."});
}

void RequestPanelTest::rulesAreRefusedForAnEndpoint() {
    PaneFixture f;
    auto entry = FullEntry();
    entry->sparql =
        "CONSTRUCT { ?s ?p ?o } FROM RULES <http://rules.tarndb.org/x> WHERE { ?s ?p ?o }";
    f.pane.ShowEntry(entry.get());
    std::string url;
    // The same FROM RULES text builds for the TarnStore kind. Once the context reports a
    // SparqlEndpoint it is refused with the kRuleSetsRefused message.
    QVERIFY(f.pane.BuildQueryUrl(url));  // the TarnDB store has rule sets
    f.storeKind = store::StoreKind::SparqlEndpoint;
    QVERIFY(!f.pane.BuildQueryUrl(url));
    QCOMPARE(f.messages.Texts(), std::vector<std::string>{std::string(sparql::kRuleSetsRefused)});
}

void RequestPanelTest::entryDeletedLetsGoOfIt() {
    PaneFixture f;
    auto request = Request({});
    auto other = Request({});
    f.pane.LoadRequest(request.get());
    // Deleting an entry the pane does not show leaves Current alone. Deleting the shown one clears
    // Current and the code.
    f.pane.EntryDeleted(other.get());
    QCOMPARE(f.pane.Current(), request.get());
    f.pane.EntryDeleted(request.get());
    QCOMPARE(f.pane.Current(), nullptr);
    QVERIFY(!f.pane.HasCode());
}

namespace {
// The foreground colour the highlighter gave the first occurrence of `piece`.
QColor ColourOf(QTextDocument& document, const QString& piece) {
    const QString text = document.toPlainText();
    const int at = text.indexOf(piece);
    if (at < 0)
        return {};
    const QTextBlock block = document.findBlock(at);
    // Format ranges are counted from the block's start, so the offset is made block-relative.
    const int inBlock = at - block.position();
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (range.start <= inBlock && inBlock < range.start + range.length &&
            range.format.hasProperty(QTextFormat::ForegroundBrush))
            return range.format.foreground().color();
    }
    return {};
}
}  // namespace

void RequestPanelTest::highlighterColoursEachKind() {
    QTextDocument document;
    SparqlHighlighter highlighter(&document);
    document.setPlainText(
        QStringLiteral("PREFIX lib: <http://x/lib#>  # the library\n"
                       "CONSTRUCT { ?work lib:title \"Été\"@fr . $who a lib:Person }\n"
                       "WHERE { ?work lib:year 1999 }"));
    highlighter.rehighlight();  // the first colouring waits for the event loop otherwise
    using K = SparqlHighlighter::Kind;
    // Each piece is looked up at its first occurrence, so every entry must first appear where it
    // has the expected kind.
    const struct {
        const char* piece;
        K kind;
    } cases[] = {
        {"PREFIX", K::Keyword},      {"CONSTRUCT", K::Keyword},      {"WHERE", K::Keyword},
        {"<http://x/lib#>", K::Iri}, {"# the library", K::Comment},  {"?work", K::Variable},
        {"$who", K::FormVariable},   {"lib:title", K::PrefixedName}, {"\"Été\"", K::Literal},
        {"@fr", K::Literal},         {"1999", K::Literal},
    };
    for (const auto& c : cases) {
        QCOMPARE(ColourOf(document, QString::fromUtf8(c.piece)),
                 highlighter.Format(c.kind).foreground().color());
    }
    // Punctuation stays plain.
    QVERIFY(!ColourOf(document, QStringLiteral("{")).isValid());
}

void RequestPanelTest::highlighterFollowsLongStringsOverLines() {
    QTextDocument document;
    SparqlHighlighter highlighter(&document);
    // The triple-quoted string spans three blocks. "WHERE inside" gets the literal colour, so the
    // open string must carry from block to block. The later "WHERE {" is a keyword again, so the
    // state ends at the closing quotes.
    document.setPlainText(QStringLiteral(
        "CONSTRUCT { ?s ?p \"\"\"first\nWHERE inside\nlast\"\"\" }\nWHERE { ?s ?p ?o }"));
    highlighter.rehighlight();
    const QColor literal =
        highlighter.Format(SparqlHighlighter::Kind::Literal).foreground().color();
    QCOMPARE(ColourOf(document, QStringLiteral("WHERE inside")), literal);
    QCOMPARE(ColourOf(document, QStringLiteral("last")), literal);
    QCOMPARE(ColourOf(document, QStringLiteral("WHERE {")),
             highlighter.Format(SparqlHighlighter::Kind::Keyword).foreground().color());
}

void RequestPanelTest::codeIsAPreviewChangedThroughEdit() {
    PaneFixture f;
    // The code box is only a preview. Its text changes through the Edit button's callback.
    QVERIFY(f.pane.CodeBox()->isReadOnly());
    QPushButton* edit = f.pane.EditButton();
    QVERIFY(!edit->isEnabled());  // nothing shown, no editor
    auto entry = FullEntry();
    f.pane.ShowEntry(entry.get());
    QVERIFY(!edit->isEnabled());  // no editor yet
    int edits = 0;
    f.pane.SetEditEntry([&](catalog::CSparqlStruct& edited) {
        ++edits;
        edited.name = "renamed";
        edited.sparql = "DESCRIBE <http://g/x>";
    });
    // The button is enabled only once an entry is shown and an edit callback is set.
    QVERIFY(edit->isEnabled());
    // The click hands the shown entry to the callback. The pane then shows the changed name and
    // text.
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(edits, 1);
    QCOMPARE(f.pane.NameBox()->text(), QStringLiteral("renamed"));
    QCOMPARE(Code(f.pane), QStringLiteral("DESCRIBE <http://g/x>"));
    // A request with a form is changed from the catalog, not here.
    auto request = Request({"http://g/1"});
    f.pane.LoadRequest(request.get());
    // For a CSparqlRequest loaded here the button is disabled, and its tooltip is set to say why.
    QVERIFY(!edit->isEnabled());
    QVERIFY(!edit->toolTip().isEmpty());
}

// QTEST_MAIN makes the application object the widgets need. The moc include is needed because the
// test class sits in this .cpp file.
QTEST_MAIN(RequestPanelTest)
#include "RequestPanelTest.moc"
