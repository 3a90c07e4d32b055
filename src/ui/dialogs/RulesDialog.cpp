/*
 * Shows one rule set's text read-only in a resizable dialog, in a fixed-width font without
 * wrapping, at 480 x 450 pixels at first.
 */
#include "ui/dialogs/RulesDialog.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace ui {

CShowRulesDialog::CShowRulesDialog(const QString& ruleSetName, const QString& rulesText,
                                   QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("rulesDialog"));
    // The dialog deletes itself when closed, so a caller may show it without keeping or deleting
    // it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Rules: ") + ruleSetName);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("rulesText"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // A CR of a CR LF line end would show as a stray character.
    QString text = rulesText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->setPlainText(text);
    // Puts the cursor, and so the view, on the first line.
    m_text->moveCursor(QTextCursor::Start);
    layout->addWidget(m_text);
    resize(480, 450);
}

}  // namespace ui
