// The catalog tree's rules that need no window: how store names fall into
// folders, the tool-tip texts, which command is enabled for which item, the
// context menus, double clicks and valid drops.
#include <QtTest>
#include <string>
#include <vector>

#include "catalog/CSparqlStruct.h"
#include "rdf/CDOMRDFgraph.h"
#include "store/StoreLists.h"
#include "ui/catalog/CatalogItems.h"
#include "ui/catalog/CatalogToolTips.h"
#include "ui/catalog/StoreFolders.h"

using namespace ui;

namespace {

rdf::CDOMRDFgraph ListOf(const QStringList& names) {
    rdf::CDOMRDFgraph list;
    for (const QString& name : names)
        list.Item(name.toStdString());
    return list;
}

// A folder written as TEXT{children}, items as their text, separated by blanks.
std::string Describe(const StoreFolderLayout& layout, size_t folder) {
    std::string out;
    for (const StoreFolderLayout::Child& child : layout.folders[folder].children) {
        if (!out.empty())
            out += ' ';
        if (child.folder)
            out += layout.folders[child.index].text + "{" + Describe(layout, child.index) + "}";
        else
            out += layout.members[child.index].text;
    }
    return out;
}

rdf::StringObj Literal(const char* value) {
    rdf::StringObj object;
    object.datatype = "http://www.w3.org/2001/XMLSchema#string";
    object.value = value;
    return object;
}

}  // namespace

class CatalogRulesTest : public QObject {
    Q_OBJECT
private slots:
    void graphFolders_data();
    void graphFolders();
    void ruleFoldersDoNotNest();
    void membersPointIntoTheStore();
    void graphToolTips();
    void ruleToolTips();
    void entryToolTips_data();
    void entryToolTips();
    void commandEnableRules();
    void contextMenus();
    void doubleClicks();
    void drops();
};

void CatalogRulesTest::graphFolders_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("tree");
    QTest::newRow("a prefix and a sub-prefix nest")
        << QStringList{"http://g/p/g1", "http://g/p/sub/g3", "http://g/p/g2"}
        << "http://g/p/{g1 g2 sub/{g3}}";
    QTest::newRow("host only and no slash are not shown; https host is")
        << QStringList{"http://host", "plain", "urn:x:y", "https://host"} << "https://{host}";
    QTest::newRow("a name ending in a slash shows whole")
        << QStringList{"http://g/a/"} << "http://g/a/{http://g/a/}";
    QTest::newRow("sibling prefixes stay apart")
        << QStringList{"http://g/library/x", "http://g/org/y"}
        << "http://g/library/{x} http://g/org/{y}";
    QTest::newRow("a deeper prefix nests with the rest of its path")
        << QStringList{"http://g/a/y", "http://g/a/b/c/x", "http://g/a/b/z"}
        << "http://g/a/{y b/{z c/{x}}}";
    QTest::newRow("a deeper prefix without its parent is one folder")
        << QStringList{"http://g/a/b/c/x"} << "http://g/a/b/c/{x}";
    QTest::newRow("spaces, & # and non-ASCII stay as they are")
        << QStringList{"http://g/with space/a b", "http://g/q&a/x#frag",
                       QString::fromUtf8("http://g/é/ü")}
        << QString::fromUtf8("http://g/q&a/{x#frag} http://g/with space/{a b} http://g/é/{ü}");
    QTest::newRow("empty list") << QStringList{} << "";
}

void CatalogRulesTest::graphFolders() {
    QFETCH(QStringList, names);
    QFETCH(QString, tree);
    const rdf::CDOMRDFgraph list = ListOf(names);
    const StoreFolderLayout layout = LayOutGraphFolders(GroupStoreSubjects(list));
    QCOMPARE(QString::fromStdString(Describe(layout, 0)), tree);
}

void CatalogRulesTest::ruleFoldersDoNotNest() {
    const rdf::CDOMRDFgraph list =
        ListOf({"http://r/a/x", "http://r/a/b/y", "http://r/a/w", "nothing"});
    const StoreFolderLayout layout = LayOutRuleFolders(GroupStoreSubjects(list));
    QCOMPARE(Describe(layout, 0), std::string("http://r/a/{w x} http://r/a/b/{y}"));
}

