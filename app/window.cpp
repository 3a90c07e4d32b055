// The desktop window: orb [--store URL | --endpoint URL] [CATALOG|GRAPH-URL].
#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>

#include "Subcommands.h"
#include "layout/WorkerLayoutEngine.h"
#include "ui/frame/MainFrame.h"
#include "ui/frame/OrbApp.h"
#include "ui/frame/ScreenshotTimer.h"

int RunWindow(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("TarnDB"));
    QApplication::setApplicationName(QStringLiteral("Orb"));
    QApplication::setApplicationVersion(QStringLiteral(ORB_VERSION));
    // The desktop matches the window to its menu entry and shows Orb's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tarndb.Orb"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.tarndb.Orb"),
                                                 QIcon(QStringLiteral(":/org.tarndb.Orb.svg"))));
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const ui::WindowArguments parsed = ui::ParseWindowArguments(arguments);
    if (!parsed.error.isEmpty()) {
        std::fprintf(stderr, "orb: %s\n%s", qPrintable(parsed.error), kWindowUsage);
        return 2;
    }
    ui::AppOptions options;
    // Layouts run in a child process, so an engine that crashes or hangs never takes the window
    // down.
    options.layoutWorkerCommand = layout::SelfWorkerCommand();
    ui::COrbApp app(options);
    if (!app.InitInstance(parsed))
        return 1;
    // ORB_SCREENSHOT=file.png [ORB_SCREENSHOT_DELAY=ms] [ORB_SCREENSHOT_COMMANDS=...]: save a
    // picture of the screen and quit.
    ui::ArmScreenshotFromEnvironment(app);
    return QApplication::exec();
}
