// The Exploration category on the people graph of the bundled store, and the
// namespaces dialog: its rows, its checks, Suggest, and labels after OK.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <memory>

#include "TarnStoreProcess.h"
#include "TestSupport.h"
#include "document/DrawingEdits.h"
#include "document/DrawingPrefixes.h"
#include "document/Selection.h"
#include "rdf/BlankNodeLabel.h"
#include "rdf/CDOMRDFgraph.h"
#include "rdf/Namespaces.h"
#include "render/ZoomRules.h"
#include "ui/dialogs/NamespacesDialog.h"
#include "ui/drawing/CGraphCtrl.h"
#include "ui/drawing/DrawingController.h"
#include "ui/drawing/GraphFrame.h"
#include "ui/frame/CommandRegistry.h"
#include "ui/frame/CommandTable.h"
#include "ui/frame/MainFrame.h"

using namespace ui;

namespace {
// Graph name the store is asked for; GraphUrl percent-encodes it into the query string.
const QString kPeople = "http://graphs.tarndb.org/library/people";
// Namespace of the people resources. init maps it to "person", so the pattern "person:*" means any
// resource whose URI starts with this string.
const std::string kPerson = "http://demo.tarndb.org/id/person/";

// Store URL plus "?graph=" and the percent-encoded name. The ':' and '/' of the graph name become
// %3A and %2F, so they cannot be read as parts of the store's own URL.
QString GraphUrl(const testsupport::TarnStoreProcess& store, const QString& name) {
    return QString::fromStdString(store.StoreUrl()) +
           "?graph=" + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

// The expected text of the status bar's count label, computed from the document's graph rather
// than read back from the label.
QString CountText(const CGraphFrame& frame) {
    return QString::fromStdString(document::SelectionCountText(frame.Document().m_graph));
}

// Opens the drawing's menu on the node of `uri` and chooses the action `name`.
void ChooseFromDrawingMenu(CGraphFrame& frame, const std::string& uri, const char* name) {
    // At zoom 100 a drawing point minus the view's Origin is a window point. Scrolling so the
    // node's top-left sits 20 pixels inside the viewport puts its centre on screen.
    ui::CGraphCtrl* view = frame.GraphCtrl();
    const layout::VisualGraph& graph = frame.Document().m_graph;
    const std::optional<size_t> index = document::FindResource(graph, uri);
    QVERIFY(index);
    const layout::CGraphNode& node = graph[*index];
    view->SetZoom(100, QPoint(0, 0));
    view->ScrollTo(QPoint(int(node.left) - 20, int(node.top) - 20));
    const QPoint at =
        QPoint(int(node.left + node.width / 2), int(node.top + node.height / 2)) - view->Origin();
    // Makes sure the click point hits this node and not one drawn over it, so the menu is the one
    // for `uri`.
    QCOMPARE(view->NodeAtWindow(at), &node);
    bool chosen = false;
    // The timer fires only once an event loop runs, here the loop of the menu opened by the signal
    // below. A QVERIFY inside the lambda returns only from the lambda, so `chosen` stays false and
    // the check after the emit reports the failure.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        auto* action = menu->findChild<QAction*>(name);
        QVERIFY(action && action->isEnabled());
        action->trigger();
        chosen = true;
        // Closing the menu ends its event loop, so the emit below returns.
        menu->close();
    });
    emit view->contextMenuRequested(view->viewport()->mapToGlobal(at));
    QVERIFY(chosen);
}

// The label of the node of `uri`; empty when the drawing has none.
std::string LabelOf(const CGraphFrame& frame, const std::string& uri) {
    // First node whose term has this URI, in the order of the graph.
    for (const layout::CGraphNode& node : frame.Document().m_graph) {
        if (node.Term().Uri() == uri)
            return std::string(node.Label());
    }
    return std::string();
}

// Runs `work` on the next modal dialog that opens.
void OnNextDialog(std::function<void(CDialNamespaces*)> work) {
    // `work` is captured by value because this function returns before the timer fires. The timer
    // runs inside the modal loop of the dialog the caller opens next, so callers queue it before
    // running the command. If the active modal widget is no CDialNamespaces, `work` is not run.
    QTimer::singleShot(0, [work] {
        auto* dialog = qobject_cast<CDialNamespaces*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        work(dialog);
    });
}
}  // namespace

