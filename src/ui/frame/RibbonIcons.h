#pragma once
// The pictures of the ribbon's buttons, drawn at start (no bitmap files).
#include <QIcon>

namespace ui {

// The icon of a command, or a null icon for commands shown without one.
QIcon CommandIcon(int id);

}  // namespace ui
