#include "EventLoopProbe.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <algorithm>
#include <ctime>

namespace uitest {

EventLoopProbe::EventLoopProbe(int intervalMs) {
    m_clock.start();
    m_timer.setInterval(intervalMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &EventLoopProbe::Post);
    m_timer.start();
    Post();
}

qint64 EventLoopProbe::ThreadBusyMs() {
    timespec spent{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
    return static_cast<qint64>(spent.tv_sec) * 1000 + spent.tv_nsec / 1000000;
}

void EventLoopProbe::Reset() {
    m_longest = 0;
    m_longestBusy = 0;
    m_longestStart = 0;
    m_delivered = 0;
    m_lastTick = -1;
    m_longWaits.clear();
}

QString EventLoopProbe::Summary() const {
    QString waits;
    for (const Wait& wait : m_longWaits)
        waits += QStringLiteral(" %1 ms (busy %2 ms) at %3 s;")
                     .arg(wait.ms)
                     .arg(wait.busyMs)
                     .arg(wait.start / 1000.0, 0, 'f', 1);
    return QStringLiteral(
               "longest wait %1 ms, busy at most %6 ms (at %2 s), %3 key presses; waits over %4 "
               "ms:%5")
        .arg(m_longest)
        .arg(m_longestStart / 1000.0, 0, 'f', 1)
        .arg(m_delivered)
        .arg(kNotedWaitMs)
        .arg(waits.isEmpty() ? QStringLiteral(" none") : waits)
        .arg(m_longestBusy);
}

void EventLoopProbe::Note(qint64 start, qint64 wait, qint64 busy) {
    if (wait > kNotedWaitMs)
        m_longWaits.push_back({start, wait, busy});
    m_longestBusy = std::max(m_longestBusy, busy);
    if (wait > m_longest) {
        m_longest = wait;
        m_longestStart = start;
    }
}

void EventLoopProbe::Post() {
    // A block that began between two presses holds the timer back: a press
    // made when the timer was due would have waited as long.
    const qint64 now = m_clock.elapsed();
    const qint64 busy = ThreadBusyMs();
    if (m_lastTick >= 0)
        Note(m_lastTick + m_timer.interval(), now - m_lastTick - m_timer.interval(),
             busy - m_lastTickBusy);
    m_lastTick = now;
    m_lastTickBusy = busy;
    // One key press on its way at a time: a late one is measured whole, not
    // as a queue of presses that all arrive at once.
    if (m_postedAt >= 0)
        return;
    m_postedAt = now;
    m_postedBusy = busy;
    QCoreApplication::postEvent(this,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier));
}

bool EventLoopProbe::event(QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::event(event);
    const qint64 now = m_clock.elapsed();
    Note(m_postedAt, now - m_postedAt, ThreadBusyMs() - m_postedBusy);
    ++m_delivered;
    m_postedAt = -1;
    return true;
}

}  // namespace uitest
