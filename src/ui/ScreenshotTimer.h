#pragma once
// Pictures of the running window for the documentation: with ORB_SCREENSHOT
// set to a PNG path, the screen (or, without one, the main window) is saved
// there ORB_SCREENSHOT_DELAY milliseconds (default 1500) after start-up, and
// the application quits. ORB_SCREENSHOT_CATEGORY picks the ribbon category
// shown (for example "Style").
#include <QString>

class QWidget;

namespace ui {

// Arms the timer when ORB_SCREENSHOT is set; `window` is grabbed when the
// platform has no screen to grab.
void ArmScreenshotFromEnvironment(QWidget* window);

// Saves a picture of the screen, or of `window`, to `path`; false on failure.
bool SaveScreenshot(QWidget* window, const QString& path);

}  // namespace ui