void CatalogRulesTest::membersPointIntoTheStore() {
    const rdf::CDOMRDFgraph list = ListOf({"http://g/a/x"});
    const std::vector<StoreGroup> groups = GroupStoreSubjects(list);
    QCOMPARE(groups.size(), size_t(1));
    QCOMPARE(groups[0].members[0].subject, &list.items.begin()->first);
}

void CatalogRulesTest::graphToolTips() {
    rdf::CDOMRDFgraph list;
    list.AddTriple("http://g/a/full", store::TimeStampUri(), Literal("2024-05-01T10:00:00Z"));
    list.AddTriple("http://g/a/full", store::TripleCountUri(), Literal("12000"));
    list.AddTriple("http://g/a/count", store::TripleCountUri(), Literal("7"));
    list.Item("http://g/a/bare");
    QCOMPARE(
        GraphToolTip(list, "http://g/a/full"),
        std::string("http://g/a/full\nlastModified: 2024-05-01T10:00:00Z\ntripleCount: 12000"));
    QCOMPARE(GraphToolTip(list, "http://g/a/count"),
             std::string("http://g/a/count\ntripleCount: 7"));
    QCOMPARE(GraphToolTip(list, "http://g/a/bare"), std::string("http://g/a/bare"));
}

void CatalogRulesTest::ruleToolTips() {
    rdf::CDOMRDFgraph list;
    list.AddTriple("http://r/a/both", store::TimeStampUri(), Literal("2024"));
    list.AddTriple("http://r/a/both", store::NbRulesUri(), Literal("5"));
    list.AddTriple("http://r/a/rules", store::NbRulesUri(), Literal("3"));
    list.Item("http://r/a/bare");
    QCOMPARE(RuleToolTip(list, "http://r/a/both"), std::string("lastModified: 2024\nnbRules: 5"));
    QCOMPARE(RuleToolTip(list, "http://r/a/rules"), std::string("nbRules: 3"));
    QCOMPARE(RuleToolTip(list, "http://r/a/bare"), std::string());
}

void CatalogRulesTest::entryToolTips_data() {
    QTest::addColumn<QString>("sparql");
    QTest::addColumn<QString>("tip");
    const QString fiftyNine(59, QLatin1Char('a'));
    QTest::newRow("no text") << ""
                             << "comment: why";
    QTest::newRow("59 characters stay whole") << fiftyNine << "comment: why\n" + fiftyNine;
    QTest::newRow("60 characters get dots") << fiftyNine + "b"
                                            << "comment: why\n" + fiftyNine + "b...";
    QTest::newRow("61 are cut to 60") << fiftyNine + "bc"
                                      << "comment: why\n" + fiftyNine + "b...";
    const QString wide = QString(59, QChar(0x00e9)) + QChar(0x4e2d) + "z";
    QTest::newRow("characters, not bytes") << wide << "comment: why\n" + wide.left(60) + "...";
}

void CatalogRulesTest::entryToolTips() {
    QFETCH(QString, sparql);
    QFETCH(QString, tip);
    catalog::CFullSparqlStruct entry;
    entry.comment = "why";
    entry.sparql = sparql.toStdString();
    QCOMPARE(QString::fromStdString(EntryToolTip(entry)), tip);
}

