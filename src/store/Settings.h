#pragma once
// The application's persistent settings: what is read at start and written at
// exit, with their keys, sections and defaults. Values live in section
// "Settings" of a SettingsStore; the recent-file list in "Recent File List".
//
// A password inside a store URL stays in memory for the run only: every URL
// written to the settings goes through StripUrlPassword.
#include <string>
#include <string_view>
#include <vector>

#include "store/SettingsStore.h"
#include "store/StoreKind.h"

namespace store {

inline constexpr std::string_view kSettingsSection = "Settings";
inline constexpr std::string_view kRecentFileSection = "Recent File List";
inline constexpr int kRecentFileCount = 10;

inline constexpr int kInternetFlagDontCache = 0x04000000;

// How the internet session is opened.
struct InternetSettings {
    std::string userAgent = "Mozilla/4.0";
    int useProxy = 0;         // 0: the system's configured access; otherwise the named proxy
    std::string proxyUser;    // the proxy server name when useProxy is not 0
    std::string proxyPasswd;  // the proxy bypass list when useProxy is not 0
    int sessionFlags = kInternetFlagDontCache;
    bool tlsInsecure = false;      // accept https certificates that do not verify
    int maxReplyMegabytes = 1024;  // a longer reply stops its load; 0 or less: no limit
    // A transfer still running after this is stopped; 0 or less: none. A whole
    // graph of a million triples arrives in about a minute.
    int timeoutSeconds = 600;
    // A transfer that receives less than kStallBytesPerSecond a second for this
    // long is stopped (a store that drips its reply or stays silent); 0 or less:
    // only the platform's rule (one byte a second for two minutes).
    int stallSeconds = 60;

    bool operator==(const InternetSettings&) const = default;
};

inline constexpr int kStallBytesPerSecond = 100;

// The application-wide values that LoadSettings fills.
struct AppSettings {
    std::string storeUrl;  // base URL of the RDF store (TarnStore); may hold a password in memory
    StoreKind storeKind = StoreKind::TarnStore;  // how the store is spoken to (storeKind)
    std::string lang;                            // language code
    InternetSettings internetSettings;
    std::string lastDefinition;  // the catalog file to open at start
    int previewPages = 0;
    int maxLoadGraphTriples = 10000;  // largest graph the catalog panel loads whole
};

// The ISO 639 name of the user's interface language (from LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG), at most 15 characters; "en" when none can be had.
std::string DefaultUiLanguage();

// Start-up: reads lang, TarnStore, storeKind, the internet settings in record order,
// tlsInsecure, maxReplyMegabytes, timeoutSeconds, stallSeconds, lastDefinition, PreviewPages and
// maxLoadGraphTriples (10000 when absent); a missing or unreadable value leaves the field at its
// default.
void LoadSettings(const SettingsStore& store, AppSettings& settings,
                  std::string_view defaultLanguage);
void LoadSettings(const SettingsStore& store, AppSettings& settings);

// Exit: writes lang, TarnStore (without its password), the five internet
// settings in record order, then tlsInsecure, maxLoadGraphTriples,
// maxReplyMegabytes, storeKind, timeoutSeconds and stallSeconds, and syncs. False when the settings
// could not be made durable.
bool SaveSettings(SettingsStore& store, const AppSettings& settings);

// The Connect command keeps the typed store URL (without its password) and
// the store's kind.
void SaveStoreUrl(SettingsStore& store, std::string_view storeUrl,
                  StoreKind kind = StoreKind::TarnStore);
// Whenever a catalog file is read or written.
void SaveLastDefinition(SettingsStore& store, std::string_view path);

// The recent-file list: entries "File1" to "File10", first is most recent.
std::vector<std::string> ReadRecentFiles(const SettingsStore& store);
// Writes the first ten entries (URLs without their password) and removes the rest.
void WriteRecentFiles(SettingsStore& store, const std::vector<std::string>& files);

}  // namespace store
