/*
 * Picks the editor palette from the background's relative luminance, and computes contrast ratios
 * from that same luminance function.
 */
#include "ui/request/EditorColours.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Linearises one sRGB channel given in 0..1, as the standard relative luminance formula does.
double Channel(double value) {
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Channel(rgb.redF()) + 0.7152 * Channel(rgb.greenF()) +
           0.0722 * Channel(rgb.blueF());
}

}  // namespace

EditorColours EditorColoursFor(const QColor& base) {
    // Bases darker than 0.18 get the set for dark backgrounds; mid grey (128,128,128) has a
    // luminance of about 0.216, so it gets the light set.
    if (RelativeLuminance(base) < 0.18) {
        return {QColor(0x8A, 0xB4, 0xFF), QColor(0xE5, 0x9C, 0xFF), QColor(0xFF, 0xB0, 0x70),
                QColor(0x6F, 0xD0, 0xF0), QColor(0x5F, 0xE0, 0xD0), QColor(0x8F, 0xDB, 0x8F),
                QColor(0xB0, 0xB0, 0xB0), QColor(0x5C, 0x2A, 0x2E)};
    }
    return {QColor(0x00, 0x33, 0x99), QColor(0x7A, 0x00, 0x7A), QColor(0xA3, 0x36, 0x00),
            QColor(0x00, 0x58, 0x7F), QColor(0x00, 0x5F, 0x5F), QColor(0x23, 0x6B, 0x27),
            QColor(0x5F, 0x5F, 0x5F), QColor(0xFF, 0xE4, 0xE4)};
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // The 0.05 terms keep the ratio finite for black: black on white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace ui
