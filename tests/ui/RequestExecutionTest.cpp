// Requests run from the window on the bundled store: a catalog request with a
// form, a full entry made with New in the SPARQL editor and saved, a form
// cancelled, a request the store refuses, and a long request.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "TarnStoreProcess.h"
#include "TestSupport.h"
#include "catalog/CSparqlStruct.h"
#include "sparql/RuleSetUse.h"
#include "ui/catalog/CatalogItems.h"
#include "ui/catalog/CatalogPanel.h"
#include "ui/catalog/CatalogTreeCtrl.h"
#include "ui/drawing/GraphFrame.h"
#include "ui/frame/CommandRegistry.h"
#include "ui/frame/CommandTable.h"
#include "ui/frame/MainFrame.h"
#include "ui/request/EditNoTabs.h"
#include "ui/request/FormRequestDialog.h"
#include "ui/request/GraphListBox.h"
#include "ui/request/RequestPanel.h"
#include "ui/request/SparqlEditorDialog.h"
#include "ui/results/ResultsView.h"

using namespace ui;

namespace {

QTreeWidgetItem* Find(const QTreeWidget& tree, const QStringList& path) {
    return uitest::FindTreeItem(tree, path);
}

// Runs `answer` on the modal dialog of type T once it is shown.
template <typename T>
void WhenShown(std::function<void(T*)> answer) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(dialog);
        }
    });
    timer->start();
}

}  // namespace

class RequestExecutionTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void demoRequestWithAFormOpensItsResult();
    void cancelledFormShowsErrorAndOpensNothing();
    void refusalsShowOneMessage();
    void newEntryEditedSavedAndRun();
    void refusedRequestShowsTheStoresMessage();
    void selectOpensAResultsTableAndAskAnswersInThePane();
    void longRequestRuns();
    void aHundredThousandRowsOpenWhole();

private:
    CMainFrame& Main() { return *m_test->app->MainFrame(); }
    CRequestPanel& Pane() { return *m_test->app->RequestPanel(); }
    CCatalogPanel& Catalog() { return *m_test->app->CatalogPanel(); }
    void Execute() {
        Main().UpdateCommandStates();
        QVERIFY(Main().Commands().Action(cmd::ExecuteRequest)->isEnabled());
        Main().Commands().Action(cmd::ExecuteRequest)->trigger();
        QVERIFY(uitest::WaitForTasks(*m_test->app));
    }

    std::unique_ptr<testsupport::TarnStoreProcess> m_store;
    std::unique_ptr<uitest::TestApp> m_test;
};

void RequestExecutionTest::initTestCase() {
    uitest::UseTemporarySettings();
    m_store = std::make_unique<testsupport::TarnStoreProcess>();
}

void RequestExecutionTest::init() {
    m_test = std::make_unique<uitest::TestApp>(m_store->StoreUrl());
    ui::WindowArguments arguments;
    arguments.name = QString::fromStdString(testsupport::DemoCatalogPath());
    QVERIFY(m_test->Start(arguments));
    Main().resize(1200, 800);
    Main().show();
}

void RequestExecutionTest::cleanup() {
    m_test.reset();
}

void RequestExecutionTest::demoRequestWithAFormOpensItsResult() {
    // Nothing to execute yet.
    Main().UpdateCommandStates();
    QVERIFY(!Main().Commands().Action(cmd::ExecuteRequest)->isEnabled());

    Catalog().DoubleClick(Find(Catalog().Tree(), {"REQUESTS", "Catalogue", "Works by an author"}));
    QCOMPARE(Pane().NameBox()->text(), QStringLiteral("Works by an author"));
    QCOMPARE(Pane().FromList()->Items().size(), size_t(3));
    WhenShown<CFormRequestDialog>([](CFormRequestDialog* form) {
        // A prefixed name of the catalog's namespaces.
        form->FieldOf("author").resource->setEditText(QStringLiteral("person:P004"));
        form->accept();
    });
    Execute();
    QCOMPARE(Main().GraphFrames().size(), 1);
    CGraphFrame* frame = Main().GraphFrames().front();
    QCOMPARE(frame->TabTitle(), QStringLiteral("request='Works by an author'"));
    QVERIFY(frame->Document().m_graph.size() > 3);
    QVERIFY(m_test->messages.entries.empty());

    // Run again: a second window, the form filled with the last values.
    WhenShown<CFormRequestDialog>([](CFormRequestDialog* form) {
        QCOMPARE(form->FieldOf("author").resource->currentText(), QStringLiteral("person:P004"));
        form->accept();
    });
    Execute();
    QCOMPARE(Main().GraphFrames().size(), 2);
}

void RequestExecutionTest::cancelledFormShowsErrorAndOpensNothing() {
    Catalog().DoubleClick(Find(Catalog().Tree(), {"REQUESTS", "Catalogue", "Works by an author"}));
    WhenShown<CFormRequestDialog>([](CFormRequestDialog* form) { form->reject(); });
    Execute();
    QCOMPARE(m_test->messages.Texts(), std::vector<std::string>{"error:\n"});
    QVERIFY(Main().GraphFrames().isEmpty());
}

