/*
 * Wraps each command of the table in a QAction owned by the parent widget and routes every trigger
 * through Dispatch. Dispatch runs the handler given later through SetHandler, or else reports that
 * the command is unavailable. Enable and check rules are callbacks that UpdateStates evaluates on
 * demand. Run and Dispatch both call UpdateStates, so action states are current around each
 * command.
 */
#include "ui/frame/CommandRegistry.h"

#include <QAction>
#include <QKeySequence>
#include <QString>
#include <QWidget>

#include "rdf/MessageSink.h"
#include "ui/frame/CommandTable.h"

namespace ui {

namespace {

// Strips the '&' mnemonic markers so the label reads plainly in a message, e.g. "E&xit" becomes
// "Exit".
QString PlainLabel(const char* label) {
    QString text = QString::fromUtf8(label);
    text.remove(QLatin1Char('&'));
    return text;
}

}  // namespace

CommandRegistry::CommandRegistry(QWidget* parent, rdf::MessageSink& messages)
    : QObject(parent), m_messages(messages) {
    for (const CommandInfo& info : Commands()) {
        auto* action = new QAction(QString::fromUtf8(info.label), parent);
        action->setObjectName(QStringLiteral("command%1").arg(info.id));
        action->setData(info.id);
        action->setToolTip(QString::fromUtf8(info.tooltip));
        action->setStatusTip(QString::fromUtf8(info.description));
        action->setWhatsThis(QString::fromUtf8(info.description));
        action->setCheckable(info.checkable);
        // An empty accelerator string gives no shortcut. A string like "Num++; +" gives two key
        // sequences, and both act anywhere in the parent's window.
        if (*info.accelerators) {
            action->setShortcuts(QKeySequence::listFromString(QString::fromUtf8(info.accelerators),
                                                              QKeySequence::PortableText));
            action->setShortcutContext(Qt::WindowShortcut);
        }
        parent->addAction(action);
        Entry entry;
        entry.action = action;
        entry.noHandler = info.owner == CommandOwner::None;
        if (entry.noHandler)
            action->setEnabled(false);
        const int id = info.id;
        // Each lambda captures its own id by value. triggered fires for user clicks and for Run's
        // trigger() alike, so both paths go through Dispatch.
        connect(action, &QAction::triggered, this, [this, id] { Dispatch(id); });
        m_entries[id] = std::move(entry);
    }
}

QAction* CommandRegistry::Action(int id) const {
    auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : it->second.action;
}

// Ids without an entry are ignored, as in the two rule setters below.
void CommandRegistry::SetHandler(int id, std::function<void()> handler) {
    auto it = m_entries.find(id);
    if (it != m_entries.end())
        it->second.handler = std::move(handler);
}

void CommandRegistry::SetEnableRule(int id, std::function<bool()> rule) {
    auto it = m_entries.find(id);
    if (it != m_entries.end())
        it->second.enableRule = std::move(rule);
}

void CommandRegistry::SetCheckRule(int id, std::function<bool()> rule) {
    auto it = m_entries.find(id);
    if (it != m_entries.end())
        it->second.checkRule = std::move(rule);
}

bool CommandRegistry::HasHandler(int id) const {
    auto it = m_entries.find(id);
    return it != m_entries.end() && it->second.handler != nullptr;
}

void CommandRegistry::UpdateStates() {
    for (auto& [id, entry] : m_entries) {
        bool enabled = !entry.noHandler;
        if (enabled && entry.enableRule)
            enabled = entry.enableRule();
        if (entry.action->isEnabled() != enabled)
            entry.action->setEnabled(enabled);
        if (entry.checkRule) {
            const bool checked = entry.checkRule();
            if (entry.action->isChecked() != checked)
                entry.action->setChecked(checked);
        }
    }
}

bool CommandRegistry::Run(int id) {
    QAction* action = Action(id);
    if (!action)
        return false;
    // The rules are refreshed first, so a command whose enable rule has turned false since the
    // last refresh is refused rather than run.
    UpdateStates();
    if (!action->isEnabled())
        return false;
    action->trigger();
    return true;
}

void CommandRegistry::Dispatch(int id) {
    // Every caller is a connection made in the constructor with an id already in the map, so
    // operator[] finds an existing entry.
    Entry& entry = m_entries[id];
    if (entry.noHandler)
        return;
    if (entry.checkRule) {
        // The check mark follows the rule, not the click.
        entry.action->setChecked(entry.checkRule());
    }
    if (entry.handler) {
        entry.handler();
    } else {
        // The entry was built from the same table, so FindCommand finds the id. A label that is
        // empty after stripping falls back to the tool-tip.
        const QString label = PlainLabel(FindCommand(id)->label);
        const QString name = label.isEmpty() ? entry.action->toolTip() : label;
        m_messages.ShowMessage(
            QStringLiteral("\"%1\" is not available yet.").arg(name).toStdString());
    }
    // States are refreshed after the handler because it may change what other commands allow;
    // CommandRan then tells listeners.
    UpdateStates();
    emit CommandRan(id);
}

}  // namespace ui
