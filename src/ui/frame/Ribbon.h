#pragma once
// The ribbon: the application button with the "File" menu, the category tabs
// ("&Home", "Exploration", "Style") with their panels, the look menu "Style"
// and the Help menu on the tab row. Built from the command table; every
// button runs the registry's action of its command id.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <map>
#include <string>

class QAction;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace ui {

class CommandRegistry;

// The text a ribbon button shows on hover: the tool-tip, then the description.
QString RibbonToolTip(const QAction* action);

class RibbonBar : public QWidget {
    Q_OBJECT
public:
    RibbonBar(CommandRegistry& commands, QWidget* parent = nullptr);

    // The control the command table names with a frame member
    // ("m_fillColorButton", ...), or nullptr.
    QWidget* Control(const std::string& member) const;

    QTabBar* Categories() const { return m_tabs; }
    int CategoryIndex(const QString& title) const;  // -1 when absent
    QMenu* ApplicationMenu() const { return m_applicationMenu; }
    QMenu* LookMenu() const { return m_lookMenu; }
    QMenu* HelpMenu() const { return m_helpMenu; }

    // Shows the recent documents in the application menu, newest first.
    void SetRecentDocuments(const QStringList& entries);
    QStringList RecentDocuments() const { return m_recent; }

signals:
    void RecentDocumentChosen(const QString& entry);

private:
    QWidget* BuildCategory(const QString& category);
    void BuildApplicationMenu();
    void RebuildRecentSection();

    CommandRegistry& m_commands;
    QTabBar* m_tabs;
    QStackedWidget* m_pages;
    QMenu* m_applicationMenu = nullptr;
    QMenu* m_lookMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QAction* m_recentTitle = nullptr;
    QAction* m_recentEnd = nullptr;
    QList<QAction*> m_recentActions;
    QStringList m_recent;
    std::map<std::string, QWidget*> m_members;
};

}  // namespace ui
