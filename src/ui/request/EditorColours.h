#pragma once
// The colours of the request editors: one set for light backgrounds, one for
// dark ones, each chosen so every colour reads on the editor's background and
// on the band that marks an error line with a contrast of at least 4.5:1.
#include <QColor>

namespace ui {

struct EditorColours {
    QColor keyword;
    QColor variable;
    QColor formVariable;
    QColor iri;
    QColor prefixedName;
    QColor literal;
    QColor comment;
    QColor errorBand;  // the background of the line a check stopped on
};

// The set that suits an editor whose background is `base`.
EditorColours EditorColoursFor(const QColor& base);

// The contrast ratio of two colours as accessibility guidelines define it,
// from 1 (the same lightness) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

}  // namespace ui
