#pragma once
// The settings file the window keeps (company "TarnDB", application "Orb", an
// INI file under the user's configuration folder), read by the headless
// commands so they honour the same settings.
#include <filesystem>

#include "store/Settings.h"

namespace store {

// $XDG_CONFIG_HOME/TarnDB/Orb.ini, or ~/.config/TarnDB/Orb.ini when that
// variable is unset or not an absolute path; empty when neither is known.
std::filesystem::path UserSettingsFile();

// The settings read from UserSettingsFile(); defaults where the file, or a
// value in it, is missing. The file is never written.
AppSettings LoadUserSettings();

}  // namespace store
