#pragma once
// Pictures of the running window for the documentation: with ORB_SCREENSHOT
// set to a PNG path, the screen (or, without one, the main window) is saved
// there ORB_SCREENSHOT_DELAY milliseconds (default 1500) after start-up, and
// the application quits. ORB_SCREENSHOT_CATEGORY picks the ribbon category
// shown (for example "Style"). ORB_SCREENSHOT_COMMANDS lists command ids and
// graph URLs (separated by blanks or commas): the commands run and the graphs
// open, in that order, before the picture is taken.
#include <QList>
#include <QString>

class QWidget;

namespace ui {

class COrbApp;

// Arms the timer when ORB_SCREENSHOT is set; the main frame is grabbed when
// the platform has no screen to grab.
void ArmScreenshotFromEnvironment(COrbApp& app);

// One step of ORB_SCREENSHOT_COMMANDS: a command id, a graph URL to open, or
// MEMBER=TEXT, which types TEXT into the ribbon's edit box of that member name
// ("m_resourcePatternCombo=person:*").
struct ScreenshotStep {
    int command = 0;
    QString open;
    QString control = {};
    QString text = {};
    friend bool operator==(const ScreenshotStep&, const ScreenshotStep&) = default;
};
// The steps of an ORB_SCREENSHOT_COMMANDS text; other words are skipped.
QList<ScreenshotStep> ScreenshotSteps(const QString& text);

// Saves a picture of the screen, or of `window`, to `path`; false on failure.
bool SaveScreenshot(QWidget* window, const QString& path);

}  // namespace ui
