#pragma once
// The Exploration category: highlight modes (371-373), Select and Add to
// Select by resource or literal pattern (374-377), Selection Back and Forward
// (379, 378), with their check marks and enable rules; the three pattern
// boxes and their drop-down lists; and the status-bar count ("M nodes", or
// "N of M selected"), kept current after every selection change, by command
// or mouse.
#include <QObject>
#include <QPointer>
#include <QString>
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
    // Centres the active 2D view on the next (or previous) node of the
    // selection, in the graph's order, going round at the end. F3 and
    // Shift+F3; a Select of the same pattern again (Enter in its box) steps too.
    void StepToHit(int step);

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
    // The last pattern selected, where, and the hit shown last (a node index).
    struct LastSearch {
        QPointer<CGraphFrame> frame;
        QString pattern;
        bool literals = false;
        long hit = -1;
    } m_last;
};

// Adds `text` to the combo's drop-down list unless the list holds it already
// (case counts).
void RememberInList(QComboBox* combo, const QString& text);

}  // namespace ui
