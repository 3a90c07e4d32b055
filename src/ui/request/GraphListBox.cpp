/*
 * Keeps an ordered list of graph URLs with New, Delete, Move Up and Move Down buttons and in-place
 * editing. Edits end in EndEdit through a custom delegate, which accepts only text that IsUrl
 * approves. An item created by New carries a marker role until such an edit succeeds, and a queued
 * handler removes marked items once their editor closes. Items reports the list without marked
 * items. AddItem with a name, a successful edit, Delete and the moves emit Changed; Clear, New and
 * the removal of unfinished items do not.
 */
#include "ui/request/GraphListBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "sparql/IsUrl.h"

namespace ui {

namespace {

// Marks an item added with New whose first edit has not ended yet.
constexpr int kNewItemRole = Qt::UserRole + 1;

// Hands the end of an in-place edit to the list box, which decides.
class UrlItemDelegate : public QStyledItemDelegate {
public:
    UrlItemDelegate(CGraphListBox* box) : QStyledItemDelegate(box), m_box(box) {}
    // Never writes the model itself: the item's text changes only if EndEdit accepts the edited
    // text.
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            m_box->EndEdit(index.row(), edit->text());
    }

private:
    CGraphListBox* m_box;
};

QToolButton* Button(QWidget* parent, QStyle::StandardPixmap icon, const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

CGraphListBox::CGraphListBox(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("GRAPHS (FROM)"), this), 1);
    m_new = Button(this, QStyle::SP_FileDialogNewFolder, QStringLiteral("New"));
    m_delete = Button(this, QStyle::SP_DialogDiscardButton, QStringLiteral("Delete"));
    m_up = Button(this, QStyle::SP_ArrowUp, QStringLiteral("Move Up"));
    m_down = Button(this, QStyle::SP_ArrowDown, QStringLiteral("Move Down"));
    m_new->setObjectName(QStringLiteral("fromNew"));
    m_delete->setObjectName(QStringLiteral("fromDelete"));
    m_up->setObjectName(QStringLiteral("fromUp"));
    m_down->setObjectName(QStringLiteral("fromDown"));
    for (QToolButton* button : {m_new, m_delete, m_up, m_down})
        header->addWidget(button);
    layout->addLayout(header);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("fromList"));
    m_list->setItemDelegate(new UrlItemDelegate(this));
    m_list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::SelectedClicked);
    layout->addWidget(m_list);

    connect(m_new, &QToolButton::clicked, this, &CGraphListBox::NewItem);
    connect(m_delete, &QToolButton::clicked, this, &CGraphListBox::DeleteItem);
    connect(m_up, &QToolButton::clicked, this, &CGraphListBox::MoveUp);
    connect(m_down, &QToolButton::clicked, this, &CGraphListBox::MoveDown);
    // Each change of the current row re-enables the buttons to suit its position.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    // An editor closed without a commit (Escape) leaves no empty new item
    // behind; removed once the view is done with the editor.
    connect(m_list->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            &CGraphListBox::RemoveUnfinishedItems, Qt::QueuedConnection);
    UpdateButtons();
}

std::vector<std::string> CGraphListBox::Items() const {
    std::vector<std::string> items;
    for (int row = 0; row < m_list->count(); ++row) {
        // Items still marked new are left out, so an edit in progress never shows as an empty
        // graph.
        if (!m_list->item(row)->data(kNewItemRole).toBool())
            items.push_back(m_list->item(row)->text().toStdString());
    }
    return items;
}

bool CGraphListBox::Contains(const std::string& name) const {
    // Compares against Items, so an unfinished new item never matches; the search is linear.
    for (const std::string& item : Items()) {
        if (item == name)
            return true;
    }
    return false;
}

void CGraphListBox::AddItem(const std::string& name) {
    auto* item = new QListWidgetItem(QString::fromStdString(name), m_list);
    // Editable like the items from New but unmarked, so it counts in Items at once.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setToolTip(item->text());
    UpdateButtons();
    if (!name.empty())
        emit Changed();
}

void CGraphListBox::Clear() {
    m_list->clear();
    UpdateButtons();
}

bool CGraphListBox::EndEdit(int row, const QString& text) {
    QListWidgetItem* item = m_list->item(row);
    if (!item)
        return false;
    // Refused text leaves the item unchanged: a new item stays marked and is then removed by
    // RemoveUnfinishedItems, while an existing item keeps its old URL. Empty text shows no
    // tooltip.
    if (!sparql::IsUrl(text.toStdString())) {
        if (!text.isEmpty()) {
            QToolTip::showText(m_list->mapToGlobal(QPoint(0, 0)),
                               QStringLiteral("Not a graph URL: %1").arg(text), m_list);
        }
        UpdateButtons();
        return false;
    }
    // Clearing the marker before the queued closeEditor handler runs is what keeps a committed new
    // item.
    item->setData(kNewItemRole, false);
    item->setText(text);
    item->setToolTip(text);
    UpdateButtons();
    emit Changed();
    return true;
}

void CGraphListBox::RemoveUnfinishedItems() {
    // Walks backwards so that removing a row does not shift the rows still to be visited.
    for (int row = m_list->count() - 1; row >= 0; --row) {
        QListWidgetItem* item = m_list->item(row);
        if (item->data(kNewItemRole).toBool())
            delete m_list->takeItem(row);
    }
    UpdateButtons();
}

void CGraphListBox::NewItem() {
    auto* item = new QListWidgetItem(m_list);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(kNewItemRole, true);
    // Made current first so that the buttons and the editor refer to the new row; Changed waits
    // for a valid edit.
    m_list->setCurrentItem(item);
    m_list->editItem(item);
    UpdateButtons();
}

void CGraphListBox::DeleteItem() {
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // takeItem only detaches the item from the list, so it is deleted here.
    delete m_list->takeItem(row);
    UpdateButtons();
    emit Changed();
}

void CGraphListBox::MoveUp() {
    const int row = m_list->currentRow();
    if (row <= 0)
        return;
    // Takes the item out and inserts it one row higher, then selects it again, so an item on row 2
    // lands on row 1. Row 0 and no selection do nothing.
    m_list->insertItem(row - 1, m_list->takeItem(row));
    m_list->setCurrentRow(row - 1);
    emit Changed();
}

void CGraphListBox::MoveDown() {
    const int row = m_list->currentRow();
    // Stops at the last row: with three items, row 2 cannot move down.
    if (row < 0 || row + 1 >= m_list->count())
        return;
    m_list->insertItem(row + 1, m_list->takeItem(row));
    m_list->setCurrentRow(row + 1);
    emit Changed();
}

void CGraphListBox::UpdateButtons() {
    const int row = m_list->currentRow();
    m_delete->setEnabled(row >= 0);
    m_up->setEnabled(row > 0);
    // With three items and row 2 current, Delete and Move Up are on and Move Down is off; with no
    // current row all three are off.
    m_down->setEnabled(row >= 0 && row + 1 < m_list->count());
}

}  // namespace ui
