/*
 * Turns a plain Tab into a typed tab: event() catches the press before focus handling,
 * keyPressEvent swallows it, and the release inserts the character.
 */
#include "ui/request/EditNoTabs.h"

#include <QKeyEvent>

namespace ui {

namespace {
// Only the keypad modifier is allowed, so Tab with Ctrl, Alt or Shift keeps the base behaviour.
bool IsPlainTab(const QKeyEvent* event) {
    return event->key() == Qt::Key_Tab && !(event->modifiers() & ~Qt::KeypadModifier);
}
}  // namespace

bool CEditNoTabs::event(QEvent* event) {
    // Keep Tab from moving the focus to the next control.
    if (event->type() == QEvent::KeyPress && IsPlainTab(static_cast<QKeyEvent*>(event))) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QPlainTextEdit::event(event);
}

void CEditNoTabs::keyPressEvent(QKeyEvent* event) {
    if (IsPlainTab(event)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CEditNoTabs::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeat releases are skipped, so holding Tab down inserts only one tab.
    if (IsPlainTab(event) && !event->isAutoRepeat()) {
        QTextCursor cursor = textCursor();
        if (!cursor.hasSelection() && cursor.position() > 0 && !isReadOnly())
            cursor.insertText(QStringLiteral("\t"));
        event->accept();
        return;
    }
    QPlainTextEdit::keyReleaseEvent(event);
}

}  // namespace ui
