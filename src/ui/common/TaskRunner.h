#pragma once
// Long work (loading a graph, a layout, the store's lists) runs on a worker
// thread while the window keeps working: no event loop is nested. A progress
// dialog, shown when the work takes longer than a moment, tells how far it is
// and offers Cancel; the status bar's progress bar follows the work too. When
// the work has ended, the task's continuation runs on the window's thread --
// unless the object the task belongs to has gone: then the task was cancelled
// and its result is dropped.
//
// Tasks that would get in each other's way share a key: one of them runs at a
// time, the others wait their turn in the order they came.
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QProgressBar;
class QWidget;

namespace ui {

// What the worker reports and what the window asks of it.
struct TaskProgress {
    std::atomic<std::uint64_t> bytes{0};
    std::atomic<std::uint64_t> expectedBytes{0};
    std::atomic<std::uint64_t> triples{0};
    std::atomic<bool> cancelled{false};
    // A graph fetched in parts: parts fetched and parts known (0: one request).
    std::atomic<int> partsDone{0};
    std::atomic<int> partsKnown{0};
};

// The dialog's text for a load: bytes received (of how many, when known) and
// triples parsed, then the part being fetched when a graph comes in parts.
QString LoadProgressText(std::uint64_t bytes, std::uint64_t expected, std::uint64_t triples,
                         int partsDone = 0, int partsKnown = 0);

struct LongTask {
    QString title;             // the dialog's caption
    QString workingText;       // shown when the progress has no figures
    bool showFigures = false;  // bytes and triples
    QString key;               // tasks with the same key run one after the other
    // The window (or other object) the task works for: when it is destroyed the
    // task is cancelled and `finished` is not called. Null: the runner's life.
    QPointer<QObject> owner;
    // On the worker thread. It must hold (by value or shared ownership)
    // everything it touches, and end soon once progress.cancelled is set.
    std::function<void(TaskProgress&)> work;
    // On the window's thread, once, when the task is cancelled (Cancel pressed,
    // owner gone, runner closing): stops what `work` waits on.
    std::function<void()> cancel;
    // On the window's thread after `work` ended, when the owner still exists
    // (also after a cancel: progress.cancelled tells).
    std::function<void(const TaskProgress&)> finished;
};

class TaskRunner : public QObject {
    Q_OBJECT
public:
    // `window` parents the progress dialogs; `statusProgress` may be null.
    TaskRunner(QWidget* window, QProgressBar* statusProgress);
    // Cancels every task and waits for the workers; no continuation runs.
    ~TaskRunner() override;
    TaskRunner(const TaskRunner&) = delete;
    TaskRunner& operator=(const TaskRunner&) = delete;

    // Starts the task now, or when the tasks of its key before it have ended.
    void Start(LongTask task);
    // Whether a task of this key runs or waits.
    bool Busy(const QString& key) const;
    bool Idle() const { return m_running.empty() && m_waiting.empty(); }
    // Cancels the running tasks and drops the waiting ones.
    void CancelAll();

signals:
    // A task started or ended: the window's command states follow.
    void tasksChanged();

private:
    struct Running;
    // Whether a task of this key runs now (waiting ones aside).
    bool KeyRunning(const QString& key) const;
    void Launch(LongTask task);
    void Cancel(Running& running);
    void Finish(Running* finished);
    void Tick(Running& running);
    void LaunchWaiting();
    void ResetStatus();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<QWidget> m_window;
    QPointer<QProgressBar> m_status;
    bool m_emptyAfterPaint = false;  // the bar is drawn full once, then emptied
    std::vector<std::unique_ptr<Running>> m_running;
    struct Waiting {
        LongTask task;
        bool hasOwner = false;
    };
    std::deque<Waiting> m_waiting;
};

}  // namespace ui
