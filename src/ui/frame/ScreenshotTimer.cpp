#include "ui/frame/ScreenshotTimer.h"

#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <memory>

#include "ui/common/TaskRunner.h"
#include "ui/frame/CommandRegistry.h"
#include "ui/frame/MainFrame.h"
#include "ui/frame/OrbApp.h"
#include "ui/frame/Ribbon.h"

namespace ui {

bool SaveScreenshot(QWidget* window, const QString& path) {
    QPixmap picture;
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            picture = screen->grabWindow(0);
    }
    if (picture.isNull() && window)
        picture = window->grab();
    return !picture.isNull() && picture.save(path, "PNG");
}

QList<ScreenshotStep> ScreenshotSteps(const QString& text) {
    QList<ScreenshotStep> steps;
    for (const QString& word :
         text.split(QRegularExpression(QStringLiteral("[ ,;]+")), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = word.toInt(&ok);
        if (ok)
            steps.push_back({id, {}, {}, {}});
        else if (word.startsWith(QLatin1String("http://")) ||
                 word.startsWith(QLatin1String("https://")))
            steps.push_back({0, word, {}, {}});
        else if (word.startsWith(QLatin1String("m_")) && word.contains(QLatin1Char('=')))
            steps.push_back(
                {0, {}, word.section(QLatin1Char('='), 0, 0), word.section(QLatin1Char('='), 1)});
    }
    return steps;
}

namespace {

// A step as the ribbon would run it: open a graph, type into a box, or a command.
void RunScreenshotStep(COrbApp& application, CMainFrame& target, const ScreenshotStep& step) {
    if (!step.open.isEmpty()) {
        if (!application.OpenDocumentFile(step.open))
            std::fprintf(stderr, "orb: could not open %s\n", qPrintable(step.open));
        return;
    }
    if (!step.control.isEmpty()) {
        auto* combo = qobject_cast<QComboBox*>(target.Ribbon().Control(step.control.toStdString()));
        if (combo)
            combo->setCurrentText(step.text);
        else
            std::fprintf(stderr, "orb: no ribbon box %s\n", qPrintable(step.control));
        return;
    }
    target.UpdateCommandStates();
    if (!target.Commands().Run(step.command))
        std::fprintf(stderr, "orb: command %d is not enabled\n", step.command);
}

}  // namespace

void ArmScreenshotFromEnvironment(COrbApp& app) {
    const QString path = qEnvironmentVariable("ORB_SCREENSHOT");
    if (path.isEmpty())
        return;
    CMainFrame* frame = app.MainFrame();
    QWidget* window = frame;
    bool ok = false;
    int delay = qEnvironmentVariableIntValue("ORB_SCREENSHOT_DELAY", &ok);
    if (!ok)
        delay = 1500;
    // ORB_SCREENSHOT_CATEGORY names the ribbon category to show ("Style", ...).
    const QString category = qEnvironmentVariable("ORB_SCREENSHOT_CATEGORY");
    if (!category.isEmpty() && window) {
        for (QTabBar* tabs : window->findChildren<QTabBar*>()) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->tabText(i).remove(QLatin1Char('&')) == category)
                    tabs->setCurrentIndex(i);
            }
        }
    }
    // ORB_SCREENSHOT_COMMANDS: command ids run in turn before the picture is
    // taken, as the ribbon would run them ("292 320" shows the hierarchical
    // layout zoomed in), and graph URLs opened in turn (each in a new tab). A
    // load or a layout runs to its end before the next step.
    const QList<ScreenshotStep> steps =
        ScreenshotSteps(qEnvironmentVariable("ORB_SCREENSHOT_COMMANDS"));
    QPointer<CMainFrame> target(frame);
    COrbApp* application = &app;
    // One step at a time: the next once the window has no task left.
    auto runSteps = std::make_shared<std::function<void(int)>>();
    *runSteps = [application, target, path, delay, steps, runSteps](int next) {
        if (!target)
            return;
        if (!target->Tasks().Idle()) {
            QTimer::singleShot(50, qApp, [runSteps, next] { (*runSteps)(next); });
            return;
        }
        if (next < steps.size()) {
            RunScreenshotStep(*application, *target, steps[next]);
            QTimer::singleShot(0, qApp, [runSteps, next] { (*runSteps)(next + 1); });
            return;
        }
        QTimer::singleShot(delay, qApp, [target, path, runSteps] {
            *runSteps = nullptr;  // the steps are done: let go of the chain
            const bool saved = SaveScreenshot(target, path);
            std::fprintf(stderr,
                         saved ? "orb: screenshot saved to %s\n" : "orb: could not save %s\n",
                         qPrintable(path));
            QApplication::exit(saved ? 0 : 1);
        });
    };
    QTimer::singleShot(0, qApp, [runSteps] { (*runSteps)(0); });
}

}  // namespace ui
