/*
 * Takes a timed PNG picture of the running application when the environment asks for one. Arming
 * reads the path and the delay, switches every ribbon tab whose text matches the requested
 * category, and schedules a single shot. When it fires, the shot saves the picture, reports on
 * stderr and ends the application.
 */
#include "ui/ScreenshotTimer.h"

#include <QApplication>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace ui {

bool SaveScreenshot(QWidget* window, const QString& path) {
    QPixmap picture;
    // The offscreen platform has no real screen to grab, so there only the window's own rendering
    // is used.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            picture = screen->grabWindow(0);
    }
    if (picture.isNull() && window)
        picture = window->grab();
    return !picture.isNull() && picture.save(path, "PNG");
}

void ArmScreenshotFromEnvironment(QWidget* window) {
    const QString path = qEnvironmentVariable("ORB_SCREENSHOT");
    if (path.isEmpty())
        return;
    bool ok = false;
    int delay = qEnvironmentVariableIntValue("ORB_SCREENSHOT_DELAY", &ok);
    if (!ok)
        delay = 1500;
    // ORB_SCREENSHOT_CATEGORY names the ribbon category to show ("Style", ...).
    const QString category = qEnvironmentVariable("ORB_SCREENSHOT_CATEGORY");
    if (!category.isEmpty() && window) {
        for (QTabBar* tabs : window->findChildren<QTabBar*>()) {
            for (int i = 0; i < tabs->count(); ++i) {
                // Tab texts may carry '&' mnemonic markers, so "&Style" still matches "Style";
                // every matching tab bar is switched.
                if (tabs->tabText(i).remove(QLatin1Char('&')) == category)
                    tabs->setCurrentIndex(i);
            }
        }
    }
    // A window deleted before the timer fires reaches SaveScreenshot as null, leaving only the
    // screen grab.
    QPointer<QWidget> target(window);
    QTimer::singleShot(delay, qApp, [target, path] {
        const bool saved = SaveScreenshot(target, path);
        std::fprintf(stderr, saved ? "orb: screenshot saved to %s\n" : "orb: could not save %s\n",
                     qPrintable(path));
        // The exit code tells a calling script whether the file was written: 0 if saved, 1 if not.
        QApplication::exit(saved ? 0 : 1);
    });
}

}  // namespace ui
