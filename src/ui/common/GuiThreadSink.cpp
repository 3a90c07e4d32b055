/*
 * Lets any thread raise messages on another sink. Each call is turned into a closure and run on
 * the thread that owns m_context. On that thread the closure runs at once; from any other thread
 * it is posted as a queued call and the caller returns without waiting.
 */
#include "ui/common/GuiThreadSink.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <string>

namespace ui {

void GuiThreadSink::ShowMessage(std::string_view text) {
    Forward(Kind::Message, {}, text);
}
void GuiThreadSink::ShowWarning(std::string_view text) {
    Forward(Kind::Warning, {}, text);
}
void GuiThreadSink::ShowError(std::string_view caption, std::string_view text) {
    Forward(Kind::Error, caption, text);
}

void GuiThreadSink::Forward(Kind kind, std::string_view caption, std::string_view text) {
    rdf::MessageSink* target = m_target;
    // Caption and text are copied because the views may dangle once the caller returns. The target
    // is read at call time, so a later SetTarget does not redirect messages already posted.
    auto show = [target, kind, caption = std::string(caption), text = std::string(text)] {
        switch (kind) {
            case Kind::Message:
                target->ShowMessage(text);
                break;
            case Kind::Warning:
                target->ShowWarning(text);
                break;
            case Kind::Error:
                target->ShowError(caption, text);
                break;
        }
    };
    // m_context belongs to the thread that created the sink, which is the thread messages must be
    // shown on.
    if (QThread::currentThread() == m_context.thread()) {
        show();
        return;
    }
    // Queued, not waited for: the window's thread may itself be waiting for
    // this worker to end.
    QMetaObject::invokeMethod(&m_context, show, Qt::QueuedConnection);
}

}  // namespace ui
