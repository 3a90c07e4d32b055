/*
 * Keeps the application's settings as text values in a QSettings INI file in the user's scope,
 * each addressed by a "section/key" path built from the two names. Read, Write and Remove work on
 * the QSettings object; Sync writes it to disk and reports whether that worked.
 */
#include "ui/frame/QtSettingsStore.h"

namespace ui {

namespace {
// Joins the two UTF-8 names with a slash: section "view" and key "zoom" give "view/zoom", which
// QSettings treats as a key inside a group.
QString KeyOf(std::string_view section, std::string_view key) {
    return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) +
           QLatin1Char('/') + QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}
}  // namespace

QtSettingsStore::QtSettingsStore()
    : m_settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("TarnDB"),
                 QStringLiteral("Orb")) {}

std::optional<std::string> QtSettingsStore::Read(std::string_view section,
                                                 std::string_view key) const {
    const QVariant value = m_settings.value(KeyOf(section, key));
    // A missing key gives nullopt, which is kept apart from a stored empty string.
    if (!value.isValid())
        return std::nullopt;
    return value.toString().toStdString();
}

void QtSettingsStore::Write(std::string_view section, std::string_view key,
                            std::string_view value) {
    m_settings.setValue(KeyOf(section, key),
                        QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

void QtSettingsStore::Remove(std::string_view section, std::string_view key) {
    m_settings.remove(KeyOf(section, key));
}

bool QtSettingsStore::Sync() {
    // The status is read after sync, so a false result means the file could not be written or read
    // back.
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}

}  // namespace ui
