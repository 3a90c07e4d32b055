#pragma once
// What the catalog asks of the window around it: a file name to save under, a
// yes-or-no question, and the setting that remembers the last catalog file.
#include <optional>
#include <string>
#include <string_view>

namespace catalog {

class CatalogHost {
public:
    virtual ~CatalogHost() = default;
    // A save-file dialog ("Orb catalog (*.xml)", default extension xml, no
    // overwrite question) opened on `initialPath`; nullopt when cancelled.
    virtual std::optional<std::string> AskSavePath(const std::string& initialPath) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(std::string_view question) = 0;
    // Stores the setting lastDefinition (the catalog opened at start-up).
    virtual void WriteLastDefinition(const std::string& path) = 0;
    // Tells the user what was done without asking (the status bar).
    virtual void ShowStatus(const std::string& text) = 0;
};

}  // namespace catalog
