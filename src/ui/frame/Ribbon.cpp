/*
 * Builds the ribbon widget: a tab row with the application menu, the category tabs, and the look
 * and Help menus, above a stack holding one page per category. Pages come from the command table
 * in table order. Runs of elements with the same panel title become a panel, and each element
 * becomes a button, menu entry or control bound to the registry's QAction for its id. Controls the
 * table names are kept in m_members for Control(). The application menu has a recent-documents
 * section that SetRecentDocuments rebuilds between two marker actions; choosing an entry emits
 * RecentDocumentChosen with that entry.
 */
#include "ui/frame/Ribbon.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "store/UrlParts.h"
#include "ui/frame/CommandRegistry.h"
#include "ui/frame/CommandTable.h"
#include "ui/frame/RecentFileList.h"
#include "ui/frame/RibbonIcons.h"
#include "ui/frame/RibbonPageFitter.h"
#include "ui/style/ColourButton.h"

namespace ui {

// If either part is empty, only the other is returned; if both are empty, the result is empty.
QString RibbonToolTip(const QAction* action) {
    const QString tip = action->toolTip();
    const QString description = action->statusTip();
    if (description.isEmpty())
        return tip;
    if (tip.isEmpty())
        return description;
    return tip + QLatin1Char('\n') + description;
}

namespace {

constexpr int kRows = 3;
constexpr int kSmallHeight = 24;

// A tool button that shows the tool-tip and the description of its command.
class RibbonButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    // Overrides the standard tool-tip, which shows only the action's tool-tip, so the hover text
    // also includes the description. Returning true consumes the event. Buttons without a default
    // action keep the normal behaviour.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ToolTip && defaultAction()) {
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(),
                               RibbonToolTip(defaultAction()), this);
            return true;
        }
        return QToolButton::event(e);
    }
};

QString Plain(std::string_view text) {
    // The view's length is passed explicitly, so the text need not end in a null character.
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return s;
}

// Keeps a widget's enabled state and tool-tip in step with its command.
void FollowCommand(QWidget* widget, QAction* action) {
    // The tool-tip is set once, but the enabled state is kept in step through the action's changed
    // signal. The widget is the connection's context object, so the connection ends when the
    // widget is destroyed.
    widget->setEnabled(action->isEnabled());
    widget->setToolTip(RibbonToolTip(action));
    QObject::connect(action, &QAction::changed, widget,
                     [widget, action] { widget->setEnabled(action->isEnabled()); });
}

QToolButton* MakeButton(QAction* action, const QString& label, bool large, QWidget* parent) {
    auto* button = new RibbonButton(parent);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    // The action's data holds the command id, so id 42 gives the object name "ribbon42". The icon
    // is set on the action itself, so every button and menu that shows the action shares it.
    button->setObjectName(QStringLiteral("ribbon%1").arg(action->data().toInt()));
    const QIcon icon = CommandIcon(action->data().toInt());
    if (!icon.isNull())
        action->setIcon(icon);
    button->setText(label);
    // A large button has its text under a 32-pixel icon and grows vertically to the full column
    // height. A small button has a fixed height of kSmallHeight so that three of them stack in a
    // column.
    if (large) {
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(32, 32));
        button->setMinimumWidth(52);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    } else {
        button->setToolButtonStyle(label.isEmpty() ? Qt::ToolButtonIconOnly
                                                   : Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(16, 16));
        button->setFixedHeight(kSmallHeight);
    }
    return button;
}

// A panel: its elements in columns (large buttons take a whole column, small
// elements stack three high), the title underneath.
class PanelBuilder {
public:
    // The frame holds a vertical layout: the row of columns, which takes the stretch, and the
    // centred caption below it.
    PanelBuilder(const QString& title, QWidget* parent) : m_frame(new QFrame(parent)) {
        m_frame->setObjectName(QStringLiteral("panel_") + title);
        m_frame->setFrameShape(QFrame::StyledPanel);
        auto* outer = new QVBoxLayout(m_frame);
        outer->setContentsMargins(4, 3, 4, 1);
        outer->setSpacing(1);
        m_columns = new QHBoxLayout;
        m_columns->setSpacing(2);
        outer->addLayout(m_columns, 1);
        auto* caption = new QLabel(title, m_frame);
        caption->setAlignment(Qt::AlignCenter);
        caption->setObjectName(QStringLiteral("panelCaption"));
        outer->addWidget(caption);
    }

