#pragma once
// Help > About: the version, the Qt this build was made with and runs on, and
// the libraries Orb uses with their licences.
#include <QString>

class QWidget;

namespace ui {

// The box's text (rich text).
QString AboutText();

// Shows the box, with a button for Qt's own About.
void ShowAboutBox(QWidget* parent);

}  // namespace ui