void CatalogRulesTest::commandEnableRules() {
    using K = CatalogItemKind;
    using R = CatalogRoot;
    using namespace catalogcmd;
    struct Case {
        const char* name;
        std::optional<CatalogItemInfo> item;
        // New, Edit, Delete, Load Graph, Show Rules, wizard, Display request, Refresh
        std::vector<bool> enabled;
    };
    const std::vector<int> ids = {NewSparql,       Edit,           Delete, LoadGraph, ShowRules,
                                  NewSparqlWizard, DisplayRequest, Refresh};
    const std::vector<Case> cases = {
        {"nothing selected", std::nullopt, {1, 0, 0, 0, 0, 0, 0, 1}},
        {"GRAPHS root", CatalogItemInfo{K::Root, R::Graphs}, {1, 0, 0, 0, 0, 0, 0, 1}},
        {"graph folder", CatalogItemInfo{K::GraphFolder, R::Graphs}, {1, 0, 0, 1, 0, 0, 0, 1}},
        {"graph", CatalogItemInfo{K::Graph, R::Graphs}, {1, 0, 0, 1, 0, 0, 0, 1}},
        {"RULES root", CatalogItemInfo{K::Root, R::Rules}, {1, 0, 0, 0, 0, 0, 0, 1}},
        {"rule folder", CatalogItemInfo{K::RuleFolder, R::Rules}, {1, 0, 0, 0, 0, 0, 0, 1}},
        {"rule set", CatalogItemInfo{K::RuleSet, R::Rules}, {1, 0, 0, 0, 1, 0, 0, 1}},
        {"SPARQL root", CatalogItemInfo{K::Root, R::Sparql}, {1, 0, 0, 0, 0, 0, 0, 1}},
        {"full entry", CatalogItemInfo{K::FullSparql, R::Sparql}, {1, 1, 1, 0, 0, 0, 0, 1}},
        {"category", CatalogItemInfo{K::CategoryFolder, R::Requests}, {1, 0, 0, 0, 0, 0, 0, 1}},
        {"request", CatalogItemInfo{K::Request, R::Requests}, {1, 1, 1, 0, 0, 0, 0, 1}},
        {"style", CatalogItemInfo{K::Style, R::Styles}, {1, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < ids.size(); ++i) {
            QVERIFY2(CatalogCommandEnabled(ids[i], c.item) == c.enabled[i],
                     qPrintable(QStringLiteral("%1, command %2").arg(c.name).arg(ids[i])));
        }
    }
}

void CatalogRulesTest::contextMenus() {
    using K = CatalogItemKind;
    using R = CatalogRoot;
    using namespace catalogcmd;
    const std::vector<std::pair<CatalogItemInfo, std::vector<int>>> cases = {
        {{K::Root, R::Graphs}, {}},
        {{K::Root, R::Rules}, {}},
        {{K::Root, R::Requests}, {}},
        {{K::Root, R::Styles}, {}},
        {{K::Root, R::Sparql}, {NewSparql}},
        {{K::GraphFolder, R::Graphs}, {}},
        {{K::RuleFolder, R::Rules}, {}},
        {{K::CategoryFolder, R::Requests}, {}},
        {{K::Style, R::Styles}, {}},
        {{K::Graph, R::Graphs}, {LoadGraph, ClassOverview}},
        {{K::RuleSet, R::Rules}, {ShowRules}},
        {{K::FullSparql, R::Sparql}, {Edit, Delete}},
        {{K::Request, R::Requests}, {Edit, Delete, Separator, DisplayRequest}},
    };
    for (const auto& [item, menu] : cases)
        QCOMPARE(CatalogContextMenu(item), menu);
}

void CatalogRulesTest::doubleClicks() {
    using K = CatalogItemKind;
    using R = CatalogRoot;
    using A = DoubleClickAction;
    QCOMPARE(DoubleClickActionFor({K::Graph, R::Graphs}), A::AddFromGraph);
    QCOMPARE(DoubleClickActionFor({K::RuleSet, R::Rules}), A::ShowRules);
    QCOMPARE(DoubleClickActionFor({K::FullSparql, R::Sparql}), A::ShowEntry);
    QCOMPARE(DoubleClickActionFor({K::Request, R::Requests}), A::LoadRequest);
    QCOMPARE(DoubleClickActionFor({K::Style, R::Styles}), A::ApplyStyle);
    QCOMPARE(DoubleClickActionFor({K::GraphFolder, R::Graphs}), A::None);
    QCOMPARE(DoubleClickActionFor({K::Root, R::Styles}), A::None);
}

void CatalogRulesTest::drops() {
    using K = CatalogItemKind;
    using T = DropTarget;
    const std::vector<T> targets = {T::None, T::FromList, T::RequestName, T::RequestText,
                                    T::FrameClient};
    const std::vector<std::pair<K, std::vector<bool>>> cases = {
        {K::Graph, {0, 1, 0, 0, 0}},      {K::RuleSet, {0, 1, 0, 0, 0}},
        {K::FullSparql, {0, 0, 1, 1, 0}}, {K::Request, {0, 1, 1, 1, 1}},
        {K::Style, {0, 0, 0, 0, 0}},      {K::GraphFolder, {0, 0, 0, 0, 0}},
    };
    for (const auto& [kind, accepted] : cases) {
        for (size_t i = 0; i < targets.size(); ++i)
            QCOMPARE(DropAccepted(kind, targets[i]), bool(accepted[i]));
    }
    QVERIFY(CanDrag(K::Graph) && CanDrag(K::Request) && !CanDrag(K::Style) && !CanDrag(K::Root));
}

QTEST_MAIN(CatalogRulesTest)
#include "CatalogRulesTest.moc"