    QFrame* Frame() const { return m_frame; }

    // Any open small-element column is closed first, so a large widget never joins a stack.
    void AddLarge(QWidget* widget) {
        EndColumn();
        m_columns->addWidget(widget);
    }

    // A new column starts when none is open or the current one is full. Four small widgets make a
    // column of three and a second column of one.
    void AddSmall(QWidget* widget) {
        if (!m_column || m_rowsUsed == kRows) {
            EndColumn();
            m_column = new QVBoxLayout;
            m_column->setSpacing(1);
            m_columns->addLayout(m_column);
        }
        m_column->addWidget(widget, 0, Qt::AlignLeft);
        ++m_rowsUsed;
    }

    void AddSeparator() {
        EndColumn();
        auto* line = new QFrame(m_frame);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        m_columns->addWidget(line);
    }

    // Unused rows are padded with kSmallHeight spacing, so a part-filled column lines up with full
    // ones. A column holding one widget gets two 24-pixel spacings. After the reset, a second call
    // does nothing.
    void EndColumn() {
        if (m_column) {
            for (; m_rowsUsed < kRows; ++m_rowsUsed)
                m_column->addSpacing(kSmallHeight);
            m_column->addStretch(1);
        }
        m_column = nullptr;
        m_rowsUsed = 0;
    }

private:
    QFrame* m_frame;
    QHBoxLayout* m_columns;
    QVBoxLayout* m_column = nullptr;
    int m_rowsUsed = 0;
};

// A small widget with a label in front of it.
QWidget* Labelled(const QString& label, QWidget* control, QWidget* parent) {
    // With no label, the control is returned unwrapped. Otherwise the box is one small row high,
    // with the label to the left of the control.
    if (label.isEmpty())
        return control;
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(2, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(new QLabel(label, box));
    layout->addWidget(control);
    box->setFixedHeight(kSmallHeight);
    return box;
}

// Draws a 2-pixel horizontal line in the given pen style on a transparent 32×12 pixmap. These
// icons make up the line-style gallery.
QIcon LineStyleIcon(Qt::PenStyle style) {
    QPixmap pixmap(32, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 2, style));
    painter.drawLine(2, 6, 30, 6);
    painter.end();
    return QIcon(pixmap);
}

}  // namespace

RibbonBar::RibbonBar(CommandRegistry& commands, QWidget* parent)
    : QWidget(parent),
      m_commands(commands),
      m_tabs(new QTabBar(this)),
      m_pages(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("ribbon"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);

    auto* tabRow = new QHBoxLayout;
    tabRow->setSpacing(4);
    auto* applicationButton = new QToolButton(this);
    applicationButton->setObjectName(QStringLiteral("applicationButton"));
    applicationButton->setText(QStringLiteral("File"));
    applicationButton->setToolTip(QStringLiteral("File"));
    applicationButton->setPopupMode(QToolButton::InstantPopup);
    applicationButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    applicationButton->setMinimumWidth(56);
    // The menu must be built before setMenu, because BuildApplicationMenu is what creates
    // m_applicationMenu.
    BuildApplicationMenu();
    applicationButton->setMenu(m_applicationMenu);
    tabRow->addWidget(applicationButton);

    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    tabRow->addWidget(m_tabs);
    tabRow->addStretch(1);

    auto* styleButton = new QToolButton(this);
    styleButton->setObjectName(QStringLiteral("lookButton"));
    styleButton->setText(QStringLiteral("Style"));
    styleButton->setToolTip(
        QStringLiteral("Modify Visual Style\nChoose one of the Office 2007 themes"));
    styleButton->setPopupMode(QToolButton::InstantPopup);
    styleButton->setAutoRaise(true);
    m_lookMenu = new QMenu(styleButton);
    // Both ends are included, so every look command from LookFirst through LookLast is listed.
    for (int id = cmd::LookFirst; id <= cmd::LookLast; ++id)
        m_lookMenu->addAction(commands.Action(id));
    styleButton->setMenu(m_lookMenu);
    tabRow->addWidget(styleButton);

    // Help: the keys of every command and the About box.
    auto* helpButton = new QToolButton(this);
    helpButton->setObjectName(QStringLiteral("helpButton"));
    helpButton->setText(QStringLiteral("Help"));
    helpButton->setIcon(CommandIcon(cmd::About));
    helpButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    helpButton->setToolTip(QStringLiteral("Help\nKeyboard shortcuts, and the version of Orb"));
    helpButton->setPopupMode(QToolButton::InstantPopup);
    helpButton->setAutoRaise(true);
    m_helpMenu = new QMenu(helpButton);
    m_helpMenu->setObjectName(QStringLiteral("helpMenu"));
    m_helpMenu->addAction(commands.Action(cmd::KeyboardShortcuts));
    m_helpMenu->addSeparator();
    commands.Action(cmd::About)->setIcon(CommandIcon(cmd::About));
    m_helpMenu->addAction(commands.Action(cmd::About));
    helpButton->setMenu(m_helpMenu);
    tabRow->addWidget(helpButton);
    layout->addLayout(tabRow);

    std::vector<QString> categories;
    // The linear search removes duplicates while keeping categories in the order they first appear
    // in the table.
    for (const RibbonElement& element : RibbonElements()) {
        const QString category = QString::fromUtf8(element.category);
        if (std::find(categories.begin(), categories.end(), category) == categories.end())
            categories.push_back(category);
    }
    // Tabs and pages are added in the same loop, so tab i matches page i, which the currentChanged
    // connection below relies on.
    for (const QString& category : categories) {
        m_tabs->addTab(category);
        m_pages->addWidget(BuildCategory(category));
    }
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    layout->addWidget(m_pages);
    // The height is fixed once every page exists, so switching tabs does not resize the ribbon.
    m_pages->setFixedHeight(m_pages->sizeHint().height());
}