// A request the pane refuses, with its reason shown, gets no second box.
void RequestExecutionTest::refusalsShowOneMessage() {
    catalog::CFullSparqlStruct rules;
    rules.name = "rules";
    rules.sparql =
        "CONSTRUCT { ?s ?p ?o } FROM RULES <http://rules.tarndb.org/x> WHERE { ?s ?p ?o }";
    // The same store spoken to as an endpoint, its lists left as they are.
    document::StoreSession& session = m_test->app->Session();
    uitest::OnStoreChanged(*m_test->app, [](bool) {});
    session.SetStore(session.StoreUrl(), store::StoreKind::SparqlEndpoint, false, false);
    Pane().ShowEntry(&rules);
    Execute();
    QCOMPARE(m_test->messages.Texts(),
             std::vector<std::string>{std::string(sparql::kRuleSetsRefused)});
    QVERIFY(Main().GraphFrames().isEmpty());
    Pane().ShowEntry(nullptr);
    session.SetStore(session.StoreUrl(), store::StoreKind::TarnStore, false, false);
}

void RequestExecutionTest::newEntryEditedSavedAndRun() {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("saved.xml")).toStdString();
    const QString text = QStringLiteral(
        "PREFIX foaf: <http://xmlns.com/foaf/0.1/>\n"
        "CONSTRUCT { ?p foaf:name ?n }\n"
        "FROM <http://graphs.tarndb.org/library/people>\n"
        "WHERE { ?p foaf:name ?n }");
    WhenShown<CSPARQLeditorDialog>([text](CSPARQLeditorDialog* editor) {
        // The template names the store's first graph.
        QVERIFY(editor->TextBox()->toPlainText().contains(
            QStringLiteral("FROM <http://graphs.tarndb.org/")));
        editor->NameBox()->setText(QStringLiteral("Everyone's name"));
        editor->TextBox()->setPlainText(text);
        QVERIFY(editor->Check());
        editor->accept();
    });
    Catalog().Action(catalogcmd::NewSparql)->trigger();
    QTreeWidgetItem* item = Find(Catalog().Tree(), {"SPARQL", "Everyone's name"});
    QVERIFY(item);
    QVERIFY(m_test->app->Catalog().IsCatalogModified());
    QVERIFY(m_test->app->Catalog().WriteCatalog(path));

    Catalog().DoubleClick(item);
    QCOMPARE(Pane().CodeBox()->toPlainText(), text);
    Execute();
    QCOMPARE(Main().GraphFrames().size(), 1);
    QCOMPARE(Main().GraphFrames().front()->TabTitle(), QStringLiteral("request='Everyone's name'"));

    // The file holds the entry.
    uitest::TestApp reader;
    QVERIFY(reader.app->Catalog().ReadCatalog(path));
    bool found = false;
    for (const auto& entry : reader.app->Catalog().g_catalogRequests) {
        if (entry->name == "Everyone's name") {
            found = true;
            QCOMPARE(entry->kind, catalog::kFullSparqlKind);
            QCOMPARE(QString::fromStdString(entry->sparql), text);
        }
    }
    QVERIFY(found);
    QVERIFY(m_test->messages.entries.empty());
}

void RequestExecutionTest::refusedRequestShowsTheStoresMessage() {
    catalog::CFullSparqlStruct entry;
    entry.name = "refused";
    const struct {
        const char* text;
        const char* messageStart;
    } cases[] = {
        // Named by the checker before anything is sent.
        {"CONSTRUCT { ?s ?p ?o } WHERE { ?s nope:p ?o }", "prefix 'nope' not declared\r\n"},
        // Refused by the store: its status and its first line.
        {"CONSTRUCT { ?s ?p ?o } WHERE { SERVICE <http://127.0.0.1:1/> { ?s ?p ?o } }",
         "the store answered with status 400: The service <http://127.0.0.1:1/> is not "
         "supported"},
    };
    for (const auto& c : cases) {
        entry.sparql = c.text;
        Pane().ShowEntry(&entry);
        m_test->messages.entries.clear();
        Execute();
        QVERIFY(Main().GraphFrames().isEmpty());
        QCOMPARE(m_test->messages.entries.size(), size_t(1));
        QVERIFY2(m_test->messages.entries.front().text.rfind(c.messageStart, 0) == 0,
                 m_test->messages.entries.front().text.c_str());
        // The pane is as it was.
        QCOMPARE(Pane().Current(), &entry);
        QCOMPARE(Pane().CodeBox()->toPlainText(), QString::fromStdString(entry.sparql));
    }
    Pane().ShowEntry(nullptr);
}

