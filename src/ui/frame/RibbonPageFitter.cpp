/*
 * Fits a ribbon page's row of panels into the page's width, in two stages. Each time the page is
 * resized or shown, Fit first restores the full row: it unfolds panels and gives every tool button
 * back its remembered style. While TooWide still finds the row wider than the page, Fit then
 * strips the words from tool buttons, working backwards, and after that folds whole panels from
 * the right. A folded panel is hidden and replaced in the row by a button, made once per panel and
 * kept in m_folded. Clicking that button moves the panel into a popup, and hiding the popup moves
 * the panel back beside its button.
 */
#include "ui/frame/RibbonPageFitter.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ui {

namespace {

// Dynamic property holding each button's own tool button style as an int, so later fits can give
// back words that an earlier fit stripped.
constexpr const char* kWordsStyle = "ribbonWordsStyle";
// Dynamic property marking the fold buttons this fitter creates, so Fit neither restores nor
// strips their words.
constexpr const char* kStandIn = "ribbonStandIn";

// A layout keeps the sizes of its items, and of the layouts inside it, until
// told otherwise.
void InvalidateAll(QLayout* layout) {
    layout->invalidate();
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout* inner = layout->itemAt(i)->layout())
            InvalidateAll(inner);
    }
}

bool IsPanel(const QObject* object) {
    // Panels are recognised only by this name prefix; other widgets in the row still count toward
    // the width but are never folded.
    return object->objectName().startsWith(QLatin1String("panel_"));
}

// The commands a folded panel holds, for its button's tool-tip.
QString PanelContents(QFrame* panel) {
    QStringList names;
    for (QAbstractButton* button : panel->findChildren<QAbstractButton*>()) {
        auto* tool = qobject_cast<QToolButton*>(button);
        // A tool button driven by a default action shows that action's text, so the name is taken
        // from the action.
        QString name =
            tool && tool->defaultAction() ? tool->defaultAction()->text() : button->text();
        // Drops mnemonic markers, so "&Zoom" becomes "Zoom". A command reachable from two buttons
        // is listed once.
        name.remove(QLatin1Char('&'));
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names.join(QStringLiteral(", "));
}

}  // namespace

// As a child of the page, the fitter is deleted along with the page.
RibbonPageFitter::RibbonPageFitter(QWidget* page) : QObject(page), m_page(page) {
    // The page may be narrower than its panels: it does not hold the main
    // window wider than the screen, and the fitter decides.
    page->setMinimumWidth(1);
    page->installEventFilter(this);
}

bool RibbonPageFitter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_page) {
        // Skips events that arrive while Fit is running, so the fitter's own changes do not start
        // a nested Fit.
        if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && !m_fitting)
            Fit();
        return false;
    }
    // Every other watched object is a popup. When a popup closes, its panel goes back into the
    // row.
    if (event->type() == QEvent::Hide) {
        for (Folded& folded : m_folded) {
            if (folded.popup == watched)
                PutBack(folded);
        }
    }
    return false;
}