QWidget* RibbonBar::Control(const std::string& member) const {
    auto it = m_members.find(member);
    return it == m_members.end() ? nullptr : it->second;
}

// Returns the first tab whose text matches exactly, or -1.
int RibbonBar::CategoryIndex(const QString& title) const {
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->tabText(i) == title)
            return i;
    }
    return -1;
}

// Walks the whole table and skips other categories. Consecutive elements with the same panel title
// share a panel, and a title that appears again after a different one starts a new panel.
// currentMenu and group are reset with each panel, so menu items and group items only attach
// within their own panel.
QWidget* RibbonBar::BuildCategory(const QString& category) {
    auto* page = new QWidget(m_pages);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(4);

    std::unique_ptr<PanelBuilder> panel;
    QString panelTitle;
    QMenu* currentMenu = nullptr;
    QHBoxLayout* group = nullptr;
    for (const RibbonElement& element : RibbonElements()) {
        if (category != QString::fromUtf8(element.category))
            continue;
        const QString title = QString::fromUtf8(element.panel);
        if (!panel || title != panelTitle) {
            if (panel) {
                panel->EndColumn();
                row->addWidget(panel->Frame());
            }
            panel = std::make_unique<PanelBuilder>(title, page);
            panelTitle = title;
            currentMenu = nullptr;
            group = nullptr;
        }
        // An id of 0 gives no action.
        QAction* action = element.id ? m_commands.Action(element.id) : nullptr;
        const QString label = Plain(ElementLabel(element));
        QWidget* control = nullptr;
        // Any element other than a GroupItem ends the open button group, so group items must
        // directly follow their ButtonGroup.
        if (element.kind != ElementKind::GroupItem)
            group = nullptr;
        switch (element.kind) {
            case ElementKind::LargeButton:
                panel->AddLarge(MakeButton(action, label, true, panel->Frame()));
                break;
            case ElementKind::SmallButton:
                panel->AddSmall(MakeButton(action, label, false, panel->Frame()));
                break;
            case ElementKind::MenuButton: {
                // With an action, this is a split button: a click runs the command and the arrow
                // opens the menu. Without one, any click opens the menu.
                QToolButton* button = action ? MakeButton(action, label, true, panel->Frame())
                                             : new RibbonButton(panel->Frame());
                currentMenu = new QMenu(button);
                button->setMenu(currentMenu);
                button->setPopupMode(action ? QToolButton::MenuButtonPopup
                                            : QToolButton::InstantPopup);
                panel->AddLarge(button);
                break;
            }
            // Adds the action to the menu of the latest MenuButton in this panel. If there is
            // none, the item is left out.
            case ElementKind::MenuItem:
                if (currentMenu)
                    currentMenu->addAction(action);
                break;
            case ElementKind::MenuLabel:
                if (currentMenu)
                    currentMenu->addSection(label);
                break;
            case ElementKind::CheckBox: {
                auto* box = new QCheckBox(label, panel->Frame());
                box->setObjectName(QStringLiteral("ribbon%1").arg(element.id));
                FollowCommand(box, action);
                // The check box follows the action both ways. clicked fires only on user clicks,
                // not on setChecked, so the update from the action's changed signal does not
                // trigger the command again.
                box->setChecked(action->isChecked());
                connect(box, &QCheckBox::clicked, action, [action] { action->trigger(); });
                connect(action, &QAction::changed, box,
                        [box, action] { box->setChecked(action->isChecked()); });
                panel->AddSmall(box);
                control = box;
                break;
            }
            case ElementKind::ComboEdit: {
                auto* combo = new QComboBox(panel->Frame());
                combo->setEditable(true);
                // Room for the arrow and the wider fonts of this platform.
                combo->setFixedWidth(element.width + 34);
                combo->setInsertPolicy(QComboBox::NoInsert);
                if (action) {
                    combo->setToolTip(RibbonToolTip(action));
                    // The NodeType combo follows the command's enabled state and runs the command
                    // when an item is chosen. Other combos run their command when Return is
                    // pressed in the edit line.
                    if (element.id == cmd::NodeType) {
                        FollowCommand(combo, action);
                        connect(combo, &QComboBox::activated, action,
                                [action] { action->trigger(); });
                    } else {
                        connect(combo->lineEdit(), &QLineEdit::returnPressed, action,
                                [action] { action->trigger(); });
                    }
                }
                panel->AddSmall(Labelled(label, combo, panel->Frame()));
                control = combo;
                break;
            }
            case ElementKind::FontCombo: {
                auto* combo = new QFontComboBox(panel->Frame());
                // The start font is set before the connection is made, so building the ribbon does
                // not run the command. After that, every font change runs it.
                combo->setCurrentFont(QFont(QString::fromUtf8(element.text)));
                combo->setMaximumWidth(140);
                FollowCommand(combo, action);
                connect(combo, &QFontComboBox::currentFontChanged, action,
                        [action] { action->trigger(); });
                panel->AddSmall(combo);
                control = combo;
                break;
            }
            case ElementKind::SpinEdit: {
                auto* spin = new QSpinBox(panel->Frame());
                spin->setRange(element.spinMin, element.spinMax);
                // The start value is set before valueChanged is connected, for the same reason.
                // With keyboard tracking off, typed digits take effect on Enter or loss of focus,
                // not on each keystroke.
                spin->setValue(QString::fromUtf8(element.text).toInt());
                spin->setFixedWidth(element.width + 16);
                spin->setKeyboardTracking(false);
                FollowCommand(spin, action);
                connect(spin, &QSpinBox::valueChanged, action, [action] { action->trigger(); });
                panel->AddSmall(Labelled(label, spin, panel->Frame()));
                control = spin;
                break;
            }
            case ElementKind::ColourButton: {
                auto* button = new ColourButton(action, label, panel->Frame());
                button->setObjectName(QStringLiteral("ribbon%1").arg(element.id));
                button->setFixedHeight(kSmallHeight);
                panel->AddSmall(button);
                control = button;
                break;
            }
            case ElementKind::Gallery: {
                // The drop-down holds five pen-style entries shown only by their icons, with empty
                // text. The button itself shows the solid line.
                auto* button = new QToolButton(panel->Frame());
                button->setText(label);
                button->setObjectName(QStringLiteral("ribbon%1").arg(element.id));
                button->setIcon(LineStyleIcon(Qt::SolidLine));
                button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
                button->setPopupMode(QToolButton::InstantPopup);
                button->setAutoRaise(true);
                auto* menu = new QMenu(button);
                for (Qt::PenStyle style : {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                           Qt::DashDotLine, Qt::DashDotDotLine})
                    menu->addAction(LineStyleIcon(style), QString());
                button->setMenu(menu);
                FollowCommand(button, action);
                panel->AddSmall(button);
                control = button;
                break;
            }
            case ElementKind::Label: {
                auto* text = new QLabel(label, panel->Frame());
                // The fixed height makes a label take exactly one of the three small rows.
                text->setFixedHeight(kSmallHeight);
                panel->AddSmall(text);
                break;
            }
            case ElementKind::Separator:
                panel->AddSeparator();
                break;
            case ElementKind::ButtonGroup: {
                // A one-row container. The GroupItems that follow become icon-only buttons with
                // 18-pixel icons, placed side by side in it.
                auto* box = new QWidget(panel->Frame());
                group = new QHBoxLayout(box);
                group->setContentsMargins(0, 0, 0, 0);
                group->setSpacing(0);
                box->setFixedHeight(kSmallHeight);
                panel->AddSmall(box);
                break;
            }
            case ElementKind::GroupItem:
                if (group) {
                    QToolButton* button = MakeButton(action, QString(), false, panel->Frame());
                    button->setIconSize(QSize(18, 18));
                    group->addWidget(button);
                }
                break;
        }
        // Only these controls are recorded, and only when the table names a member. If the same
        // name appears again, the later control replaces the earlier one.
        if (control && *element.member)
            m_members[element.member] = control;
    }
    // The last panel is never closed inside the loop, so it is finished and added here.
    if (panel) {
        panel->EndColumn();
        row->addWidget(panel->Frame());
    }
    row->addStretch(1);
    new RibbonPageFitter(page);
    return page;
}