// Each slot gets a fresh application from init and loses it in cleanup. The store process is
// started once and shared by all slots.
class ExplorationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void patternSelectionAndItsControls();
    void highlightModesAndKeys();
    void expandCollapseRemoveAndUndo();
    void namespacesDialogRowsAndChecks();
    void suggestOffersPrefixesOnce();
    void graphPrefixesRelabelTheDrawing();
    void editMenuCopiesTermsAndStatements();
    void searchCentresOnEachHit();
    void catalogPrefixesComeFirstAndUnknownOnesAreSaid();

private:
    // Null when the graph window did not open, so each caller QVERIFYs the result.
    CGraphFrame* OpenPeople() {
        return uitest::OpenAndWait(*m_test->app, GraphUrl(*m_store, kPeople));
    }
    std::unique_ptr<testsupport::TarnStoreProcess> m_store;
    std::unique_ptr<uitest::TestApp> m_test;
};

// Settings are redirected before any application is built. The one store process serves every
// test.
void ExplorationTest::initTestCase() {
    uitest::UseTemporarySettings();
    m_store = std::make_unique<testsupport::TarnStoreProcess>();
}

// A new TestApp per test, so selections, prefixes and windows never carry over. The fixed size
// gives the click and search tests a known viewport. The "person" prefix is set before any graph
// opens, so labels read "person:…".
void ExplorationTest::init() {
    m_test = std::make_unique<uitest::TestApp>(m_store->StoreUrl());
    QVERIFY(m_test->Start());
    m_test->app->MainFrame()->resize(1200, 800);
    // As the demo catalog declares it.
    m_test->app->Catalog().g_globalPrefixes[kPerson] = "person";
}

// Destroying the application closes its windows before the next init.
void ExplorationTest::cleanup() {
    m_test.reset();
}

// Resource and literal patterns, the combo box history, Back/Forward and the selection count
// label, starting with no graph window open.
void ExplorationTest::patternSelectionAndItsControls() {
    CMainFrame* main = m_test->app->MainFrame();
    auto* resources = uitest::RibbonControl<QComboBox>(*main, "m_resourcePatternCombo");
    auto* literals = uitest::RibbonControl<QComboBox>(*main, "m_literalPatternCombo");
    auto* datatypes = uitest::RibbonControl<QComboBox>(*main, "m_datatypeCombo");
    CommandRegistry& commands = main->Commands();
    auto* count = main->statusBar()->findChild<QLabel*>("selectionCount");
    QVERIFY(count);
    QCOMPARE(count->text(), QString());
    main->UpdateCommandStates();
    // With no graph window the selection commands are off.
    QVERIFY(!commands.Action(cmd::SelectResources)->isEnabled());  // no graph window

    CGraphFrame* frame = OpenPeople();
    QVERIFY(frame);
    const size_t nodes = frame->Document().m_graph.size();
    // With no selection the label gives only the node count.
    QCOMPARE(count->text(), QString("%1 nodes").arg(nodes));
    main->UpdateCommandStates();
    QVERIFY(commands.Action(cmd::SelectResources)->isEnabled());
    QVERIFY(!commands.Action(cmd::SelectionBack)->isEnabled());
    QVERIFY(!commands.Action(cmd::SelectionForward)->isEnabled());

    resources->setCurrentText("person:*");
    QVERIFY(commands.Run(cmd::SelectResources));
    const size_t people = document::SelectedCount(frame->Document().m_graph);
    QVERIFY(people > 3 && people < nodes);
    // Checks both ways: each person node is selected and no other node is.
    for (const layout::CGraphNode& node : frame->Document().m_graph)
        QCOMPARE(node.selected, node.Term().Uri().starts_with(kPerson));
    QCOMPARE(count->text(), CountText(*frame));
    // Running the same pattern again must not add a second entry to the combo box's list.
    QCOMPARE(resources->count(), 1);  // the pattern joins the list once
    QVERIFY(commands.Run(cmd::SelectResources));
    QCOMPARE(resources->count(), 1);
    QVERIFY(commands.Action(cmd::SelectionBack)->isEnabled());

    // Literals with the datatype box: the datatype joins its list too.
    literals->setCurrentText("19*");
    datatypes->setCurrentText("xsd:date");
    QVERIFY(commands.Run(cmd::AddLiterals));
    QCOMPARE(datatypes->itemText(0), QString("xsd:date"));
    size_t dates = 0;
    for (const layout::CGraphNode& node : frame->Document().m_graph)
        dates += node.IsLiteral() && node.selected;
    QVERIFY(dates > 0);
    QCOMPARE(document::SelectedCount(frame->Document().m_graph), people + dates);

    // Back, Forward and their rules.
    QVERIFY(commands.Run(cmd::SelectionBack));
    QCOMPARE(document::SelectedCount(frame->Document().m_graph), people);
    QVERIFY(commands.Action(cmd::SelectionForward)->isEnabled());
    QVERIFY(commands.Run(cmd::SelectionForward));
    QCOMPARE(count->text(), CountText(*frame));
    QVERIFY(!commands.Action(cmd::SelectionForward)->isEnabled());

    // An empty pattern shows everything in full colour.
    resources->setCurrentText("");
    QVERIFY(commands.Run(cmd::SelectResources));
    QCOMPARE(count->text(), QString("%1 nodes").arg(nodes));
    QVERIFY(m_test->messages.entries.empty());
}

