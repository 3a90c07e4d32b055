#pragma once
// The application's settings in the desktop settings of company "TarnDB",
// application "Orb" (an INI file under the user's configuration folder).
#include <QSettings>

#include "store/SettingsStore.h"

namespace ui {

class QtSettingsStore : public store::SettingsStore {
public:
    QtSettingsStore();
    std::optional<std::string> Read(std::string_view section, std::string_view key) const override;
    void Write(std::string_view section, std::string_view key, std::string_view value) override;
    void Remove(std::string_view section, std::string_view key) override;
    bool Sync() override;

    QSettings& Settings() { return m_settings; }

private:
    mutable QSettings m_settings;
};

}  // namespace ui
