// How long the catalog tree takes to show a store of 50 000 graphs: the
// folders worked out from the names, then the tree's items made, for names
// spread over nested folders and for names all in one folder. Beside it, the
// floor: a plain QTreeWidget given the same number of items in one call.
// Both after one untimed fill of the same size (see main).
//
//   catalog_tree_bench [GRAPHS]     (default 50000; runs on the offscreen platform)
#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "rdf/CDOMRDFgraph.h"
#include "ui/catalog/CatalogTreeCtrl.h"
#include "ui/catalog/StoreFolders.h"

namespace {

// Names over 50 departments and 20 years, or all beside each other.
std::unique_ptr<rdf::CDOMRDFgraph> MakeList(int graphs, bool nested) {
    auto list = std::make_unique<rdf::CDOMRDFgraph>();
    for (int i = 0; i < graphs; ++i) {
        std::string name = "http://graphs.example.org/";
        if (nested) {
            name += "dept" + std::to_string(i % 50) + "/";
            if (i % 3 != 0)
                name += "year" + std::to_string(2000 + i % 20) + "/";
        }
        name += "graph" + std::to_string(i);
        list->Item(name);
    }
    return list;
}

double Milliseconds(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void Run(int graphs, bool nested, bool print = true) {
    const char* what = nested ? "nested folders" : "one folder";
    auto list = MakeList(graphs, nested);

    QElapsedTimer clock;
    clock.start();
    const ui::StoreFolderLayout layout = ui::LayOutGraphFolders(ui::GroupStoreSubjects(*list));
    const double folders = Milliseconds(clock);

    ui::CCatalogTreeCtrl tree;
    tree.resize(300, 600);
    tree.show();
    QApplication::processEvents();
    clock.restart();
    tree.SetStoreList(ui::CatalogRoot::Graphs, std::move(list));
    QApplication::processEvents();  // the first paint of the filled tree
    const double fill = Milliseconds(clock);

    QTreeWidget plain;
    plain.resize(300, 600);
    plain.show();
    QApplication::processEvents();
    clock.restart();
    auto* root = new QTreeWidgetItem(QStringList(QStringLiteral("GRAPHS")));
    QList<QTreeWidgetItem*> items;
    items.reserve(graphs);
    for (int i = 0; i < graphs; ++i)
        items.append(new QTreeWidgetItem(QStringList(QStringLiteral("graph%1").arg(i))));
    root->addChildren(items);
    plain.addTopLevelItem(root);
    root->setExpanded(true);
    QApplication::processEvents();
    const double floor = Milliseconds(clock);

    if (!print)
        return;
    std::printf(
        "%-15s %6d graphs, %5zu folders: folders worked out %7.1f ms, tree filled and "
        "painted %7.1f ms | plain QTreeWidget, %d items: %7.1f ms\n",
        what, graphs, layout.folders.size() - 1, folders, fill, graphs, floor);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int graphs = argc > 1 ? std::atoi(argv[1]) : 50000;
    // The first fill of a process also grows its heap: once untimed, so the
    // figures compare the tree with the plain widget, not with malloc.
    Run(graphs, true, false);
    Run(graphs, true);
    Run(graphs, false);
    return 0;
}