// The highlight modes act as one exclusive group, and the choice reaches both the document and the
// view's scene. Then keyboard Back/Forward over mouse and pattern selections.
void ExplorationTest::highlightModesAndKeys() {
    CMainFrame* main = m_test->app->MainFrame();
    auto* resources = uitest::RibbonControl<QComboBox>(*main, "m_resourcePatternCombo");
    CommandRegistry& commands = main->Commands();
    CGraphFrame* frame = OpenPeople();
    QVERIFY(frame);
    main->UpdateCommandStates();
    QVERIFY(commands.Action(cmd::OutEdges)->isChecked());
    QVERIFY(commands.Run(cmd::InEdges));
    QCOMPARE(frame->Document().HighlightMode(), document::kInEdges);
    QCOMPARE(frame->GraphCtrl()->Scene().highlightMode, document::kInEdges);
    QVERIFY(commands.Action(cmd::InEdges)->isChecked());
    QVERIFY(!commands.Action(cmd::OutEdges)->isChecked());
    QVERIFY(commands.Run(cmd::InOutEdges));
    QVERIFY(commands.Action(cmd::InOutEdges)->isChecked());

    // Two selections by mouse, then Backspace twice and Ctrl+Y. (The pattern's
    // selection moves the view to its first hit: the click is aimed after it.)
    ui::CGraphCtrl* view = frame->GraphCtrl();
    view->SetZoom(100, QPoint(0, 0));
    resources->setCurrentText("person:*");
    QVERIFY(commands.Run(cmd::SelectResources));
    const QString people = CountText(*frame);
    const layout::CGraphNode* target = nullptr;
    // First node whose centre lies inside the viewport and hit-tests as itself, so the click lands
    // on it after the pattern has moved the view.
    for (const layout::CGraphNode& node : frame->Document().m_graph) {
        const QPoint centre(int(node.left + node.width / 2), int(node.top + node.height / 2));
        const QPoint inWindow = centre - view->Origin();
        if (view->viewport()->rect().contains(inWindow) && view->NodeAtWindow(inWindow) == &node) {
            target = &node;
            break;
        }
    }
    QVERIFY(target);
    const QPoint at =
        QPoint(int(target->left + target->width / 2), int(target->top + target->height / 2)) -
        view->Origin();
    // A plain click replaces the pattern's selection with this one node.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(target->selected);
    QCOMPARE(document::SelectedCount(frame->Document().m_graph), size_t(1));
    auto* count = main->statusBar()->findChild<QLabel*>("selectionCount");
    QCOMPARE(count->text(), CountText(*frame));

    // Shortcuts reach only the active window.
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    view->setFocus();
    // The first Backspace goes back to the pattern's selection, the second to the state before it,
    // in which every node counts as selected.
    QTest::keyClick(view, Qt::Key_Backspace);
    QCOMPARE(CountText(*frame), people);
    QTest::keyClick(view, Qt::Key_Backspace);
    QCOMPARE(document::SelectedCount(frame->Document().m_graph), frame->Document().m_graph.size());
    // History is: all, people, click. Ctrl+Y moves forward to people, then Ctrl+Z returns to the
    // oldest entry, where there is nothing left to go back to.
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(CountText(*frame), people);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(count->text(), CountText(*frame));
    QVERIFY(!frame->Document().m_selectionHistory.CanGoBack());
}

