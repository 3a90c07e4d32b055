#pragma once
// The font a label is measured and drawn with. Qt finds no other face for a
// character that an italic face lacks (an Arabic label in DejaVu Serif italic
// shows empty boxes), while an upright face falls back to another family that
// has it. So a label with such characters gets the upright form of its font;
// measuring and drawing both ask here, so the box fits what is drawn.
#include <QFont>
#include <QString>

namespace render {

// `font` itself, or its upright form when `font` is italic and its face lacks
// a character of `text`. The reference stays valid for the process.
const QFont& LabelFont(const QFont& font, const QString& text);

}  // namespace render
