#pragma once
// A message sink usable from any thread: messages raised on a worker thread
// are shown on the window's thread, in the order raised; the worker goes on
// without waiting for the box.
#include <QObject>

#include "rdf/MessageSink.h"

namespace ui {

class GuiThreadSink : public rdf::MessageSink {
public:
    explicit GuiThreadSink(rdf::MessageSink& target) : m_target(&target) {}
    void SetTarget(rdf::MessageSink& target) { m_target = &target; }
    void ShowMessage(std::string_view text) override;
    void ShowWarning(std::string_view text) override;
    void ShowError(std::string_view caption, std::string_view text) override;

private:
    enum class Kind { Message, Warning, Error };
    void Forward(Kind kind, std::string_view caption, std::string_view text);
    rdf::MessageSink* m_target;
    // Messages are posted to it: those still queued when the sink goes are dropped.
    QObject m_context;
};

}  // namespace ui
