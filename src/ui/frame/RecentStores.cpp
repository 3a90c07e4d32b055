/*
 * Holds the stores connected to lately as a newest-first list of at most kSize URL-and-kind pairs.
 * Add strips any password before it drops duplicates. Read and Write keep the list in the "Recent
 * Stores" settings section, one "KIND URL" value per key.
 */
#include "ui/frame/RecentStores.h"

#include "store/SettingsStore.h"
#include "store/UrlParts.h"

namespace ui {

namespace {
constexpr std::string_view kSection = "Recent Stores";

// Index 0 maps to "Store1" and index 7 to "Store8".
std::string KeyOf(int index) {
    return "Store" + std::to_string(index + 1);
}
}  // namespace

void RecentStores::Add(const QString& url, store::StoreKind kind) {
    // The password is stripped before the comparison below, so the same URL with and without a
    // password counts as one store. If the URL is empty after stripping, it is ignored.
    const QString kept = QString::fromStdString(store::StripUrlPassword(url.toStdString()));
    if (kept.isEmpty())
        return;
    // The match is on the URL alone, so adding a known URL with a different kind replaces the
    // older entry and its kind.
    m_entries.removeIf([&kept](const RecentStore& entry) { return entry.url == kept; });
    m_entries.prepend({kept, kind});
    while (m_entries.size() > kSize)
        m_entries.removeLast();
}

void RecentStores::Read(const store::SettingsStore& settings) {
    m_entries.clear();
    for (int i = 0; i < kSize; ++i) {
        const std::optional<std::string> value = settings.Read(kSection, KeyOf(i));
        if (!value)
            continue;
        const size_t space = value->find(' ');
        if (space == std::string::npos || space + 1 >= value->size())
            continue;
        m_entries.push_back({QString::fromStdString(value->substr(space + 1)),
                             store::StoreKindFromSetting(value->substr(0, space))});
    }
}

// Keys past the current entry count are removed, so a shorter list leaves no stale StoreN values
// from an earlier write.
void RecentStores::Write(store::SettingsStore& settings) const {
    for (int i = 0; i < kSize; ++i) {
        if (i < m_entries.size()) {
            const RecentStore& entry = m_entries[i];
            settings.Write(kSection, KeyOf(i),
                           std::string(store::StoreKindSetting(entry.kind)) + " " +
                               store::StripUrlPassword(entry.url.toStdString()));
        } else {
            settings.Remove(kSection, KeyOf(i));
        }
    }
}

}  // namespace ui
