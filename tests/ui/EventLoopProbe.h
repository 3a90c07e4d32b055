#pragma once
// How long the window's thread keeps a key press waiting. Every few
// milliseconds the probe posts itself a key press and notes how long it took
// to arrive: a thread busy with one long step delivers it late. Run it on the
// thread of the window (the GUI thread) while the window works.
//
// Each wait is measured twice: by the clock, and by the processor time the
// thread itself spent meanwhile. On a machine shared with other work the
// clock also counts the time the thread stood ready while others ran; its
// own processor time is what the window's code kept it busy with.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <vector>

namespace uitest {

class EventLoopProbe : public QObject {
    Q_OBJECT
public:
    // Starts posting at once, every `intervalMs`.
    explicit EventLoopProbe(int intervalMs = 10);

    // The longest wait of a key press so far, in milliseconds, and when it
    // began (milliseconds since the probe started).
    qint64 LongestWaitMs() const { return m_longest; }
    // The most processor time the thread spent in one wait, in milliseconds.
    qint64 LongestBusyMs() const { return m_longestBusy; }
    qint64 LongestWaitStartMs() const { return m_longestStart; }
    // Key presses delivered so far.
    int Delivered() const { return m_delivered; }
    // Forgets the waits so far (the longest starts again from 0).
    void Reset();
    // The waits longer than this are listed one by one.
    static constexpr qint64 kNotedWaitMs = 50;
    struct Wait {
        qint64 start;  // milliseconds since the probe started
        qint64 ms;
        qint64 busyMs;  // the thread's processor time meanwhile
    };
    const std::vector<Wait>& LongWaits() const { return m_longWaits; }
    // "longest wait 12 ms (at 3.4 s), 812 key presses; waits over 50 ms: ...":
    // for a failure message.
    QString Summary() const;

protected:
    bool event(QEvent* event) override;

private:
    void Post();
    void Note(qint64 start, qint64 wait, qint64 busy);
    static qint64 ThreadBusyMs();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_postedAt = -1;  // the key press on its way, or -1
    qint64 m_postedBusy = 0;
    qint64 m_lastTick = -1;
    qint64 m_lastTickBusy = 0;
    qint64 m_longestBusy = 0;
    qint64 m_longest = 0;
    qint64 m_longestStart = 0;
    int m_delivered = 0;
    std::vector<Wait> m_longWaits;
};

}  // namespace uitest