// Growing the drawing around one node, then stepping back and forth over it, collapsing it and
// removing a node from it. Whole-drawing pictures are compared before and after.
void ExplorationTest::expandCollapseRemoveAndUndo() {
    CMainFrame* main = m_test->app->MainFrame();
    CommandRegistry& commands = main->Commands();
    CGraphFrame* frame = OpenPeople();
    QVERIFY(frame);
    const uitest::DrawingPicture loaded = uitest::Picture(*frame);
    std::string centre;
    // The first person node in graph order is the centre of the expansion.
    for (const layout::CGraphNode& node : frame->Document().m_graph) {
        if (node.Term().Uri().starts_with(kPerson)) {
            centre = node.Term().Uri();
            break;
        }
    }
    QVERIFY(!centre.empty());
    const std::string newcomer = "http://example.org/newcomer";
    // Two statements: the centre knows the newcomer, and the newcomer has a string name. So two
    // new nodes: the newcomer and its literal.
    rdf::CDOMRDFgraph around;
    around.AddTriple(centre, "http://example.org/knows", rdf::StringObj::Resource(newcomer));
    around.AddTriple(newcomer, "http://example.org/name",
                     rdf::StringObj::Literal("Newcomer", std::string(rdf::kXsdString)));
    const layout::VisualGraph& graph = frame->Document().m_graph;
    const document::GrownCount grown = frame->Controller().AddStatementsAround(
        graph[*document::FindResource(graph, centre)], around);
    QCOMPARE(grown.nodes.size(), size_t(2));
    const uitest::DrawingPicture expanded = uitest::Picture(*frame);

    // Ctrl+Z and Ctrl+Y take the expansion back and bring it again.
    main->UpdateCommandStates();
    // The expansion is a step of the selection history, so Back restores the loaded picture
    // exactly and Forward the expanded one.
    QVERIFY(commands.Action(cmd::SelectionBack)->isEnabled());
    QVERIFY(commands.Run(cmd::SelectionBack));
    QCOMPARE(uitest::Picture(*frame), loaded);
    QVERIFY(commands.Run(cmd::SelectionForward));
    QCOMPARE(uitest::Picture(*frame), expanded);

    // The drawing's menu: Collapse gives the loaded drawing back, node for
    // node and place for place; Remove from drawing takes the newcomer and
    // its literal; each is one step back.
    ChooseFromDrawingMenu(*frame, centre, "collapseNode");
    QCOMPARE(uitest::Picture(*frame), loaded);
    QVERIFY(commands.Run(cmd::SelectionBack));
    QCOMPARE(uitest::Picture(*frame), expanded);
    // Only the node count is compared after Remove, plus the newcomer's absence.
    ChooseFromDrawingMenu(*frame, newcomer, "removeFromDrawing");
    QCOMPARE(uitest::Picture(*frame).size(), loaded.size());
    QVERIFY(!document::FindResource(frame->Document().m_graph, newcomer));
    QVERIFY(commands.Run(cmd::SelectionBack));
    QCOMPARE(uitest::Picture(*frame), expanded);
    QVERIFY(m_test->messages.entries.empty());
}

