#pragma once
// The application looks 210 to 218: a Qt style with a palette each. The
// default look is 216 (black).
#include <QPalette>
#include <QString>

namespace ui {

inline constexpr int kDefaultLook = 216;

struct Look {
    int id;
    QString styleName;  // "Fusion" or "Windows"
    QPalette palette;
};

// The look of an id from 210 to 218; other ids give the default look.
Look LookFor(int id);

// Sets the application's style and palette for the look and repaints every
// top-level window.
void ApplyLook(int id);

}  // namespace ui
