/*
 * Runs a job on a std::thread while the calling thread spins a local event loop. A 100 ms timer
 * reads the atomics in TaskProgress to drive a progress dialog and an optional status bar. When
 * the job ends, the worker queues quit() on that loop. The function then joins the thread and
 * resets both displays.
 */
#include "ui/BackgroundTask.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <thread>

namespace ui {

QString LoadProgressText(std::uint64_t bytes, std::uint64_t expected, std::uint64_t triples) {
    // The C locale keeps the figures in one fixed format whatever the user's locale.
    const QLocale locale = QLocale::c();
    QString text = expected > 0 ? QStringLiteral("Received %1 of %2 bytes")
                                      .arg(locale.formattedDataSize(static_cast<qint64>(bytes)),
                                           locale.formattedDataSize(static_cast<qint64>(expected)))
                                : QStringLiteral("Received %1")
                                      .arg(locale.formattedDataSize(static_cast<qint64>(bytes)));
    text += QStringLiteral(", %1 triples parsed").arg(triples);
    return text;
}

void RunInBackground(QWidget* parent, const TaskOptions& options, TaskProgress& progress,
                     const std::function<void()>& work) {
    QEventLoop loop;
    std::atomic<bool> finished{false};
    // The thread captures locals by reference; the join below runs before they go out of scope.
    std::thread worker([&] {
        work();
        finished = true;
        // The queued quit is delivered by the loop's thread, even if it was posted before exec
        // started.
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });

    QProgressDialog dialog(options.workingText, QStringLiteral("Cancel"), 0, 0, parent);
    dialog.setWindowTitle(options.title);
    dialog.setWindowModality(Qt::ApplicationModal);
    // The huge minimum duration stops the dialog from showing itself; the ticker shows it after
    // 300 ms.
    dialog.setMinimumDuration(1000000);  // shown by the ticker below
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    QObject::connect(&dialog, &QProgressDialog::canceled, [&] {
        // exchange lets only the first Cancel relabel the dialog and call options.cancel.
        if (progress.cancelled.exchange(true))
            return;
        dialog.setLabelText(QStringLiteral("Cancelling..."));
        if (options.cancel)
            options.cancel();
    });
    QPointer<QProgressBar> status(options.statusProgress);
    if (status) {
        status->setRange(0, 0);  // busy until the size of the work is known
        status->setValue(0);
    }
    QElapsedTimer clock;
    clock.start();
    QTimer ticker;
    ticker.setInterval(100);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (progress.cancelled)
            return;
        if (options.showFigures && (progress.bytes > 0 || progress.triples > 0)) {
            const std::uint64_t expected = progress.expectedBytes;
            if (expected > 0) {
                // The figure is in thousandths and clamped to 1000, so 250 of 1000 bytes gives
                // 250.
                const int permille = static_cast<int>(
                    std::min<std::uint64_t>(1000, 1000 * progress.bytes.load() / expected));
                dialog.setMaximum(1000);
                dialog.setValue(permille);
                if (status) {
                    status->setRange(0, 1000);
                    status->setValue(permille);
                }
            }
            dialog.setLabelText(LoadProgressText(progress.bytes, expected, progress.triples));
        }
        if (!dialog.isVisible() && clock.elapsed() > 300)
            dialog.show();
    });
    ticker.start();
    // A job that already finished skips the loop, which would otherwise wait for a quit already
    // handled.
    if (!finished)
        loop.exec();
    worker.join();
    ticker.stop();
    // reset hides the dialog.
    dialog.reset();
    if (status) {
        // The status bar returns to an empty 0-to-100 bar.
        status->setRange(0, 100);
        status->setValue(0);
    }
}

}  // namespace ui
