/*
 * Lists each command that has keys, in command-table order. The keys are read from the registry's
 * live actions, not from the table's accelerator strings. KeyboardShortcuts builds the rows, and
 * MakeShortcutsDialog puts them in a read-only, row-selecting table with a Close button.
 */
#include "ui/frame/KeyboardShortcuts.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/frame/CommandRegistry.h"
#include "ui/frame/CommandTable.h"

namespace ui {

QList<ShortcutRow> KeyboardShortcuts(const CommandRegistry& commands) {
    QList<ShortcutRow> rows;
    for (const CommandInfo& info : Commands()) {
        const QAction* action = commands.Action(info.id);
        // A command with no registered action, or whose action has no keys, gets no row.
        if (action == nullptr || action->shortcuts().isEmpty())
            continue;
        QStringList keys;
        for (const QKeySequence& key : action->shortcuts())
            keys << key.toString(QKeySequence::NativeText);
        // Strips mnemonics and a trailing ellipsis: "Save &As..." becomes "Save As".
        QString label = QString::fromUtf8(info.label).remove(QLatin1Char('&'));
        if (label.endsWith(QLatin1String("...")))
            label.chop(3);
        // An empty description falls back to the tool-tip text.
        const QString description =
            QString::fromUtf8(*info.description ? info.description : info.tooltip);
        rows.push_back({label, keys.join(QStringLiteral(", ")), description});
    }
    return rows;
}

// Returns the dialog unshown. Its parent owns it unless the caller deletes it sooner. The rows are
// fixed at creation.
QDialog* MakeShortcutsDialog(const CommandRegistry& commands, QWidget* parent) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("shortcutsDialog"));
    dialog->setWindowTitle(QStringLiteral("Keyboard Shortcuts"));
    const QList<ShortcutRow> rows = KeyboardShortcuts(commands);
    auto* table = new QTableWidget(static_cast<int>(rows.size()), 3, dialog);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Command"), QStringLiteral("Keys"), QStringLiteral("What it does")});
    for (int row = 0; row < rows.size(); ++row) {
        const QString cells[] = {rows[row].command, rows[row].keys, rows[row].description};
        for (int column = 0; column < 3; ++column)
            table->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->resizeColumnsToContents();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(table);
    layout->addWidget(buttons);
    dialog->resize(640, 480);
    return dialog;
}

}  // namespace ui
