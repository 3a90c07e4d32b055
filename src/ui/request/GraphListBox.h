#pragma once
// The FROM list of the request pane: graph names under the caption
// "GRAPHS (FROM)" with New, Delete, Move Up and Move Down buttons. Items are
// edited in place; a new text is accepted only when it is a URL, so the list
// never holds a name the store cannot be asked for.
#include <QWidget>
#include <string>
#include <vector>

class QListWidget;
class QToolButton;

namespace ui {

class CGraphListBox : public QWidget {
    Q_OBJECT
public:
    explicit CGraphListBox(QWidget* parent = nullptr);

    std::vector<std::string> Items() const;
    bool Contains(const std::string& name) const;
    // Appends a name as it is (the catalog's graphs need no test).
    void AddItem(const std::string& name);
    void Clear();

    // The in-place edit of row `row` ended with `text`: taken when it passes
    // IsUrl, refused otherwise (a new item refused or left empty goes away
    // when its editor closes).
    // True when taken.
    bool EndEdit(int row, const QString& text);

    // The buttons' commands.
    void NewItem();
    void DeleteItem();
    void MoveUp();
    void MoveDown();

    QListWidget* List() const { return m_list; }
    QToolButton* NewButton() const { return m_new; }
    QToolButton* DeleteButton() const { return m_delete; }
    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

signals:
    // The graphs changed: an item added, removed, moved or edited.
    void Changed();

private:
    // Removes new items whose first edit ended without a URL.
    void RemoveUnfinishedItems();
    void UpdateButtons();

    QListWidget* m_list;
    QToolButton* m_new;
    QToolButton* m_delete;
    QToolButton* m_up;
    QToolButton* m_down;
};

}  // namespace ui
