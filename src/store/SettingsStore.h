#pragma once
// Where the application keeps its settings: text values by section and key.
// The window backs it with the desktop settings of company "TarnDB", application
// "Orb" (key "SECTION/KEY"); tests and headless commands use the in-memory or
// INI-file stores below.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace store {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The value, or nothing when it is absent.
    virtual std::optional<std::string> Read(std::string_view section,
                                            std::string_view key) const = 0;
    virtual void Write(std::string_view section, std::string_view key, std::string_view value) = 0;
    virtual void Remove(std::string_view section, std::string_view key) = 0;
    // Makes the writes durable; false (nothing half-written) when that fails.
    virtual bool Sync() { return true; }

    // Decimal integers; a value that is not one counts as absent.
    std::optional<int> ReadInt(std::string_view section, std::string_view key) const;
    void WriteInt(std::string_view section, std::string_view key, int value);
};

// Values in memory; remembers the order of the writes.
class MemorySettingsStore : public SettingsStore {
public:
    std::optional<std::string> Read(std::string_view section, std::string_view key) const override;
    void Write(std::string_view section, std::string_view key, std::string_view value) override;
    void Remove(std::string_view section, std::string_view key) override;

    using Key = std::pair<std::string, std::string>;  // section, key
    std::map<Key, std::string> values;
    std::vector<Key> writeOrder;
};

// An INI file: "[section]" lines, then "key=value" lines. Read when constructed
// (a missing file is an empty store), written whole by Sync through a temporary
// file and a rename, so a failed write never leaves a truncated file behind.
// Line breaks and backslashes in values are written as \n and \\.
class IniSettingsStore : public SettingsStore {
public:
    explicit IniSettingsStore(std::filesystem::path path);
    ~IniSettingsStore() override;

    std::optional<std::string> Read(std::string_view section, std::string_view key) const override;
    void Write(std::string_view section, std::string_view key, std::string_view value) override;
    void Remove(std::string_view section, std::string_view key) override;
    bool Sync() override;

private:
    std::filesystem::path m_path;
    MemorySettingsStore m_values;
    bool m_dirty = false;
};

}  // namespace store
