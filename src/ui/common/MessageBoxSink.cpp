/*
 * Shows each message in a modal box, using the Orb caption for messages and warnings and the
 * caller's caption for errors. A text over 600 characters or with more than 12 newlines is cut
 * with "..." in the box, and the whole text goes in the detail area.
 */
#include "ui/common/MessageBoxSink.h"

#include <QMessageBox>
#include <QString>

namespace ui {

namespace {
constexpr int kShortLength = 600;
constexpr int kShortLines = 12;
}  // namespace

void MessageBoxSink::ShowMessage(std::string_view text) {
    Show(text, QMessageBox::Information, QStringLiteral("Orb"));
}
void MessageBoxSink::ShowWarning(std::string_view text) {
    Show(text, QMessageBox::Warning, QStringLiteral("Orb"));
}
void MessageBoxSink::ShowError(std::string_view caption, std::string_view text) {
    Show(text, QMessageBox::Critical,
         QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

// m_owner becomes null if the owner widget is destroyed, and the box then has no parent. exec
// blocks until the box is closed.
void MessageBoxSink::Show(std::string_view text, int icon, const QString& caption) {
    const QString full = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QMessageBox box(static_cast<QMessageBox::Icon>(icon), caption, full, QMessageBox::Ok, m_owner);
    // Example: a 300-character text with 14 lines has 13 newlines, so it is cut. It is under 600
    // characters, so the head is the whole text; splitting gives 14 lines, and the first 12 are
    // kept before "\n...". A text with exactly 12 newlines is shown whole.
    if (full.size() > kShortLength || full.count(QLatin1Char('\n')) > kShortLines) {
        QString head = full.left(kShortLength);
        const QStringList lines = head.split(QLatin1Char('\n'));
        if (lines.size() > kShortLines)
            head = lines.mid(0, kShortLines).join(QLatin1Char('\n'));
        box.setText(head + QStringLiteral("\n..."));
        box.setDetailedText(full);
    }
    box.exec();
}

}  // namespace ui
