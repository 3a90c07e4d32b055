/*
 * Holds the integer helpers shared by every settings store, a map-backed MemorySettingsStore, and
 * IniSettingsStore. IniSettingsStore loads its file into a MemorySettingsStore when constructed,
 * serves reads and writes from that map, and rewrites the whole file on Sync. Values are escaped
 * when written and unescaped when loaded, so a value with line breaks still fits on one line.
 * Write and Remove set the dirty flag and a successful Sync clears it, which lets the destructor
 * save changes that were never synced.
 */
#include "store/SettingsStore.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace store {

std::optional<int> SettingsStore::ReadInt(std::string_view section, std::string_view key) const {
    std::optional<std::string> text = Read(section, key);
    if (!text)
        return std::nullopt;
    int value = 0;
    const char* first = text->data();
    const char* last = first + text->size();
    // from_chars skips no leading space and takes no "+", and end != last rejects trailing text,
    // so "42 " counts as absent. An out-of-range number also counts as absent.
    auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

void SettingsStore::WriteInt(std::string_view section, std::string_view key, int value) {
    Write(section, key, std::to_string(value));
}

std::optional<std::string> MemorySettingsStore::Read(std::string_view section,
                                                     std::string_view key) const {
    auto it = values.find(Key(section, key));
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

void MemorySettingsStore::Write(std::string_view section, std::string_view key,
                                std::string_view value) {
    values[Key(section, key)] = std::string(value);
    // writeOrder records every write, repeats included.
    writeOrder.emplace_back(section, key);
}

void MemorySettingsStore::Remove(std::string_view section, std::string_view key) {
    // Remove leaves writeOrder as it is.
    values.erase(Key(section, key));
}

namespace {

std::string EscapeIniValue(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

std::string UnescapeIniValue(std::string_view value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        // A lone trailing backslash is kept. An unknown escape drops the backslash, so "\t" reads
        // as "t", while "\\" gives one backslash.
        if (value[i] == '\\' && i + 1 < value.size()) {
            char next = value[++i];
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            out += value[i];
        }
    }
    return out;
}

}  // namespace

IniSettingsStore::IniSettingsStore(std::filesystem::path path) : m_path(std::move(path)) {
    std::ifstream in(m_path, std::ios::binary);
    std::string line;
    std::string section;
    // A trailing CR is trimmed so CRLF files load. Keys that appear before any section header go
    // to the empty section name.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        // Nothing is trimmed: "a = b" gives the key "a " and the value " b".
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        // Loading fills the map directly, not through Write, so writeOrder and m_dirty stay
        // untouched. A later duplicate key overwrites an earlier one.
        m_values.values[{section, line.substr(0, equals)}] =
            UnescapeIniValue(std::string_view(line).substr(equals + 1));
    }
}

IniSettingsStore::~IniSettingsStore() {
    // Sync's result is ignored here.
    if (m_dirty)
        Sync();
}

std::optional<std::string> IniSettingsStore::Read(std::string_view section,
                                                  std::string_view key) const {
    return m_values.Read(section, key);
}

void IniSettingsStore::Write(std::string_view section, std::string_view key,
                             std::string_view value) {
    m_values.Write(section, key, value);
    m_dirty = true;
}

void IniSettingsStore::Remove(std::string_view section, std::string_view key) {
    m_values.Remove(section, key);
    m_dirty = true;
}

bool IniSettingsStore::Sync() {
    std::ostringstream text;
    const std::string* section = nullptr;
    // The map is ordered by section and then by key, so each section's header is written once.
    // Comments and the original line order are not kept.
    for (const auto& [key, value] : m_values.values) {
        if (section == nullptr || *section != key.first) {
            if (section != nullptr)
                text << '\n';
            text << '[' << key.first << "]\n";
            section = &key.first;
        }
        text << key.second << '=' << EscapeIniValue(value) << '\n';
    }
    // Writing the temporary file and then renaming it means the file at m_path is never truncated
    // by a failed write.
    std::filesystem::path temporary = m_path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text.str();
        // The stream is flushed before it is checked, so a buffered write failure is seen while
        // the temporary file can still be removed.
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, m_path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    // The flag is cleared only on success, so the destructor tries again after a failed Sync.
    m_dirty = false;
    return true;
}

}  // namespace store