// The dialog over the standard prefixes plus "ex". Given no graph, it hides Suggest. The count of
// 5 standard rows follows from 6 rows minus "ex".
void ExplorationTest::namespacesDialogRowsAndChecks() {
    rdf::PrefixTable table = rdf::StandardPrefixes();
    table["http://example.org/"] = "ex";
    CDialNamespaces dialog(table, nullptr, m_test->messages, m_test->prompts);
    QTableWidget* rows = dialog.Table();
    QCOMPARE(rows->rowCount(), 6);
    QVERIFY(!dialog.SuggestButton()->isVisibleTo(&dialog));  // the global table
    int standard = 0;
    for (int row = 0; row < rows->rowCount(); ++row) {
        QTableWidgetItem* prefix = rows->item(row, CDialNamespaces::kPrefixColumn);
        // Any row but "ex" is standard: not editable and drawn on a pale yellow background.
        const bool isStandard = prefix->text() != "ex";
        standard += isStandard;
        QCOMPARE(bool(prefix->flags() & Qt::ItemIsEditable), !isStandard);
        if (isStandard)
            QCOMPARE(prefix->background().color(), QColor(255, 255, 200));
    }
    QCOMPARE(standard, 5);

    // Delete on a standard row only deselects it.
    int rdfRow = 0;
    // Assumes the standard table holds "rdf".
    while (rows->item(rdfRow, CDialNamespaces::kPrefixColumn)->text() != "rdf")
        ++rdfRow;
    rows->selectRow(rdfRow);
    // Delete on a standard row keeps the row and only clears the selection.
    dialog.DeletePrefix();
    QCOMPARE(rows->rowCount(), 6);
    QVERIFY(rows->selectedItems().isEmpty());

    // A new row with a standard prefix: warned, the dialog stays open.
    dialog.InsertPrefix();
    QCOMPARE(rows->rowCount(), 7);
    rows->item(6, CDialNamespaces::kUriColumn)->setText("http://other.org/ns");
    rows->item(6, CDialNamespaces::kPrefixColumn)->setText("owl");
    // accept refuses a standard prefix for another URI: Result stays empty, and the warning shows
    // the URI with "#" appended.
    dialog.accept();
    QVERIFY(!dialog.Result());
    QCOMPARE(m_test->messages.Texts().back(),
             std::string("prefix owl is standard and could not be redefined for:\n"
                         "http://other.org/ns#"));
    // The same row renamed "ex" now clashes with the existing "ex" row.
    rows->item(6, CDialNamespaces::kPrefixColumn)->setText("ex");
    dialog.accept();
    QCOMPARE(m_test->messages.Texts().back(), std::string("Prefix: 'ex' is define twice"));

    // Insert before the selected row; the new name is stored with its "#".
    rows->item(6, CDialNamespaces::kPrefixColumn)->setText("other");
    rows->selectRow(6);
    dialog.InsertPrefix();
    QCOMPARE(rows->rowCount(), 8);
    QCOMPARE(rows->item(7, CDialNamespaces::kPrefixColumn)->text(), QString("other"));
    dialog.accept();
    // Result has the 6 first rows plus "other", which makes 7. The empty inserted row does not
    // enter it.
    QVERIFY(dialog.Result());
    QCOMPARE(dialog.Result()->at("http://other.org/ns#"), std::string("other"));
    QCOMPARE(dialog.Result()->size(), size_t(7));
    // Two warnings so far: the standard prefix and the duplicate.
    QCOMPARE(m_test->messages.entries.size(), size_t(2));
    QCOMPARE(table.size(), size_t(6));  // the edited table itself is untouched
}

