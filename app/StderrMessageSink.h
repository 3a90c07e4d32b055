#pragma once
// The message sink of the headless commands: every message goes to standard
// error, warnings marked as such, and is kept so the command can tell whether
// a failure was already explained.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "rdf/MessageSink.h"

class StderrMessageSink : public rdf::MessageSink {
public:
    void ShowMessage(std::string_view text) override { Print("", text); }
    void ShowWarning(std::string_view text) override { Print("warning: ", text); }
    bool ShownAny() const { return !shown.empty(); }

    std::vector<std::string> shown;

private:
    void Print(const char* label, std::string_view text) {
        std::fprintf(stderr, "%s%.*s\n", label, static_cast<int>(text.size()), text.data());
        shown.emplace_back(text);
    }
};
