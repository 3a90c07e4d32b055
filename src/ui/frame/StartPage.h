#pragma once
// The drawing area's page while no graph is open: where to begin, Connect and
// Open an RDF file, the store in use, the recent stores, graphs and files. It
// covers the empty document area and steps aside as soon as a graph window is
// there, coming back when the last one closes.
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "ui/frame/RecentStores.h"

class QLabel;
class QMdiArea;

namespace ui {

struct StartPageContent {
    QString storeUrl;  // the store in use (no password), empty when none
    store::StoreKind storeKind = store::StoreKind::TarnStore;
    QList<RecentStore> recentStores;
    QStringList recentDocuments;  // graph URLs and catalog files, newest first
};

class StartPage : public QWidget {
    Q_OBJECT
public:
    // `content` is asked whenever the page is shown or refreshed.
    StartPage(QMdiArea& area, std::function<StartPageContent()> content);

    // Reads the content again (cheap when nothing changed).
    void Refresh();

signals:
    void connectAsked();
    void openFileAsked();
    void storeChosen(const RecentStore& store);
    void documentChosen(const QString& entry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowArea();

    QMdiArea& m_area;
    std::function<StartPageContent()> m_content;
    QLabel* m_store;
    QLabel* m_stores;
    QLabel* m_graphs;
    QLabel* m_files;
    QList<RecentStore> m_shownStores;
    QStringList m_shownDocuments;
};

}  // namespace ui
