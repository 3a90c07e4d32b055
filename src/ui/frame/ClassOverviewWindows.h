#pragma once
// The class overview in the window: the overview of a store graph (the
// catalog's Class Overview, or the choice offered when a graph is too big to
// open whole), of the drawing in front (Exploration > Class Overview), the
// first page of a big graph, and a class's resources a page at a time (double
// click on the class's box; each double click brings the next page).
#include <QObject>
#include <map>
#include <string>
#include <utility>

#include "document/ClassOverviewLoader.h"
#include "store/ClassOverview.h"

namespace ui {

class COrbApp;
class CGraphFrame;

class ClassOverviewWindows : public QObject {
    Q_OBJECT
public:
    // `graphs` loads the graphs counted in one pass (the application).
    ClassOverviewWindows(COrbApp& app, document::GraphLoader& graphs);

    // The loader of overview drawings, for the application's Load and Decorate.
    document::ClassOverviewLoader& Loader() { return m_loader; }

    void OpenStoreGraph(const std::string& graph);
    void OpenOfActiveDrawing();
    bool CanOpenOfActiveDrawing() const;
    void OpenFirstPage(const std::string& graph);
    // A window of an overview just opened, however it was asked for: a double
    // click on a class's box brings its resources.
    void Watch(CGraphFrame& frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenOverview(const std::string& url);
    // The next page of the class's resources, from the store the overview counted.
    void OpenNextPage(CGraphFrame& overviewFrame, const store::OverviewGroup& group);

    COrbApp& m_app;
    document::ClassOverviewLoader m_loader;
    // The next page of a class's resources, by overview URL and class.
    std::map<std::pair<std::string, std::string>, int> m_nextPage;
};

}  // namespace ui
