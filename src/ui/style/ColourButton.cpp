/*
 * Builds a tool button whose drop-down menu holds one panel of colour swatches, an "&Automatic"
 * entry and a "&More Colors..." entry, and whose icon is an "A" above a bar of the current colour.
 * A swatch or "&Automatic" closes the menu and goes through Pick, and so does "&More Colors..."
 * when its dialog returns a colour. Pick stores the colour with SetColour, redraws the icon and
 * then triggers the command passed in, so the command's handler can read the new colour back from
 * Colour(). The button's enabled state follows the command's through the action's changed signal.
 */
#include "ui/style/ColourButton.h"

#include <QAction>
#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "ui/style/ColourPalette.h"

namespace ui {

namespace {

// Side of each square swatch button in pixels; the pixmap painted inside it is 4 pixels smaller,
// 13 by 13.
constexpr int kBoxSize = 17;

// Makes one palette button: a pixmap filled with the colour and outlined in grey, with the
// colour's name as its tool-tip.
QToolButton* Swatch(const NamedColour& colour, QWidget* parent) {
    auto* swatch = new QToolButton(parent);
    swatch->setObjectName(QStringLiteral("swatch"));
    swatch->setFixedSize(kBoxSize, kBoxSize);
    swatch->setToolTip(QString::fromStdString(colour.name));
    swatch->setAutoRaise(true);
    QPixmap pixmap(kBoxSize - 4, kBoxSize - 4);
    pixmap.fill(QColor::fromRgb(colour.rgb));
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // The outline runs from 0 to width - 1 (0 to 12 here), so with a one-pixel pen it stays inside
    // the 13-pixel pixmap.
    painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    painter.end();
    swatch->setIcon(QIcon(pixmap));
    swatch->setIconSize(pixmap.size());
    return swatch;
}

}  // namespace

ColourButton::ColourButton(QAction* command, const QString& label, QWidget* parent)
    : QToolButton(parent), m_command(command), m_menu(new QMenu(this)) {
    setText(label);
    // With an empty label only the icon shows; otherwise the label sits beside it.
    setToolButtonStyle(label.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    // A click opens the palette at once instead of triggering the command; the command runs only
    // when a colour is picked.
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
    setToolTip(command->toolTip());
    setEnabled(command->isEnabled());
    // Keeps the button enabled exactly while the command is; the connection ends when either the
    // action or the button is destroyed.
    connect(command, &QAction::changed, this, [this] { setEnabled(m_command->isEnabled()); });

    auto* panel = new QWidget(m_menu);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);

    // Adds one grid per call, filling rows left to right with kPaletteColumns (10) swatches each,
    // so the 50 tints make five rows and index 13 lands at row 1, column 3.
    auto addGrid = [&](std::span<const NamedColour> colours, int spacing) {
        auto* grid = new QGridLayout;
        grid->setSpacing(spacing);
        int index = 0;
        for (const NamedColour& colour : colours) {
            QToolButton* swatch = Swatch(colour, panel);
            const QColor value = QColor::fromRgb(colour.rgb);
            // The colour is captured by value so each swatch keeps its own; the menu closes before
            // Pick, so the command runs with the palette gone.
            connect(swatch, &QToolButton::clicked, this, [this, value] {
                m_menu->close();
                Pick(value);
            });
            grid->addWidget(swatch, index / kPaletteColumns, index % kPaletteColumns);
            ++index;
        }
        layout->addLayout(grid);
    };

    auto* automatic = new QToolButton(panel);
    automatic->setText(QStringLiteral("&Automatic"));
    automatic->setAutoRaise(true);
    automatic->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(automatic, &QToolButton::clicked, this, [this] {
        m_menu->close();
        // Automatic stands for black, the same as the button's starting colour.
        Pick(Qt::black);
    });
    layout->addWidget(automatic);
    layout->addWidget(new QLabel(QStringLiteral("Theme Colors"), panel));
    addGrid(ThemeColours(), 3);
    // The tint grid has no spacing, so its rows touch, while the theme and standard grids keep 3
    // pixels between swatches.
    addGrid(TintColours(), 0);
    layout->addWidget(new QLabel(QStringLiteral("Standard Colors"), panel));
    addGrid(StandardColours(), 3);
    auto* more = new QToolButton(panel);
    more->setText(QStringLiteral("&More Colors..."));
    more->setToolTip(QStringLiteral("More Colors"));
    more->setAutoRaise(true);
    more->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(more, &QToolButton::clicked, this, [this] {
        m_menu->close();
        // The dialog opens on the current colour; cancelling gives an invalid colour, which leaves
        // both the colour and the command untouched.
        const QColor chosen = QColorDialog::getColor(m_colour, window());
        if (chosen.isValid())
            Pick(chosen);
    });
    layout->addWidget(more);

    // The whole panel is one widget action, so the menu shows it as a single item.
    auto* holder = new QWidgetAction(m_menu);
    holder->setDefaultWidget(panel);
    m_menu->addAction(holder);
    setMenu(m_menu);
    // Draws the first icon with the starting black bar.
    UpdateIcon();
}

// Only shows the colour and triggers nothing, so code that fills the controls can call it without
// running the command.
void ColourButton::SetColour(const QColor& colour) {
    m_colour = colour;
    UpdateIcon();
}

// The colour must be stored before the command runs, because the command's handler reads it back
// through Colour().
void ColourButton::Pick(const QColor& colour) {
    SetColour(colour);
    m_command->trigger();
}

void ColourButton::UpdateIcon() {
    // A 16-pixel icon: a bar of the colour over rows 10 to 14 and an "A" in the button's text
    // colour centred in the top 11 rows; the transparent fill lets the button background show
    // around them.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(1, 10, 14, 5), m_colour);
    painter.setPen(QColor(0x60, 0x60, 0x60));
    // A rectangle 13 by 4 drawn with a one-pixel pen covers 14 by 5, so the outline matches the
    // filled bar.
    painter.drawRect(QRect(1, 10, 13, 4));
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(QRect(0, 0, 16, 11), Qt::AlignCenter, QStringLiteral("A"));
    painter.end();
    setIcon(QIcon(pixmap));
}

}  // namespace ui