void ExplorationTest::suggestOffersPrefixesOnce() {
    layout::VisualGraph graph;
    for (const char* uri : {"http://five.org/1", "http://five.org/2", "http://five.org/3",
                            "http://two.org/a", "http://two.org/b"})
        graph.emplace_back().SetTerm(rdf::StringObj::Resource(uri));
    CDialNamespaces dialog(rdf::StandardPrefixes(), &graph, m_test->messages, m_test->prompts);
    QVERIFY(dialog.SuggestButton()->isVisibleTo(&dialog));
    // A row typed before Suggest stays.
    dialog.InsertPrefix();
    dialog.Table()->item(5, CDialNamespaces::kUriColumn)->setText("http://typed.org/");
    dialog.Table()->item(5, CDialNamespaces::kPrefixColumn)->setText("ns0");
    // Scripted answers in order: yes to the first question, no to the second. The base with 3
    // occurrences is asked first, the one with 2 second.
    m_test->prompts.yesNo = {true, false};
    QTest::mouseClick(dialog.SuggestButton(), Qt::LeftButton);
    QCOMPARE(m_test->prompts.questions.size(), 2);
    QCOMPARE(m_test->prompts.questions[0],
             QString("no prefix found for base URI\n3 occurences\nDo you want to add prefix "
                     "\"ns1:\" for 'http://five.org/' ?"));
    QVERIFY(m_test->prompts.questions[1].contains("\"ns2:\" for 'http://two.org/'"));
    // One accepted suggestion gives 5 + 1 + 1 = 7 rows, the typed row keeps its place, and Suggest
    // turns off after one use.
    QCOMPARE(dialog.Table()->rowCount(), 7);
    QCOMPARE(dialog.Table()->item(5, CDialNamespaces::kPrefixColumn)->text(), QString("ns0"));
    QCOMPARE(dialog.Table()->item(6, CDialNamespaces::kPrefixColumn)->text(), QString("ns1"));
    QVERIFY(!dialog.SuggestButton()->isEnabled());
}

// The graph-prefixes dialog: cancel, rename a prefix, and the global table.
void ExplorationTest::graphPrefixesRelabelTheDrawing() {
    CMainFrame* main = m_test->app->MainFrame();
    CGraphFrame* frame = OpenPeople();
    QVERIFY(frame);
    const auto labelOf = [frame](const std::string& uri) { return LabelOf(*frame, uri); };
    const std::string p001 = kPerson + "P001";
    // The label uses the "person" prefix set in init.
    QCOMPARE(labelOf(p001), std::string("person:P001"));

    // Cancel changes nothing.
    OnNextDialog([](CDialNamespaces* dialog) { dialog->reject(); });
    // The dialog's work is queued before Run, which blocks in the modal dialog until the queued
    // code closes it.
    QVERIFY(main->Commands().Run(cmd::GraphPrefixes));
    QCOMPARE(labelOf(p001), std::string("person:P001"));

    // Renaming the prefix of the people namespace relabels their boxes.
    OnNextDialog([](CDialNamespaces* dialog) {
        QTableWidget* rows = dialog->Table();
        for (int row = 0; row < rows->rowCount(); ++row) {
            if (rows->item(row, CDialNamespaces::kPrefixColumn)->text() == "person")
                rows->item(row, CDialNamespaces::kPrefixColumn)->setText("who");
        }
        dialog->accept();
    });
    QVERIFY(main->Commands().Run(cmd::GraphPrefixes));
    QCOMPARE(labelOf(p001), std::string("who:P001"));
    QCOMPARE(frame->Document().m_graphPrefixes.at(kPerson), std::string("who"));

    // The global table: edited without any document changing.
    OnNextDialog([](CDialNamespaces* dialog) {
        dialog->InsertPrefix();
        const int last = dialog->Table()->rowCount() - 1;
        dialog->Table()->item(last, CDialNamespaces::kUriColumn)->setText("http://g.org/");
        dialog->Table()->item(last, CDialNamespaces::kPrefixColumn)->setText("g");
        dialog->accept();
    });
    QVERIFY(main->Commands().Run(cmd::GlobalPrefixes));
    QCOMPARE(m_test->app->Catalog().g_globalPrefixes.at("http://g.org/"), std::string("g"));
    QVERIFY(!m_test->app->Catalog().IsCatalogModified());
    QCOMPARE(labelOf(p001), std::string("who:P001"));
    QVERIFY(m_test->messages.entries.empty());
}

