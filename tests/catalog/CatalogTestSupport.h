#pragma once
// Helpers shared by the catalog tests.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/CatalogContent.h"
#include "catalog/CatalogHost.h"

namespace catalog::testing {

// A host that answers from preset values and records what it was asked.
class FakeHost : public CatalogHost {
public:
    std::optional<std::string> AskSavePath(const std::string& initialPath) override {
        askedPaths.push_back(initialPath);
        return savePath;
    }
    bool AskYesNo(std::string_view question) override {
        questions.emplace_back(question);
        return answerYes;
    }
    void WriteLastDefinition(const std::string& path) override { lastDefinition = path; }
    void ShowStatus(const std::string& text) override { statusTexts.push_back(text); }

    std::optional<std::string> savePath;
    bool answerYes = false;
    std::vector<std::string> askedPaths;
    std::vector<std::string> questions;
    std::string lastDefinition;
    std::vector<std::string> statusTexts;
};

// A fresh empty directory under the system's temporary folder.
std::string MakeTempDir();
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, std::string_view bytes);

// The catalog root around `body`, in the older format or the current one.
std::string OldFile(std::string_view body);
std::string NewFile(std::string_view body);

}  // namespace catalog::testing
