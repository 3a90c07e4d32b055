#pragma once
// The one way errors and notices reach the user. The window shows message
// boxes; tests record. Texts are the system's own messages, in UTF-8.
#include <string>
#include <string_view>
#include <vector>

namespace rdf {

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // An error or notice (OK button).
    virtual void ShowMessage(std::string_view text) = 0;
    // The same with a warning icon.
    virtual void ShowWarning(std::string_view text) = 0;
    // An error under a caption of its own ("Open Graph error", "ERROR in definition
    // file"); sinks without captions show the text alone.
    virtual void ShowError(std::string_view caption, std::string_view text) {
        (void)caption;
        ShowMessage(text);
    }
};

// Keeps every message, for tests and headless commands.
class RecordingMessageSink : public MessageSink {
public:
    struct Entry {
        bool warning;
        std::string text;
        std::string caption;  // empty unless shown with ShowError
    };
    void ShowMessage(std::string_view text) override {
        entries.push_back({false, std::string(text), {}});
    }
    void ShowWarning(std::string_view text) override {
        entries.push_back({true, std::string(text), {}});
    }
    void ShowError(std::string_view caption, std::string_view text) override {
        entries.push_back({false, std::string(text), std::string(caption)});
    }
    // The texts shown so far, in order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& entry : entries)
            texts.push_back(entry.text);
        return texts;
    }
    std::vector<Entry> entries;
};

}  // namespace rdf