// Builds the application menu from ApplicationMenuElements in table order. A MenuButton starts a
// submenu, and the MenuLabels and MenuItems after it go into the latest submenu. Separators and
// all other kinds go into the top-level menu.
void RibbonBar::BuildApplicationMenu() {
    m_applicationMenu = new QMenu(this);
    m_applicationMenu->setObjectName(QStringLiteral("applicationMenu"));
    m_applicationMenu->setToolTipsVisible(true);
    QMenu* exportMenu = nullptr;
    for (const RibbonElement& element : ApplicationMenuElements()) {
        QAction* action = element.id ? m_commands.Action(element.id) : nullptr;
        if (action) {
            const QIcon icon = CommandIcon(element.id);
            if (!icon.isNull())
                action->setIcon(icon);
        }
        switch (element.kind) {
            case ElementKind::MenuButton:
                exportMenu = m_applicationMenu->addMenu(CommandIcon(cmd::ExportPng),
                                                        Plain(ElementLabel(element)));
                exportMenu->setToolTipsVisible(true);
                break;
            case ElementKind::MenuLabel:
                if (exportMenu)
                    exportMenu->addSection(Plain(ElementLabel(element)));
                break;
            case ElementKind::MenuItem:
                if (exportMenu) {
                    // These sub-buttons always show their descriptions.
                    action->setIconText(action->text());
                    exportMenu->addAction(action);
                    action->setText(action->text() + QStringLiteral("\t") + action->statusTip());
                }
                break;
            case ElementKind::Separator:
                m_applicationMenu->addSeparator();
                break;
            default:
                // The section heading and the end separator go in just before Exit, and recent
                // entries are later inserted between them.
                if (element.id == cmd::Exit) {
                    m_recentTitle =
                        m_applicationMenu->addSection(QStringLiteral("Recent Documents"));
                    m_recentEnd = m_applicationMenu->addSeparator();
                }
                m_applicationMenu->addAction(action);
                break;
        }
    }
}

