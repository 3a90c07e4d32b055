/*
 * Runs each long task on its own std::thread. On the GUI thread, a timer per task drives a delayed
 * progress dialog, the status bar and a busy cursor. A task whose non-empty key is already running
 * or waiting is queued and started once no task with that key runs. The worker posts Finish back
 * as its last act. Finish joins the worker, removes the dialog and calls the finished callback
 * unless the owner went. Cancelling sets an atomic flag in the progress, which the work must poll,
 * and calls the task's own cancel hook once.
 */
#include "ui/common/TaskRunner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <thread>

namespace ui {

// The C locale keeps sizes independent of the user's locale. The part shown is partsDone + 1,
// capped at partsKnown, so with 3 of 3 parts done it reads "part 3 of 3" and not "part 4 of 3".
QString LoadProgressText(std::uint64_t bytes, std::uint64_t expected, std::uint64_t triples,
                         int partsDone, int partsKnown) {
    const QLocale locale = QLocale::c();
    QString text = expected > 0 ? QStringLiteral("Received %1 of %2 bytes")
                                      .arg(locale.formattedDataSize(static_cast<qint64>(bytes)),
                                           locale.formattedDataSize(static_cast<qint64>(expected)))
                                : QStringLiteral("Received %1")
                                      .arg(locale.formattedDataSize(static_cast<qint64>(bytes)));
    text += QStringLiteral(", %1 triples parsed").arg(triples);
    if (partsKnown > 0)
        text += QStringLiteral("\nThe endpoint caps its answers: part %1 of %2")
                    .arg(std::min(partsDone + 1, partsKnown))
                    .arg(partsKnown);
    return text;
}

namespace {
// The dialog stays away for work that ends in a moment.
constexpr int kDialogDelayMs = 300;
// Tick interval of the dialog, status bar and label updates.
constexpr int kTickMs = 100;
}  // namespace

// Kept behind a unique_ptr because the lambdas connected in Launch capture its address, which must
// not move until Finish or the destructor frees it.
struct TaskRunner::Running {
    LongTask task;
    bool hasOwner = false;
    TaskProgress progress;
    QPointer<QProgressDialog> dialog;  // the window may close it first
    QTimer ticker;
    QElapsedTimer clock;
    QMetaObject::Connection ownerGone;
    std::thread worker;
};

TaskRunner::TaskRunner(QWidget* window, QProgressBar* statusProgress)
    : m_window(window), m_status(statusProgress) {}

// Waiting tasks are dropped without callbacks; running ones are cancelled and joined. Each dialog
// is deleted here because its parent window may outlive the runner. The cursor is restored once,
// matching the single set in Launch.
TaskRunner::~TaskRunner() {
    m_waiting.clear();
    for (auto& running : m_running)
        Cancel(*running);
    // Workers never wait on this thread (messages are queued to it), so they
    // end once they see the cancel.
    for (auto& running : m_running) {
        QObject::disconnect(running->ownerGone);
        if (running->worker.joinable())
            running->worker.join();
        delete running->dialog.data();
    }
    if (!m_running.empty())
        QApplication::restoreOverrideCursor();
}

// A task with an empty key never waits. Busy counts waiting tasks too, so a new task queues behind
// earlier waiting tasks of its key. hasOwner records whether an owner was given, so a destroyed
// owner can be told apart from none.
void TaskRunner::Start(LongTask task) {
    if (Busy(task.key) && !task.key.isEmpty()) {
        const bool hasOwner = !task.owner.isNull();
        m_waiting.push_back({std::move(task), hasOwner});
    } else {
        Launch(std::move(task));
    }
    emit tasksChanged();
}

bool TaskRunner::KeyRunning(const QString& key) const {
    return std::any_of(m_running.begin(), m_running.end(),
                       [&key](const auto& running) { return running->task.key == key; });
}

bool TaskRunner::Busy(const QString& key) const {
    return KeyRunning(key) ||
           std::any_of(m_waiting.begin(), m_waiting.end(),
                       [&key](const Waiting& waiting) { return waiting.task.key == key; });
}

// Waiting tasks go without their finished callback; running ones still end through Finish once
// their work returns.
void TaskRunner::CancelAll() {
    m_waiting.clear();
    for (auto& running : m_running)
        Cancel(*running);
    emit tasksChanged();
}

// The busy cursor is set only for the first running task and restored when the last one finishes.
void TaskRunner::Launch(LongTask task) {
    auto running = std::make_unique<Running>();
    Running& r = *running;
    r.hasOwner = !task.owner.isNull();
    r.task = std::move(task);
    if (m_running.empty())
        QApplication::setOverrideCursor(Qt::BusyCursor);  // busy, yet still usable

    r.dialog =
        new QProgressDialog(r.task.workingText, QStringLiteral("Cancel"), 0, 0, m_window.data());
    r.dialog->setWindowTitle(r.task.title);
    r.dialog->setWindowModality(Qt::NonModal);
    // The huge minimum duration keeps the dialog's own timer from showing it; Tick shows it after
    // kDialogDelayMs.
    r.dialog->setMinimumDuration(1000000);  // shown by the ticker
    r.dialog->setAutoClose(false);
    r.dialog->setAutoReset(false);
    r.dialog->reset();  // hidden until the ticker shows it
    connect(r.dialog.data(), &QProgressDialog::canceled, this, [this, &r] { Cancel(r); });
    if (r.hasOwner)
        r.ownerGone =
            connect(r.task.owner.data(), &QObject::destroyed, this, [this, &r] { Cancel(r); });
    if (m_status) {
        m_status->setRange(0, 0);  // busy until the size of the work is known
        m_status->setValue(0);
    }
    r.clock.start();
    r.ticker.setInterval(kTickMs);
    connect(&r.ticker, &QTimer::timeout, this, [this, &r] { Tick(r); });
    r.ticker.start();

    Running* raw = running.get();
    m_running.push_back(std::move(running));
    // The worker writes `progress` while the ticker reads it on this thread. `raw` stays valid
    // because the Running is freed only after the join in Finish or in the destructor.
    raw->worker = std::thread([this, raw] {
        raw->task.work(raw->progress);
        QMetaObject::invokeMethod(
            this, [this, raw] { Finish(raw); }, Qt::QueuedConnection);
    });
}

// exchange makes Cancel act once: a second cancel from the dialog, the owner or CancelAll returns
// at once, so the hook never runs twice.
void TaskRunner::Cancel(Running& running) {
    if (running.progress.cancelled.exchange(true))
        return;
    if (running.dialog)
        running.dialog->setLabelText(QStringLiteral("Cancelling..."));
    if (running.task.cancel)
        running.task.cancel();
}

// Once cancelled, updates stop so the "Cancelling..." label stays. Example: 250 of 1000 expected
// bytes gives 250 per mille, and bytes beyond the expected count are capped at 1000. With no
// expected size the maximum stays 0, so the bar keeps its busy look.
void TaskRunner::Tick(Running& r) {
    if (r.progress.cancelled || !r.dialog)
        return;
    if (r.task.showFigures && (r.progress.bytes > 0 || r.progress.triples > 0)) {
        const std::uint64_t expected = r.progress.expectedBytes;
        if (expected > 0) {
            const int permille = static_cast<int>(
                std::min<std::uint64_t>(1000, 1000 * r.progress.bytes.load() / expected));
            r.dialog->setMaximum(1000);
            r.dialog->setValue(permille);
            if (m_status) {
                m_status->setRange(0, 1000);
                m_status->setValue(permille);
            }
        }
        r.dialog->setLabelText(LoadProgressText(r.progress.bytes, expected, r.progress.triples,
                                                r.progress.partsDone, r.progress.partsKnown));
    }
    // The dialog appears only when the task is still running after kDialogDelayMs.
    if (!r.dialog->isVisible() && r.clock.elapsed() > kDialogDelayMs)
        r.dialog->show();
}

// The task is removed from m_running before its callback runs, so KeyRunning is already false for
// its key when LaunchWaiting runs. The join returns quickly because this call is the worker's last
// act.
void TaskRunner::Finish(Running* finished) {
    const auto at =
        std::find_if(m_running.begin(), m_running.end(),
                     [finished](const auto& running) { return running.get() == finished; });
    if (at == m_running.end())
        return;
    std::unique_ptr<Running> running = std::move(*at);
    m_running.erase(at);
    running->worker.join();  // it has posted this call as its last act
    running->ticker.stop();
    QObject::disconnect(running->ownerGone);
    delete running->dialog.data();
    if (m_running.empty()) {
        ResetStatus();
        QApplication::restoreOverrideCursor();
    }
    const bool ownerGone = running->hasOwner && running->task.owner.isNull();
    if (!ownerGone && running->task.finished)
        running->task.finished(running->progress);
    running.reset();  // what the task held goes here, on this thread
    LaunchWaiting();
    emit tasksChanged();
}

// Launch changes m_running, so the scan starts over after each launch. A waiting task whose owner
// was destroyed is dropped without a callback.
void TaskRunner::LaunchWaiting() {
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (KeyRunning(it->task.key)) {
            ++it;
            continue;
        }
        Waiting waiting = std::move(*it);
        it = m_waiting.erase(it);
        if (waiting.hasOwner && waiting.task.owner.isNull())
            continue;  // its window went while it waited
        Launch(std::move(waiting.task));
        it = m_waiting.begin();  // Launch may have changed what runs
    }
}

void TaskRunner::ResetStatus() {
    if (!m_status)
        return;
    // A bar that was busy keeps its style's busy animation (a repaint every
    // frame, for good) until it is drawn once with some progress: drawn full
    // here, then emptied.
    m_status->setRange(0, 100);
    // Drawing full once here, before emptying, ends the busy animation described above.
    m_status->setValue(100);
    m_status->repaint();
    m_status->setValue(0);
}

}  // namespace ui
