#pragma once
// A ribbon colour button: shows its colour and drops down the palette
// ("&Automatic", theme colours, tints, standard colours, "&More Colors...").
// Picking a colour stores it and triggers the button's command.
#include <QColor>
#include <QToolButton>

class QAction;
class QMenu;

namespace ui {

class ColourButton : public QToolButton {
    Q_OBJECT
public:
    ColourButton(QAction* command, const QString& label, QWidget* parent = nullptr);

    QColor Colour() const { return m_colour; }
    void SetColour(const QColor& colour);  // shows it; does not trigger the command

    // Picks a colour as the user would (stores it, then triggers the command).
    void Pick(const QColor& colour);

    QMenu* PaletteMenu() const { return m_menu; }

private:
    void UpdateIcon();

    QAction* m_command;
    QMenu* m_menu;
    QColor m_colour = Qt::black;
};

}  // namespace ui
