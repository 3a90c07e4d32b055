#pragma once
// One QAction per command id of the command table. The action carries the
// table's label, tool-tip (tool-tip half), status tip (description half) and
// accelerators. Whoever runs a command sets its handler and, where the command
// has them, its enable and check rules; UpdateStates() applies the rules, the
// way the window refreshes its controls when idle. A command without a handler
// tells the user it is not available yet; a command the table says has no
// handler at all stays disabled.
#include <QObject>
#include <functional>
#include <map>

class QAction;
class QWidget;

namespace rdf {
class MessageSink;
}

namespace ui {

class CommandRegistry : public QObject {
    Q_OBJECT
public:
    // Creates every action of the table as a child of `parent` and adds it to
    // the parent widget, so its accelerators work anywhere in that window.
    CommandRegistry(QWidget* parent, rdf::MessageSink& messages);

    QAction* Action(int id) const;  // nullptr for an unknown id

    void SetHandler(int id, std::function<void()> handler);
    void SetEnableRule(int id, std::function<bool()> rule);
    void SetCheckRule(int id, std::function<bool()> rule);
    bool HasHandler(int id) const;

    // Evaluates every enable and check rule and sets the actions' states.
    void UpdateStates();

    // Runs the command as the ribbon would: only when it is enabled. Returns
    // whether it ran.
    bool Run(int id);

signals:
    // After any command ran (so the window can refresh its controls).
    void CommandRan(int id);

private:
    struct Entry {
        QAction* action = nullptr;
        std::function<void()> handler;
        std::function<bool()> enableRule;
        std::function<bool()> checkRule;
        bool noHandler = false;  // the table says nothing runs it
    };
    void Dispatch(int id);

    rdf::MessageSink& m_messages;
    std::map<int, Entry> m_entries;
};

}  // namespace ui