void RequestExecutionTest::selectOpensAResultsTableAndAskAnswersInThePane() {
    catalog::CFullSparqlStruct entry;
    entry.name = "titles";
    // lib: is the catalog's prefix: the request needs no declaration of it.
    entry.sparql =
        "SELECT ?title ?work WHERE { ?work lib:title ?title FILTER(lang(?title) = 'en') } "
        "ORDER BY ?title LIMIT 5";
    Pane().ShowEntry(&entry);
    Execute();
    if (!m_test->messages.entries.empty())
        QFAIL(m_test->messages.entries.front().text.c_str());
    QVERIFY(Main().GraphFrames().isEmpty());
    auto* view = Main().findChild<ResultsView*>(QStringLiteral("resultsView"));
    QVERIFY(view);
    QCOMPARE(view->windowTitle(), QStringLiteral("results='titles'"));
    const QAbstractItemModel* table = view->Table()->model();
    QCOMPARE(table->rowCount(), 5);
    QCOMPARE(table->headerData(0, Qt::Horizontal).toString(), QStringLiteral("?title"));
    // IRIs as drawings show them: with the catalog's prefixes.
    QVERIFY2(table->index(0, 1).data().toString().startsWith(QStringLiteral("work:")),
             qPrintable(table->index(0, 1).data().toString()));
    QVERIFY(Main().statusBar()->currentMessage().startsWith(QStringLiteral("5 rows in ")));
    // Sorting by a column, and copy of a row as whole terms.
    view->Table()->sortByColumn(0, Qt::DescendingOrder);
    QVERIFY(table->index(0, 0).data().toString() > table->index(4, 0).data().toString());
    view->Table()->selectRow(0);
    QVERIFY(view->SelectedRowsText().startsWith('"'));
    QVERIFY(view->SelectedRowsText().contains(
        QStringLiteral("\"@en\t<http://demo.tarndb.org/id/work/")));

    entry.sparql = "ASK { ?work lib:title \"Rivers Remember\"@en }";
    Pane().ShowEntry(&entry);
    Execute();
    QVERIFY(Pane().AnswerLabel()->isVisible());
    QCOMPARE(Pane().AnswerLabel()->text(), QStringLiteral("ASK: true"));
    Pane().ShowEntry(nullptr);
}

void RequestExecutionTest::longRequestRuns() {
    catalog::CFullSparqlStruct entry;
    entry.name = "long";
    std::string works;
    for (int i = 1; i <= 600; ++i)
        works += " <http://demo.tarndb.org/id/work/W" +
                 QString::number(i).rightJustified(4, '0').toStdString() + ">";
    entry.sparql =
        "PREFIX lib: <http://demo.tarndb.org/ns/library#>\nCONSTRUCT { ?w lib:title ?t }\n"
        "FROM <http://graphs.tarndb.org/library/catalogue>\nWHERE { VALUES ?w {" +
        works + " }\n ?w lib:title ?t }";
    QVERIFY(entry.sparql.size() > 20000);
    Pane().ShowEntry(&entry);
    Execute();
    QCOMPARE(Main().GraphFrames().size(), 1);
    QVERIFY(Main().GraphFrames().front()->Document().m_graph.size() > 10);
    QVERIFY(m_test->messages.entries.empty());
    Pane().ShowEntry(nullptr);
}

void RequestExecutionTest::aHundredThousandRowsOpenWhole() {
    // A big answer opens whole in the table and sorts there; the status bar counts it.
    catalog::CFullSparqlStruct entry;
    entry.name = "loans";
    entry.sparql =
        "SELECT ?s ?p ?o ?n WHERE { GRAPH <http://graphs.tarndb.org/library/circulation/2023> "
        "{ ?s ?p ?o } VALUES ?n { 1 2 3 4 5 6 7 8 9 10 } }";
    Pane().ShowEntry(&entry);
    Execute();
    if (!m_test->messages.entries.empty())
        QFAIL(m_test->messages.entries.front().text.c_str());
    auto* view = Main().findChild<ResultsView*>(QStringLiteral("resultsView"));
    QVERIFY(view);
    QCOMPARE(view->windowTitle(), QStringLiteral("results='loans'"));
    const QAbstractItemModel* table = view->Table()->model();
    QCOMPARE(table->rowCount(), 100000);
    QCOMPARE(table->columnCount(), 4);
    QVERIFY2(Main().statusBar()->currentMessage().startsWith(QStringLiteral("100000 rows in ")),
             qPrintable(Main().statusBar()->currentMessage()));
    view->Table()->sortByColumn(3, Qt::DescendingOrder);
    QCOMPARE(table->index(0, 3).data().toString(), QStringLiteral("10"));
    QCOMPARE(table->index(99999, 3).data().toString(), QStringLiteral("1"));
    view->Table()->selectRow(99999);
    QVERIFY2(view->SelectedRowsText().endsWith(
                 QStringLiteral("\t\"1\"^^<http://www.w3.org/2001/XMLSchema#integer>\n")),
             qPrintable(view->SelectedRowsText()));
    Pane().ShowEntry(nullptr);
}

QTEST_MAIN(RequestExecutionTest)
#include "RequestExecutionTest.moc"
