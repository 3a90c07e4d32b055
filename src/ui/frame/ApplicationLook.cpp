/*
 * Maps a look id to a Qt style name and a palette, and applies both to the whole application.
 * LookFor builds most palettes through Tinted from five colours. Id 212 takes the current style's
 * standard palette instead. ApplyLook sets the style and palette application-wide, then asks every
 * top-level widget to repaint.
 */
#include "ui/frame/ApplicationLook.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace ui {
namespace {

// Builds a full palette from five colours. The text colour serves window, body and button text,
// and the highlight doubles as the link colour. Alternate rows are the window colour made 5%
// lighter. Tool-tips and highlighted text keep the same colours in every look.
QPalette Tinted(QColor window, QColor base, QColor text, QColor button, QColor highlight) {
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window.lighter(105));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    palette.setColor(QPalette::Link, highlight);
    // Disabled text is grey, picked by the text's lightness. Light text (0xee on the dark look)
    // gets the darker 0x80, and black text gets 0x9a. Disabled button and window text copy this
    // value, so they must be set after it.
    palette.setColor(QPalette::Disabled, QPalette::Text,
                     text.lightness() > 128 ? QColor(0x80, 0x80, 0x80) : QColor(0x9a, 0x9a, 0x9a));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                     palette.color(QPalette::Disabled, QPalette::Text));
    palette.setColor(QPalette::Disabled, QPalette::WindowText,
                     palette.color(QPalette::Disabled, QPalette::Text));
    return palette;
}

}  // namespace

// Any id not listed, 216 included, falls to the default branch. The returned id is therefore
// always one of 210 to 218 and may differ from the id passed in.
Look LookFor(int id) {
    switch (id) {
        case 210:
            return {210, QStringLiteral("Windows"),
                    Tinted(QColor(0xd4, 0xd0, 0xc8), Qt::white, Qt::black, QColor(0xd4, 0xd0, 0xc8),
                           QColor(0x0a, 0x24, 0x6a))};
        case 211:
            return {211, QStringLiteral("Fusion"),
                    Tinted(QColor(0xf0, 0xee, 0xea), Qt::white, Qt::black, QColor(0xf7, 0xf6, 0xf3),
                           QColor(0x31, 0x6a, 0xc5))};
        case 212:
            // This uses the style in place when LookFor runs. In ApplyLook that is still the
            // previously applied style, because the new style is set only afterwards.
            return {212, QStringLiteral("Fusion"), QApplication::style()->standardPalette()};
        case 213:
            return {213, QStringLiteral("Fusion"),
                    Tinted(QColor(0xc3, 0xda, 0xf9), Qt::white, Qt::black, QColor(0xe3, 0xef, 0xff),
                           QColor(0xff, 0xc0, 0x6f))};
        case 214:
            return {214, QStringLiteral("Fusion"),
                    Tinted(QColor(0xee, 0xed, 0xe5), Qt::white, Qt::black, QColor(0xf5, 0xf4, 0xee),
                           QColor(0x31, 0x6a, 0xc5))};
        case 215:
            return {215, QStringLiteral("Fusion"),
                    Tinted(QColor(0xbf, 0xdb, 0xff), Qt::white, QColor(0x15, 0x42, 0x8b),
                           QColor(0xdb, 0xe9, 0xfb), QColor(0x3d, 0x7b, 0xd6))};
        case 217:
            return {217, QStringLiteral("Fusion"),
                    Tinted(QColor(0xd0, 0xd4, 0xdd), Qt::white, QColor(0x20, 0x20, 0x20),
                           QColor(0xe8, 0xea, 0xef), QColor(0x6e, 0x7f, 0x9f))};
        case 218:
            return {218, QStringLiteral("Fusion"),
                    Tinted(QColor(0xc4, 0xd6, 0xe4), Qt::white, QColor(0x10, 0x30, 0x48),
                           QColor(0xe0, 0xec, 0xf4), QColor(0x2f, 0x8f, 0xb0))};
        default:  // 216, black
            return {
                216, QStringLiteral("Fusion"),
                Tinted(QColor(0x3a, 0x3d, 0x42), QColor(0x25, 0x27, 0x2b), QColor(0xee, 0xee, 0xee),
                       QColor(0x4a, 0x4e, 0x55), QColor(0xe0, 0x8a, 0x2c))};
    }
}

void ApplyLook(int id) {
    const Look look = LookFor(id);
    // QStyleFactory::create returns null for an unknown style key. In that case the current style
    // stays and only the palette changes.
    if (QStyle* style = QStyleFactory::create(look.styleName))
        QApplication::setStyle(style);
    QApplication::setPalette(look.palette);
    for (QWidget* top : QApplication::topLevelWidgets())
        top->update();
}

}  // namespace ui
