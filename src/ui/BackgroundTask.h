#pragma once
// Long work (loading a graph, computing a layout) runs on a worker thread
// while the window keeps painting and a progress dialog offers Cancel.
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>

class QProgressBar;
class QWidget;

namespace ui {

// What the worker reports and what the window asks of it.
struct TaskProgress {
    std::atomic<std::uint64_t> bytes{0};
    std::atomic<std::uint64_t> expectedBytes{0};
    std::atomic<std::uint64_t> triples{0};
    std::atomic<bool> cancelled{false};
};

// The dialog's text for a load: bytes received (of how many, when known) and
// triples parsed.
QString LoadProgressText(std::uint64_t bytes, std::uint64_t expected, std::uint64_t triples);

struct TaskOptions {
    QString title;                 // the dialog's caption
    QString workingText;           // shown when the progress has no figures
    bool showFigures = false;      // bytes and triples
    std::function<void()> cancel;  // called once when the user presses Cancel
    // The status bar's progress bar: it follows the work too (how far, or busy
    // when that is not known) and is empty again at the end.
    QProgressBar* statusProgress = nullptr;
};

// Runs `work` on a worker thread and returns when it has ended. Meanwhile the
// window's events are processed, and a modal progress dialog (shown when the
// work takes longer than a moment) tells how far it is and offers Cancel,
// which sets progress.cancelled and calls options.cancel.
void RunInBackground(QWidget* parent, const TaskOptions& options, TaskProgress& progress,
                     const std::function<void()>& work);

}  // namespace ui
