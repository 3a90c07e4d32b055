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
};

// Keeps every message, for tests and headless commands.
class RecordingMessageSink : public MessageSink {
public:
    struct Entry {
        bool warning;
        std::string text;
    };
    void ShowMessage(std::string_view text) override {
        entries.push_back({false, std::string(text)});
    }
    void ShowWarning(std::string_view text) override {
        entries.push_back({true, std::string(text)});
    }
    std::vector<Entry> entries;
};

}  // namespace rdf
