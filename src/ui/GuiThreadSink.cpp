#include "ui/GuiThreadSink.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <string>

namespace ui {

void GuiThreadSink::ShowMessage(std::string_view text) {
    Forward(text, false);
}
void GuiThreadSink::ShowWarning(std::string_view text) {
    Forward(text, true);
}

void GuiThreadSink::Forward(std::string_view text, bool warning) {
    rdf::MessageSink* target = m_target;
    std::string copy(text);
    auto show = [target, copy, warning] {
        if (warning)
            target->ShowWarning(copy);
        else
            target->ShowMessage(copy);
    };
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        show();
        return;
    }
    QMetaObject::invokeMethod(app, show, Qt::BlockingQueuedConnection);
}

}  // namespace ui
