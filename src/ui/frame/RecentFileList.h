#pragma once
// The recent-documents list. Entries are kept exactly as given, so graph URLs
// sit beside catalog file paths; nothing is made absolute and no file is
// looked for. Stored in the settings under "Recent File List" as "File1".. .
#include <QString>
#include <QStringList>

namespace store {
class SettingsStore;
}

namespace ui {

class MyRecentFileList {
public:
    static constexpr int kSize = 10;

    // Puts the entry first. An equal entry among all slots but the last moves
    // up; otherwise every entry moves down one place and the last drops out.
    void Add(const QString& entry);

    // Every slot, empty ones included (kSize of them).
    const QStringList& Slots() const { return m_slots; }
    // The entries shown: the non-empty slots, whole and unshortened.
    QStringList Entries() const;

    // Through the settings (a password in a URL entry is never written).
    void Read(const store::SettingsStore& settings);
    void Write(store::SettingsStore& settings) const;

    MyRecentFileList();

private:
    QStringList m_slots;
};

// What the menu shows of an entry: a graph URL by its graph name, a request
// URL by the start of its text (one line, at most about 60 characters), a file
// by its path. The whole entry (without a password) goes in the tool-tip.
QString RecentEntryLabel(const QString& entry);

// The comparison used to find an equal entry: URLs compare exactly, file
// paths compare after cleaning "." and ".." and doubled separators.
bool SameRecentEntry(const QString& a, const QString& b);

}  // namespace ui
