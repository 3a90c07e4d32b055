#include "ui/frame/RecentFileList.h"

#include <QDir>

#include "document/UrlTitle.h"
#include "store/Settings.h"

namespace ui {

namespace {

// Only these two prefixes mark a URL, and the test is case-sensitive, so every other entry is
// handled as a file path.
bool IsUrlEntry(const QString& entry) {
    return entry.startsWith(QLatin1String("http://")) ||
           entry.startsWith(QLatin1String("https://"));
}
}  // namespace

// If either side is a URL, the two must match character for character, so a URL is never
// path-cleaned. Two paths are cleaned first: "a/./b" and "a//b" both become "a/b" and so count as
// equal.
bool SameRecentEntry(const QString& a, const QString& b) {
    if (IsUrlEntry(a) || IsUrlEntry(b))
        return a == b;
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

QString RecentEntryLabel(const QString& entry) {
    if (!IsUrlEntry(entry))
        return entry;
    // The label is at most 60 characters. A 75-character name keeps its first 59 characters and
    // gets one ellipsis character, which makes 60.
    constexpr int kMaxLabel = 60;
    const std::string url = entry.toStdString();
    const std::string name = document::DisplayNameFor(url);
    if (name == url)  // neither a graph nor a request: the URL is all there is
        return entry;
    // simplified() turns line breaks and runs of whitespace into single spaces, so the label stays
    // on one menu line.
    QString label = QString::fromStdString(name).simplified();
    if (label.size() > kMaxLabel)
        label = label.left(kMaxLabel - 1) + QChar(0x2026);
    return label;
}

// Filling all kSize slots up front lets Add and Read index m_slots[0..kSize-1] without size
// checks.
MyRecentFileList::MyRecentFileList() {
    for (int i = 0; i < kSize; ++i)
        m_slots.push_back(QString());
}

void MyRecentFileList::Add(const QString& entry) {
    // Example: with slots [A,B,C,...], Add(C) finds index 2, shifts B to slot 2 and A to slot 1,
    // and puts C first. A new entry keeps index 9, so every entry moves down and slot 9's entry is
    // lost.
    int found = kSize - 1;  // none equal: the last slot is pushed out
    for (int i = 0; i < kSize - 1; ++i) {
        if (!m_slots[i].isEmpty() && SameRecentEntry(m_slots[i], entry)) {
            found = i;
            break;
        }
    }
    for (int i = found; i > 0; --i)
        m_slots[i] = m_slots[i - 1];
    m_slots[0] = entry;
}

QStringList MyRecentFileList::Entries() const {
    QStringList shown;
    for (const QString& slot : m_slots) {
        if (!slot.isEmpty())
            shown.push_back(slot);
    }
    return shown;
}

// Overwrites every slot. Extra stored files beyond kSize are ignored, and slots with no stored
// file become empty.
void MyRecentFileList::Read(const store::SettingsStore& settings) {
    const std::vector<std::string> files = store::ReadRecentFiles(settings);
    for (int i = 0; i < kSize; ++i)
        m_slots[i] =
            i < static_cast<int>(files.size()) ? QString::fromStdString(files[i]) : QString();
}

// All kSize slots are passed in order, empty ones included.
void MyRecentFileList::Write(store::SettingsStore& settings) const {
    std::vector<std::string> files;
    for (const QString& slot : m_slots)
        files.push_back(slot.toStdString());
    store::WriteRecentFiles(settings, files);
}

}  // namespace ui
