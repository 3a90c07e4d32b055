#pragma once
// A message sink usable from any thread: messages raised on a worker thread
// are shown on the window's thread (the worker waits until the box is closed).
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
};

}  // namespace ui
