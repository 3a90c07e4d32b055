#pragma once
// The Exploration category: highlight modes (371-373), Select and Add to
// Select by resource or literal pattern (374-377), Selection Back and Forward
// (379, 378), with their check marks and enable rules; the three pattern
// boxes and their drop-down lists; and the status-bar count "N of M nodes
// selected", kept current after every selection change, by command or mouse.
#include <QObject>
#include <QPointer>
#include <functional>

class QComboBox;
class QLabel;
class QMdiArea;

namespace ui {

class CGraphFrame;
class CommandRegistry;

class ExplorationCommands : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QComboBox* resourcePattern = nullptr;  // m_resourcePatternCombo
        QComboBox* literalPattern = nullptr;   // m_literalPatternCombo
        QComboBox* datatype = nullptr;         // m_datatypeCombo
        QLabel* count = nullptr;               // the status-bar count
    };
    // Wires the commands; `activeFrame` gives the graph window in front, or null.
    ExplorationCommands(CommandRegistry& commands, QMdiArea* documents,
                        std::function<CGraphFrame*()> activeFrame, Controls controls,
                        QObject* parent);

    // Shows the active window's count (empty without a graph window).
    void UpdateCount();

private slots:
    void FrameSelectionChanged();

private:
    void SelectByPattern(bool literals, bool add);
    void SetHighlightMode(int mode);
    void SelectionChanged(CGraphFrame* frame);
    void Follow(CGraphFrame* frame);

    CommandRegistry& m_commands;
    std::function<CGraphFrame*()> m_activeFrame;
    Controls m_controls;
};

// Adds `text` to the combo's drop-down list unless the list holds it already
// (case counts).
void RememberInList(QComboBox* combo, const QString& text);

}  // namespace ui
