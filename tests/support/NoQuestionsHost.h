#pragma once
// A catalog host for catalogs used without a window: no file is offered to
// save under, every question is answered No, and nothing is remembered.
#include <optional>
#include <string>
#include <string_view>

#include "catalog/CatalogHost.h"

namespace testsupport {

class NoQuestionsHost : public catalog::CatalogHost {
public:
    std::optional<std::string> AskSavePath(const std::string&) override { return std::nullopt; }
    bool AskYesNo(std::string_view) override { return false; }
    void WriteLastDefinition(const std::string&) override {}
    void ShowStatus(const std::string&) override {}
};

}  // namespace testsupport
