#pragma once
// Help > Keyboard Shortcuts: every command that has keys, as the command
// table gives them, so the list cannot drift from the keys that work.
#include <QList>
#include <QString>

class QDialog;
class QWidget;

namespace ui {

class CommandRegistry;

struct ShortcutRow {
    QString command;      // the command's label, without its mnemonic
    QString keys;         // every key of the command, as this platform writes them
    QString description;  // what the command does
};

// In the order of the command table.
QList<ShortcutRow> KeyboardShortcuts(const CommandRegistry& commands);

// The list in a dialog (not yet shown).
QDialog* MakeShortcutsDialog(const CommandRegistry& commands, QWidget* parent);

}  // namespace ui
