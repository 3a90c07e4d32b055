#pragma once
// Pictures of the running window for the documentation: with ORB_SCREENSHOT
// set to a PNG path, the screen (or, without one, the main window) is saved
// there ORB_SCREENSHOT_DELAY milliseconds (default 1500) after start-up, and
// the application quits. ORB_SCREENSHOT_CATEGORY picks the ribbon category
// shown (for example "Style"). ORB_SCREENSHOT_COMMANDS lists command ids
// (separated by blanks or commas) run before the picture is taken.
#include <QList>
#include <QString>

class QWidget;

namespace ui {

class CMainFrame;

// Arms the timer when ORB_SCREENSHOT is set; the frame is grabbed when the
// platform has no screen to grab.
void ArmScreenshotFromEnvironment(CMainFrame* frame);

// The command ids of an ORB_SCREENSHOT_COMMANDS text; words that are not
// numbers are skipped.
QList<int> ScreenshotCommands(const QString& text);

// Saves a picture of the screen, or of `window`, to `path`; false on failure.
bool SaveScreenshot(QWidget* window, const QString& path);

}  // namespace ui