// The drawing's Edit menu: Copy node on a resource, and Copy selection from empty space. The
// window is shown and exposed first so the view has its real size.
void ExplorationTest::editMenuCopiesTermsAndStatements() {
    CMainFrame* main = m_test->app->MainFrame();
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    CGraphFrame* frame = OpenPeople();
    QVERIFY(frame);
    CGraphCtrl* view = frame->GraphCtrl();
    // MakeEditMenu's menu is held by a unique_ptr, so each menu is deleted when the test drops it.
    const auto menuAt = [&](QPoint window) {
        return std::unique_ptr<QMenu>(frame->MakeEditMenu(view->viewport()->mapToGlobal(window)));
    };
    const auto action = [](QMenu& menu, const char* name) {
        return menu.findChild<QAction*>(name);
    };
    // A point over a resource, and one over nothing.
    QPoint onResource(-1, -1), onNothing(-1, -1);
    const layout::CGraphNode* resource = nullptr;
    // Scans the viewport in 3-pixel steps from (2,2). It stops at the first named, non-literal
    // resource; onNothing keeps the last empty point met before that.
    for (int y = 2; y < view->viewport()->height() && !resource; y += 3) {
        for (int x = 2; x < view->viewport()->width() && !resource; x += 3) {
            const layout::CGraphNode* node = view->NodeAtWindow(QPoint(x, y));
            if (node && !node->IsLiteral() && !rdf::IsBlankNodeLabel(node->Term().Uri())) {
                resource = node;
                onResource = QPoint(x, y);
            } else if (!node) {
                onNothing = QPoint(x, y);
            }
        }
    }
    QVERIFY(resource);
    QVERIFY(onNothing.x() >= 0);

    std::unique_ptr<QMenu> menu = menuAt(onResource);
    // Cut and Paste, matched with their '&' mnemonics, must not be offered at all.
    for (QAction* item : menu->actions())  // nothing offered that cannot work here
        QVERIFY2(!item->text().contains("Cu&t") && !item->text().contains("&Paste"),
                 qPrintable(item->text()));
    QVERIFY(action(*menu, "copyNode")->isEnabled());
    QVERIFY(!action(*menu, "copySelection")->isEnabled());  // no selection
    action(*menu, "copyNode")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(resource->Term().Uri()));
    // This temporary menu is deleted at the end of the statement.
    QVERIFY(!action(*menuAt(onNothing), "copyNode")->isEnabled());

    // A pattern selection made directly on the document.
    frame->Document().SelectByPattern(document::PatternKind::Resources, false, "person:*");
    const size_t selected = document::SelectedCount(frame->Document().m_graph);
    QVERIFY(selected > 0 && selected < frame->Document().m_graph.size());
    menu = menuAt(onNothing);
    QVERIFY(action(*menu, "copySelection")->isEnabled());
    action(*menu, "copySelection")->trigger();
    // Copy selection gives one statement per line. Each must have a person URI as its subject and
    // end with " .".
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    for (const QString& line : lines)
        QVERIFY2(line.startsWith("<" + QString::fromStdString(kPerson)) && line.endsWith(" ."),
                 qPrintable(line));
    QVERIFY(m_test->messages.entries.empty());
}

// Search moves the view to each hit. At zoom 800, scrolled far off, the first hits start out of
// view.
void ExplorationTest::searchCentresOnEachHit() {
    CMainFrame* main = m_test->app->MainFrame();
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    CGraphFrame* frame = OpenPeople();
    QVERIFY(frame);
    CGraphCtrl* view = frame->GraphCtrl();
    view->SetZoom(800, QPoint(0, 0));
    view->ScrollTo(QPoint(1 << 24, 1 << 24));  // far from the first hits
    // A node counts as shown when its centre lies inside the drawing rectangle the view covers at
    // its origin, size and zoom.
    const auto centreShown = [view](const layout::CGraphNode& node) {
        const QRectF shown =
            render::VisibleDrawingRect(view->Origin(), view->ClientSize(), view->Zoom());
        return shown.contains(QPointF(node.left + node.width / 2, node.top + node.height / 2));
    };
    std::vector<const layout::CGraphNode*> hits;
    // A failed QVERIFY here returns only from the lambda, not from the test.
    const auto select = [&](const char* pattern) {
        auto* resources = uitest::RibbonControl<QComboBox>(*main, "m_resourcePatternCombo");
        resources->setCurrentText(pattern);
        QVERIFY(main->Commands().Run(cmd::SelectResources));
    };
    select("person:*");
    // Hits in graph order; the search is expected to visit them in this order.
    for (const layout::CGraphNode& node : frame->Document().m_graph) {
        if (node.selected)
            hits.push_back(&node);
    }
    QVERIFY(hits.size() >= 3);
    QVERIFY(centreShown(*hits[0]));
    // F3 goes on to the next hit, the same search again too; Shift+F3 goes back.
    QTest::keyClick(main, Qt::Key_F3);
    QVERIFY(centreShown(*hits[1]));
    select("person:*");
    QVERIFY(centreShown(*hits[2]));
    QCOMPARE(CountText(*frame),
             QString("%1 of %2 selected").arg(hits.size()).arg(frame->Document().m_graph.size()));
    // Shift+F3 steps back one hit.
    QTest::keyClick(main, Qt::Key_F3, Qt::ShiftModifier);
    QVERIFY(centreShown(*hits[1]));
    QVERIFY(m_test->messages.entries.empty());
}

