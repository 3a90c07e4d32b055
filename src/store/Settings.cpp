/*
 * Maps AppSettings to and from the keys of a SettingsStore, and derives the default interface
 * language from the locale environment variables. Loading sets a few defaults, then lets each
 * present and parsable value overwrite its field. Saving writes the persisted fields and returns
 * whether Sync succeeded. Every URL written passes through StripUrlPassword. Recent files sit
 * under fixed keys File1 to File10: gaps are skipped on read, and unused keys are removed on
 * write.
 */
#include "store/Settings.h"

#include <cctype>
#include <cstdlib>

#include "rdf/Utf8.h"
#include "store/UrlParts.h"

namespace store {

namespace {

void ReadString(const SettingsStore& store, std::string_view key, std::string& field) {
    // An absent key leaves the field unchanged, so the field's current value serves as its
    // default.
    if (auto value = store.Read(kSettingsSection, key))
        field = *value;
}

void ReadInt(const SettingsStore& store, std::string_view key, int& field) {
    // ReadInt counts a non-decimal value as absent, so "12x" leaves the field as it was.
    if (auto value = store.ReadInt(kSettingsSection, key))
        field = *value;
}

void ReadBool(const SettingsStore& store, std::string_view key, bool& field) {
    auto value = store.Read(kSettingsSection, key);
    if (!value)
        return;
    // Only "1", "true", "0" and "false" are recognised; any other text, such as "yes", leaves the
    // field unchanged.
    if (*value == "1" || *value == "true") {
        field = true;
    } else if (*value == "0" || *value == "false") {
        field = false;
    }
}

// "de_CH.UTF-8" gives "de"; "C" and "POSIX" give nothing.
std::string LanguageOfLocale(std::string_view locale) {
    // The name ends at the first _ . @ or :, so a LANGUAGE list such as "de:en" gives "de". With
    // none of these present, the whole string is kept.
    size_t end = locale.find_first_of("_.@:");
    std::string_view name = locale.substr(0, end);
    if (name.empty() || name == "C" || name == "POSIX")
        return {};
    for (char c : name) {
        // A name holding any non-letter, such as "en-US", gives nothing, and the caller then tries
        // the next variable.
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return {};
    }
    std::string out(rdf::Utf8Prefix(name, 15));
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string DefaultUiLanguage() {
    // The first variable that is set, non-empty and yields a language wins. Example: LANGUAGE
    // unset, LC_ALL="C", LANG="fr_FR.UTF-8" gives "fr", because "C" yields nothing.
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0')
            continue;
        std::string language = LanguageOfLocale(value);
        if (!language.empty())
            return language;
    }
    return "en";
}

void LoadSettings(const SettingsStore& store, AppSettings& settings,
                  std::string_view defaultLanguage) {
    // An empty default falls back to "en" before the stored value is read.
    settings.lang = defaultLanguage.empty() ? std::string("en") : std::string(defaultLanguage);
    ReadString(store, "lang", settings.lang);
    ReadString(store, "TarnStore", settings.storeUrl);
    // The kind is read as text so that StoreKindFromSetting decides the kind also when the key is
    // absent and the text stays empty.
    std::string kind;
    ReadString(store, "storeKind", kind);
    settings.storeKind = StoreKindFromSetting(kind);
    InternetSettings& internet = settings.internetSettings;
    ReadString(store, "userAgent", internet.userAgent);
    ReadInt(store, "useProxy", internet.useProxy);
    ReadString(store, "proxyUser", internet.proxyUser);
    ReadString(store, "proxyPasswd", internet.proxyPasswd);
    ReadInt(store, "sessionFlags", internet.sessionFlags);
    ReadBool(store, "tlsInsecure", internet.tlsInsecure);
    ReadInt(store, "maxReplyMegabytes", internet.maxReplyMegabytes);
    ReadInt(store, "timeoutSeconds", internet.timeoutSeconds);
    ReadInt(store, "stallSeconds", internet.stallSeconds);
    ReadString(store, "lastDefinition", settings.lastDefinition);
    ReadInt(store, "PreviewPages", settings.previewPages);
    // Reset before reading, unlike most fields, which keep whatever the caller's struct already
    // held.
    settings.maxLoadGraphTriples = 10000;
    ReadInt(store, "maxLoadGraphTriples", settings.maxLoadGraphTriples);
}

void LoadSettings(const SettingsStore& store, AppSettings& settings) {
    LoadSettings(store, settings, DefaultUiLanguage());
}

bool SaveSettings(SettingsStore& store, const AppSettings& settings) {
    const InternetSettings& internet = settings.internetSettings;
    // lastDefinition and PreviewPages are not written here; lastDefinition goes through
    // SaveLastDefinition.
    store.Write(kSettingsSection, "lang", settings.lang);
    // Only the stripped URL is stored, while settings.storeUrl keeps its password in memory.
    store.Write(kSettingsSection, "TarnStore", StripUrlPassword(settings.storeUrl));
    store.Write(kSettingsSection, "userAgent", internet.userAgent);
    store.WriteInt(kSettingsSection, "useProxy", internet.useProxy);
    store.Write(kSettingsSection, "proxyUser", internet.proxyUser);
    store.Write(kSettingsSection, "proxyPasswd", internet.proxyPasswd);
    store.WriteInt(kSettingsSection, "sessionFlags", internet.sessionFlags);
    // The bool is stored as 1 or 0, forms that ReadBool accepts back.
    store.WriteInt(kSettingsSection, "tlsInsecure", internet.tlsInsecure ? 1 : 0);
    store.WriteInt(kSettingsSection, "maxLoadGraphTriples", settings.maxLoadGraphTriples);
    store.WriteInt(kSettingsSection, "maxReplyMegabytes", internet.maxReplyMegabytes);
    store.Write(kSettingsSection, "storeKind", StoreKindSetting(settings.storeKind));
    store.WriteInt(kSettingsSection, "timeoutSeconds", internet.timeoutSeconds);
    store.WriteInt(kSettingsSection, "stallSeconds", internet.stallSeconds);
    return store.Sync();
}

void SaveStoreUrl(SettingsStore& store, std::string_view storeUrl, StoreKind kind) {
    // These writes are not synced here.
    store.Write(kSettingsSection, "TarnStore", StripUrlPassword(storeUrl));
    store.Write(kSettingsSection, "storeKind", StoreKindSetting(kind));
}

void SaveLastDefinition(SettingsStore& store, std::string_view path) {
    store.Write(kSettingsSection, "lastDefinition", path);
}

std::vector<std::string> ReadRecentFiles(const SettingsStore& store) {
    std::vector<std::string> files;
    for (int i = 1; i <= kRecentFileCount; ++i) {
        // Missing and empty entries are skipped, so the returned list has no holes.
        auto value = store.Read(kRecentFileSection, "File" + std::to_string(i));
        if (value && !value->empty())
            files.push_back(*value);
    }
    return files;
}

void WriteRecentFiles(SettingsStore& store, const std::vector<std::string>& files) {
    for (int i = 1; i <= kRecentFileCount; ++i) {
        std::string key = "File" + std::to_string(i);
        // Entries past the tenth are dropped, and keys beyond the list's length are removed so
        // that a shorter list leaves no stale entries.
        if (static_cast<size_t>(i) <= files.size()) {
            store.Write(kRecentFileSection, key, StripUrlPassword(files[i - 1]));
        } else {
            store.Remove(kRecentFileSection, key);
        }
    }
}

}  // namespace store
