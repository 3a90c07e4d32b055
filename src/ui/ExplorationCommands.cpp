/*
 * Registers the exploration commands with a CommandRegistry: highlight modes, selection by
 * pattern, and selection back and forward. Each command acts on the frame returned by the
 * activeFrame callback and is enabled only while that callback gives a frame. A count label
 * follows three sources: every command run, window activation, and mouse selections in the frames
 * followed.
 */
#include "ui/ExplorationCommands.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "ui/CommandRegistry.h"
#include "ui/CommandTable.h"
#include "ui/GraphFrame.h"

namespace ui {

void RememberInList(QComboBox* combo, const QString& text) {
    // The match is exact and case-sensitive, so each text is added once; a null combo is ignored.
    if (combo && combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        combo->addItem(text);
}

ExplorationCommands::ExplorationCommands(CommandRegistry& commands, QMdiArea* documents,
                                         std::function<CGraphFrame*()> activeFrame,
                                         Controls controls, QObject* parent)
    : QObject(parent),
      m_commands(commands),
      m_activeFrame(std::move(activeFrame)),
      m_controls(controls) {
    CommandRegistry& c = m_commands;
    auto hasGraph = [this] { return m_activeFrame() != nullptr; };
    if (m_controls.datatype)
        m_controls.datatype->setToolTip(
            QStringLiteral("Datatype of the literals to select (xsd:date, ...)\nEmpty: any"));

    const struct {
        int id;
        int mode;
    } modes[] = {{cmd::OutEdges, document::kOutEdges},
                 {cmd::InEdges, document::kInEdges},
                 {cmd::InOutEdges, document::kInOutEdges}};
    for (const auto& m : modes) {
        // Each handler captures its own mode by value, not the loop variable.
        c.SetHandler(m.id, [this, mode = m.mode] { SetHighlightMode(mode); });
        c.SetEnableRule(m.id, hasGraph);
        c.SetCheckRule(m.id, [this, mode = m.mode] {
            CGraphFrame* frame = m_activeFrame();
            return frame && frame->Document().m_highlightMode == mode;
        });
    }

    c.SetHandler(cmd::SelectResources, [this] { SelectByPattern(false, false); });
    c.SetHandler(cmd::AddResources, [this] { SelectByPattern(false, true); });
    c.SetHandler(cmd::SelectLiterals, [this] { SelectByPattern(true, false); });
    c.SetHandler(cmd::AddLiterals, [this] { SelectByPattern(true, true); });
    for (int id : {cmd::SelectResources, cmd::AddResources, cmd::SelectLiterals, cmd::AddLiterals})
        c.SetEnableRule(id, hasGraph);

    c.SetHandler(cmd::SelectionBack, [this] {
        // The frame is repainted only when the history actually moved.
        if (CGraphFrame* frame = m_activeFrame(); frame && frame->Document().SelectionBack())
            SelectionChanged(frame);
    });
    c.SetEnableRule(cmd::SelectionBack, [this] {
        CGraphFrame* frame = m_activeFrame();
        return frame && frame->Document().m_selectionHistory.CanGoBack();
    });
    c.SetHandler(cmd::SelectionForward, [this] {
        if (CGraphFrame* frame = m_activeFrame(); frame && frame->Document().SelectionForward())
            SelectionChanged(frame);
    });
    c.SetEnableRule(cmd::SelectionForward, [this] {
        CGraphFrame* frame = m_activeFrame();
        return frame && frame->Document().m_selectionHistory.CanGoForward();
    });

    // The count follows the window in front, that window's mouse selections
    // and every command (selections, and the view toggles that hide nodes).
    connect(&m_commands, &CommandRegistry::CommandRan, this, &ExplorationCommands::UpdateCount);
    if (documents) {
        connect(documents, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
            // A non-graph window, or no active window, gives a null frame, which Follow ignores.
            Follow(window ? qobject_cast<CGraphFrame*>(window->widget()) : nullptr);
            UpdateCount();
        });
    }
    UpdateCount();
}

void ExplorationCommands::Follow(CGraphFrame* frame) {
    if (!frame)
        return;
    // UniqueConnection keeps repeated activations of one window from connecting it twice.
    connect(frame, &CGraphFrame::selectionChanged, this,
            &ExplorationCommands::FrameSelectionChanged, Qt::UniqueConnection);
}

void ExplorationCommands::FrameSelectionChanged() {
    UpdateCount();
    // Command states are refreshed too, so Back and Forward follow selections made with the mouse.
    m_commands.UpdateStates();
}

void ExplorationCommands::SelectByPattern(bool literals, bool add) {
    CGraphFrame* frame = m_activeFrame();
    QComboBox* patternBox = literals ? m_controls.literalPattern : m_controls.resourcePattern;
    if (!frame || !patternBox)
        return;
    const QString pattern = patternBox->currentText();
    QString datatype;
    // An empty pattern is not remembered, and the datatype is then neither read nor passed.
    if (!pattern.isEmpty()) {
        RememberInList(patternBox, pattern);
        if (literals && m_controls.datatype) {
            datatype = m_controls.datatype->currentText();
            if (!datatype.isEmpty())
                RememberInList(m_controls.datatype, datatype);
        }
    }
    frame->Document().SelectByPattern(
        literals ? document::PatternKind::Literals : document::PatternKind::Resources, add,
        pattern.toStdString(), datatype.toStdString());
    SelectionChanged(frame);
}

void ExplorationCommands::SetHighlightMode(int mode) {
    CGraphFrame* frame = m_activeFrame();
    if (!frame)
        return;
    // The mode lives on the document, so each window keeps its own, and the repaint shows it.
    frame->Document().m_highlightMode = mode;
    frame->SceneChanged();
}

void ExplorationCommands::SelectionChanged(CGraphFrame* frame) {
    frame->SceneChanged();
    UpdateCount();
}

void ExplorationCommands::UpdateCount() {
    if (!m_controls.count)
        return;
    CGraphFrame* frame = m_activeFrame();
    // With no graph window in front the count is blanked.
    m_controls.count->setText(
        frame ? QString::fromStdString(document::SelectionCountText(frame->Document().m_graph))
              : QString());
}

}  // namespace ui