void RibbonBar::SetRecentDocuments(const QStringList& entries) {
    m_recent = entries;
    RebuildRecentSection();
}

// Old entries are removed from the menu and deleted through deleteLater, so the deletion waits for
// the event loop instead of happening inside this call.
void RibbonBar::RebuildRecentSection() {
    for (QAction* action : m_recentActions) {
        m_applicationMenu->removeAction(action);
        action->deleteLater();
    }
    m_recentActions.clear();
    int number = 1;
    // Empty entries are skipped and take no number, so ["a", "", "b"] gives "&1 a" and "&2 b".
    for (const QString& entry : m_recent) {
        if (entry.isEmpty())
            continue;
        // The graph name or the request's start is shown, the whole entry in
        // the tool-tip (never a password).
        const QString whole = QString::fromStdString(store::StripUrlPassword(entry.toStdString()));
        QString shown = RecentEntryLabel(whole);
        // Every & in the label is doubled so it shows literally. Only the & before the number
        // marks the menu's keyboard accelerator.
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* action =
            new QAction(QStringLiteral("&%1 %2").arg(number++).arg(shown), m_applicationMenu);
        action->setToolTip(whole);
        // The stored data and the emitted signal carry the entry exactly as given, while the label
        // and the tool-tip use the copy without a password.
        action->setData(entry);
        connect(action, &QAction::triggered, this,
                [this, entry] { emit RecentDocumentChosen(entry); });
        m_applicationMenu->insertAction(m_recentEnd, action);
        m_recentActions.push_back(action);
    }
}

}  // namespace ui