void RibbonPageFitter::Fit() {
    m_fitting = true;
    // Every fit starts from the full row. Without this, panels folded at a narrow width would stay
    // folded after the window widens.
    UnfoldAll();
    const QList<QToolButton*> buttons = m_page->findChildren<QToolButton*>();
    for (QToolButton* button : buttons) {
        if (button->property(kStandIn).toBool())
            continue;
        // Recorded only the first time, and before any stripping, so the property always holds the
        // button's own style.
        if (!button->property(kWordsStyle).isValid())
            button->setProperty(kWordsStyle, int(button->toolButtonStyle()));
        button->setToolButtonStyle(Qt::ToolButtonStyle(button->property(kWordsStyle).toInt()));
    }
    // TooWide measures the row again on each pass, so stripping stops as soon as the row fits.
    for (auto it = buttons.rbegin(); it != buttons.rend() && TooWide(); ++it) {
        QToolButton* button = *it;
        // Buttons without an icon keep their words, because stripping them would leave nothing
        // visible.
        if (button->property(kStandIn).toBool() ||
            button->toolButtonStyle() == Qt::ToolButtonIconOnly || button->icon().isNull())
            continue;
        // The hidden words stay reachable as the tool-tip, unless the button already has one.
        if (button->toolTip().isEmpty())
            button->setToolTip(button->text());
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    // Still too wide (check boxes and fields keep their words): whole panels
    // fold, from the right.
    const std::vector<QFrame*> panels = PanelsInRow();
    // If the row is still too wide after every panel has folded, the loop simply ends.
    for (auto it = panels.rbegin(); it != panels.rend() && TooWide(); ++it)
        Fold(*it);
    m_fitting = false;
}

void RibbonPageFitter::UnfoldAll() {
    for (Folded& folded : m_folded) {
        // Hiding the popup already puts the panel back through the event filter; PutBack then
        // returns early here.
        folded.popup->hide();
        PutBack(folded);
        folded.button->hide();
        folded.panel->show();
    }
}

void RibbonPageFitter::Fold(QFrame* panel) {
    // Reuses the record made on an earlier fold, so each panel gets one button and one popup.
    Folded& folded = FoldedFor(panel);
    panel->hide();
    folded.button->show();
}

RibbonPageFitter::Folded& RibbonPageFitter::FoldedFor(QFrame* panel) {
    for (Folded& folded : m_folded) {
        if (folded.panel == panel)
            return folded;
    }
    auto* button = new QToolButton(m_page);
    button->setProperty(kStandIn, true);
    button->setObjectName(panel->objectName() + QStringLiteral("_folded"));
    const auto* caption = panel->findChild<QLabel*>(QStringLiteral("panelCaption"));
    const QString title = caption ? caption->text() : QString();
    button->setText(title);
    for (QToolButton* inside : panel->findChildren<QToolButton*>()) {
        if (!inside->icon().isNull()) {
            button->setIcon(inside->icon());
            break;
        }
    }
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    // Expanding vertically lets the button fill the row's height.
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    button->setToolTip(QStringLiteral("%1: %2").arg(title, PanelContents(panel)));
    // Requires the page's layout to be a QBoxLayout.
    auto* row = static_cast<QBoxLayout*>(m_page->layout());
    // Placed just before the panel, so PutBack can return the panel at the button's index + 1.
    row->insertWidget(row->indexOf(panel), button);
    // As a Qt::Popup, it closes on a click outside it; the Hide event that follows puts the panel
    // back.
    auto* popup = new QFrame(button, Qt::Popup);
    popup->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(popup);
    column->setContentsMargins(2, 2, 2, 2);
    popup->installEventFilter(this);
    m_folded.push_back({panel, button, popup});
    // Captures the panel rather than a reference into m_folded, because a later push_back can
    // reallocate the vector.
    connect(button, &QToolButton::clicked, this, [this, panel] { ShowFolded(FoldedFor(panel)); });
    return m_folded.back();
}

void RibbonPageFitter::ShowFolded(Folded& folded) {
    // Adding the panel to the popup's layout reparents it to the popup; PutBack's parent check
    // relies on this.
    m_page->layout()->removeWidget(folded.panel);
    folded.popup->layout()->addWidget(folded.panel);
    folded.panel->show();
    folded.popup->adjustSize();
    // Under the button, kept on its screen.
    QPoint at = folded.button->mapToGlobal(QPoint(0, folded.button->height()));
    if (const QScreen* screen = folded.button->screen()) {
        const QRect room = screen->availableGeometry();
        // The upper bound is kept at least room.left(), which std::clamp requires. Example: room
        // 0..1919, popup 400 wide, button at x 1700 gives a bound of 1520, so x becomes 1520.
        at.setX(std::clamp(at.x(), room.left(),
                           std::max(room.left(), room.right() + 1 - folded.popup->width())));
    }
    folded.popup->move(at);
    folded.popup->show();
}

void RibbonPageFitter::PutBack(Folded& folded) {
    // The panel is still in the page, so it was never moved into the popup.
    if (folded.panel->parentWidget() == m_page)
        return;
    auto* row = static_cast<QBoxLayout*>(m_page->layout());
    folded.popup->layout()->removeWidget(folded.panel);
    // Left hidden because the panel is still folded; UnfoldAll shows it again.
    folded.panel->hide();
    row->insertWidget(row->indexOf(folded.button) + 1, folded.panel);
}

std::vector<QFrame*> RibbonPageFitter::PanelsInRow() const {
    std::vector<QFrame*> panels;
    QLayout* row = m_page->layout();
    for (int i = 0; i < row->count(); ++i) {
        auto* panel = qobject_cast<QFrame*>(row->itemAt(i)->widget());
        if (panel && IsPanel(panel))
            panels.push_back(panel);
    }
    return panels;
}

// The panels' widths asked of their own layouts: the page's layout learns of
// a changed button only through posted events.
bool RibbonPageFitter::TooWide() const {
    QLayout* row = m_page->layout();
    const QMargins margins = row->contentsMargins();
    int needed = margins.left() + margins.right();
    int shown = 0;
    for (int i = 0; i < row->count(); ++i) {
        QWidget* widget = row->itemAt(i)->widget();
        // Folded panels and unused fold buttons are hidden and take no room.
        if (!widget || widget->isHidden())
            continue;
        if (IsPanel(widget) && widget->layout()) {
            InvalidateAll(widget->layout());
            needed += widget->layout()->sizeHint().width();
        } else {
            needed += widget->sizeHint().width();
        }
        ++shown;
    }
    // Example: three shown widgets with spacing 6 add 12.
    needed += row->spacing() * std::max(0, shown - 1);
    // Some slack for the frames' own borders, which the layouts leave out.
    constexpr int kSlack = 16;
    // Example: needed 1000 plus slack 16 against a page 1010 wide is too wide.
    return needed + kSlack > m_page->width();
}

}  // namespace ui
