#pragma once
// The stores and endpoints connected to lately, newest first, for the start
// page. Kept in the settings under "Recent Stores" as "Store1".."Store8",
// each "KIND URL" (the kind as storeKind writes it; never a password).
#include <QList>
#include <QString>

#include "store/StoreKind.h"

namespace store {
class SettingsStore;
}

namespace ui {

struct RecentStore {
    QString url;
    store::StoreKind kind = store::StoreKind::TarnStore;
};

class RecentStores {
public:
    static constexpr int kSize = 8;

    // Puts the store first; the same URL further down goes.
    void Add(const QString& url, store::StoreKind kind);
    const QList<RecentStore>& Entries() const { return m_entries; }

    void Read(const store::SettingsStore& settings);
    void Write(store::SettingsStore& settings) const;

private:
    QList<RecentStore> m_entries;
};

}  // namespace ui
