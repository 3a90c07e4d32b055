/*
 * Finds the per-user INI settings file from the environment and reads the application settings
 * from it, falling back to an empty in-memory store, and so to defaults, when no location can be
 * found.
 */
#include "store/UserSettingsFile.h"

#include <cstdlib>

#include "store/SettingsStore.h"

namespace store {

std::filesystem::path UserSettingsFile() {
    std::filesystem::path folder;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored in favour of HOME.
    if (configHome != nullptr && configHome[0] == '/') {
        folder = configHome;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] == '\0')
            return {};
        folder = std::filesystem::path(home) / ".config";
    }
    return folder / "TarnDB" / "Orb.ini";
}

AppSettings LoadUserSettings() {
    AppSettings settings;
    const std::filesystem::path file = UserSettingsFile();
    if (file.empty()) {
        LoadSettings(MemorySettingsStore(), settings);
        return settings;
    }
    const IniSettingsStore stored(file);
    LoadSettings(stored, settings);
    return settings;
}

}  // namespace store
