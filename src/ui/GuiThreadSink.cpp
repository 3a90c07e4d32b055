/*
 * Passes messages on to a target sink, always making the target call on the application's thread.
 * When the caller is already on that thread, or no application object exists, the call happens at
 * once. Otherwise it is queued to the application object with a blocking connection, so the
 * calling thread waits until the target returns.
 */
#include "ui/GuiThreadSink.h"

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
    // The target is read once, so a later SetTarget does not affect this message.
    rdf::MessageSink* target = m_target;
    // The lambda owns copies of the texts, since a string_view holds no storage of its own.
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
    QCoreApplication* app = QCoreApplication::instance();
    // Queuing a blocking call from the application's own thread would wait on itself forever, so
    // that case, and the case with no event loop, run directly.
    if (!app || QThread::currentThread() == app->thread()) {
        show();
        return;
    }
    QMetaObject::invokeMethod(app, show, Qt::BlockingQueuedConnection);
}

}  // namespace ui
