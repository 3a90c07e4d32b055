#include "ui/BackgroundTask.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocale>
#include <QProgressDialog>
#include <QTimer>
#include <thread>

namespace ui {

QString LoadProgressText(std::uint64_t bytes, std::uint64_t expected, std::uint64_t triples) {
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
    std::thread worker([&] {
        work();
        finished = true;
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });

    QProgressDialog dialog(options.workingText, QStringLiteral("Cancel"), 0, 0, parent);
    dialog.setWindowTitle(options.title);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(1000000);  // shown by the ticker below
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    QObject::connect(&dialog, &QProgressDialog::canceled, [&] {
        if (progress.cancelled.exchange(true))
            return;
        dialog.setLabelText(QStringLiteral("Cancelling..."));
        if (options.cancel)
            options.cancel();
    });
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
                dialog.setMaximum(1000);
                dialog.setValue(static_cast<int>(1000.0 * progress.bytes / expected));
            }
            dialog.setLabelText(LoadProgressText(progress.bytes, expected, progress.triples));
        }
        if (!dialog.isVisible() && clock.elapsed() > 300)
            dialog.show();
    });
    ticker.start();
    if (!finished)
        loop.exec();
    worker.join();
    ticker.stop();
    dialog.reset();
}

}  // namespace ui