// A drawing opened before its prefix is known, then a catalog that declares the prefix. Removing
// the mapping init set makes "person" unknown when the graph opens.
void ExplorationTest::catalogPrefixesComeFirstAndUnknownOnesAreSaid() {
    CMainFrame* main = m_test->app->MainFrame();
    m_test->app->Catalog().g_globalPrefixes.erase(kPerson);  // opened before the catalog
    CGraphFrame* frame = OpenPeople();
    QVERIFY(frame);
    const auto labelOf = [frame](const std::string& uri) { return LabelOf(*frame, uri); };
    const std::string p001 = kPerson + "P001";
    // A pattern with a prefix the drawing does not know says so and selects nothing.
    auto* resources = uitest::RibbonControl<QComboBox>(*main, "m_resourcePatternCombo");
    resources->setCurrentText("person:*");
    // The command still runs; the status bar names the undeclared prefix, and every node stays
    // counted as selected.
    QVERIFY(main->Commands().Run(cmd::SelectResources));
    QVERIFY2(main->statusBar()->currentMessage().contains("'person' is not declared"),
             qPrintable(main->statusBar()->currentMessage()));
    QCOMPARE(document::SelectedCount(frame->Document().m_graph), frame->Document().m_graph.size());

    // The catalog opened next names the namespace: the open drawing takes its name.
    QTemporaryDir dir;
    const QString path = dir.filePath("catalog.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tarnClient>\n"
                          "<nspace prefix=\"person\" uri=\"") +
               QByteArray::fromStdString(kPerson) + "\"/>\n</tarnClient>\n");
    file.close();
    // Opening the catalog opens no new graph window; the one open drawing is kept.
    QVERIFY(m_test->app->OpenDocumentFile(path));
    QCOMPARE(main->GraphFrames().size(), 1);
    QCOMPARE(main->GraphFrames().front(), frame);
    QCOMPARE(document::DrawingPrefixes(m_test->app->Catalog().g_globalPrefixes,
                                       frame->Document().m_graphPrefixes, {})
                 .count(kPerson),
             size_t(1));
    // On failure the message gives the label and whether the mapping is in the graph's table and
    // in the global one.
    QVERIFY2(labelOf(p001) == "person:P001",
             (labelOf(p001) + " with " +
              std::to_string(frame->Document().m_graphPrefixes.count(kPerson)) + " " +
              std::to_string(m_test->app->Catalog().g_globalPrefixes.count(kPerson)))
                 .c_str());
    // The combo box still holds "person:*", which now selects some but not all nodes.
    QVERIFY(main->Commands().Run(cmd::SelectResources));
    const size_t selected = document::SelectedCount(frame->Document().m_graph);
    QVERIFY(selected > 0 && selected < frame->Document().m_graph.size());
    QVERIFY(m_test->messages.entries.empty());
}

// QTEST_MAIN builds the application and runs each private slot in turn, with init before and
// cleanup after each.
QTEST_MAIN(ExplorationTest)
#include "ExplorationTest.moc"
