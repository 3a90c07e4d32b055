/*
 * Wires the Exploration commands to the graph window in front: highlight modes, pattern selection
 * of resources or literals, stepping through hits, and Selection Back and Forward, each with its
 * enable and check rules. Selections go through the document; the window is then redrawn and the
 * status-bar count refreshed. The count also follows window activation, every command that runs,
 * and each followed window's selection and drawing changes. The last search (window, pattern, kind
 * and hit index) is kept. Repeating a Select or pressing F3 then walks the selected nodes in graph
 * order and centres the view on each.
 */
#include "ui/drawing/ExplorationCommands.h"

#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QStatusBar>
#include <utility>

#include "document/DrawingPrefixes.h"
#include "document/Selection.h"
#include "ui/drawing/CGraphCtrl.h"
#include "ui/drawing/DrawingController.h"
#include "ui/drawing/GraphFrame.h"
#include "ui/frame/CommandRegistry.h"
#include "ui/frame/CommandTable.h"

namespace ui {

// The match is exact and case-sensitive, so "Foo" is added even when "foo" is listed; a null combo
// is ignored.
void RememberInList(QComboBox* combo, const QString& text) {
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
    // Most Exploration commands only need a graph window in front to be enabled.
    auto hasGraph = [this] { return m_activeFrame() != nullptr; };
    if (m_controls.datatype)
        m_controls.datatype->setToolTip(
            QStringLiteral("Datatype of the literals to select (xsd:date, ...)\nEmpty: any"));

    // The three highlight commands differ only in the mode they set and test; the active
    // document's current mode decides which one is checked.
    const struct {
        int id;
        int mode;
    } modes[] = {{cmd::OutEdges, document::kOutEdges},
                 {cmd::InEdges, document::kInEdges},
                 {cmd::InOutEdges, document::kInOutEdges}};
    for (const auto& m : modes) {
        c.SetHandler(m.id, [this, mode = m.mode] { SetHighlightMode(mode); });
        c.SetEnableRule(m.id, hasGraph);
        c.SetCheckRule(m.id, [this, mode = m.mode] {
            CGraphFrame* frame = m_activeFrame();
            return frame && frame->Document().HighlightMode() == mode;
        });
    }

    c.SetHandler(cmd::SelectResources, [this] { SelectByPattern(false, false); });
    c.SetHandler(cmd::AddResources, [this] { SelectByPattern(false, true); });
    c.SetHandler(cmd::SelectLiterals, [this] { SelectByPattern(true, false); });
    c.SetHandler(cmd::AddLiterals, [this] { SelectByPattern(true, true); });
    for (int id : {cmd::SelectResources, cmd::AddResources, cmd::SelectLiterals, cmd::AddLiterals})
        c.SetEnableRule(id, hasGraph);

    // F3 and Shift+F3 step through the hits of the last search.
    if (documents) {
        // The shortcuts belong to the main window that holds the document area, with window
        // context, so they fire whichever child widget has focus; F3 steps one hit forward,
        // Shift+F3 one back.
        for (const auto& [keys, step] : {std::pair{QKeySequence(Qt::Key_F3), 1},
                                         std::pair{QKeySequence(Qt::SHIFT | Qt::Key_F3), -1}}) {
            auto* shortcut = new QShortcut(keys, documents->window());
            shortcut->setObjectName(step > 0 ? QStringLiteral("nextHit")
                                             : QStringLiteral("previousHit"));
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, [this, step] { StepToHit(step); });
        }
    }

    // Backspace and Ctrl+Z, Ctrl+Y: a step of the selection history, or of
    // the drawing's edits once the selections are walked (DrawingController).
    c.SetHandler(cmd::SelectionBack, [this] {
        // The redraw and count refresh happen only when the controller actually took a step.
        if (CGraphFrame* frame = m_activeFrame(); frame && frame->Controller().StepBack())
            SelectionChanged(frame);
    });
    c.SetEnableRule(cmd::SelectionBack, [this] {
        CGraphFrame* frame = m_activeFrame();
        return frame && frame->Controller().CanStepBack();
    });
    c.SetHandler(cmd::SelectionForward, [this] {
        if (CGraphFrame* frame = m_activeFrame(); frame && frame->Controller().StepForward())
            SelectionChanged(frame);
    });
    c.SetEnableRule(cmd::SelectionForward, [this] {
        CGraphFrame* frame = m_activeFrame();
        return frame && frame->Controller().CanStepForward();
    });

    // The count follows the window in front, that window's mouse selections
    // and every command (selections, and the view toggles that hide nodes).
    connect(&m_commands, &CommandRegistry::CommandRan, this, &ExplorationCommands::UpdateCount);
    if (documents) {
        // Activating a window starts following its selection and drawing changes. A sub-window
        // that is not a graph window, or none, gives a null frame, which Follow ignores, and the
        // count is then emptied.
        connect(documents, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
            Follow(window ? qobject_cast<CGraphFrame*>(window->widget()) : nullptr);
            UpdateCount();
        });
    }
    // Sets the count for whatever window is in front when this object is built.
    UpdateCount();
}

void ExplorationCommands::Follow(CGraphFrame* frame) {
    if (!frame)
        return;
    // Qt::UniqueConnection stops repeated activations of the same window from connecting again, so
    // each change updates the count once.
    connect(frame, &CGraphFrame::selectionChanged, this,
            &ExplorationCommands::FrameSelectionChanged, Qt::UniqueConnection);
    // An expansion, a collapse or their undo change how many nodes there are.
    connect(&frame->Controller(), &DrawingController::drawingChanged, this,
            &ExplorationCommands::FrameSelectionChanged, Qt::UniqueConnection);
}

// Besides the count, command states are recomputed, since a mouse selection or a drawing edit
// changes what Selection Back and Forward allow.
void ExplorationCommands::FrameSelectionChanged() {
    UpdateCount();
    m_commands.UpdateStates();
}

void ExplorationCommands::SelectByPattern(bool literals, bool add) {
    CGraphFrame* frame = m_activeFrame();
    QComboBox* patternBox = literals ? m_controls.literalPattern : m_controls.resourcePattern;
    if (!frame || !patternBox)
        return;
    const QString pattern = patternBox->currentText();
    // A plain Select of a non-empty pattern equal to the last one, in the same window and of the
    // same kind, does not select again but moves to the next hit, so repeating it walks the hits;
    // Add to Select always selects.
    if (!add && !pattern.isEmpty() && m_last.frame == frame && m_last.pattern == pattern &&
        m_last.literals == literals) {
        StepToHit(1);  // the same search again: the next hit
        return;
    }
    QString datatype;
    // Only non-empty patterns are remembered. The datatype box is read only for literal searches,
    // so a resource search passes an empty datatype.
    if (!pattern.isEmpty()) {
        RememberInList(patternBox, pattern);
        if (literals && m_controls.datatype) {
            datatype = m_controls.datatype->currentText();
            if (!datatype.isEmpty())
                RememberInList(m_controls.datatype, datatype);
        }
    }
    // A prefix the drawing does not know matches nothing: say so, and keep the selection.
    const std::string checked = literals ? datatype.toStdString() : pattern.toStdString();
    // Literal searches check the datatype's prefix and resource searches the pattern's; an empty
    // result means no undeclared prefix was found.
    const std::string_view unknown =
        document::UndeclaredPrefix(checked, frame->Document().m_graphPrefixes);
    // "urn:*" names a scheme the graph's IRIs may start with: no prefix is missing then.
    const auto isScheme = [&frame, &unknown] {
        // A literal is tested by its datatype IRI and any other node by its IRI; the first node
        // starting with the name plus a colon ends the scan.
        const std::string scheme = std::string(unknown) + ':';
        for (const layout::CGraphNode& node : frame->Document().m_graph) {
            if (node.IsLiteral() ? node.Term().Datatype().starts_with(scheme)
                                 : node.Term().Uri().starts_with(scheme))
                return true;
        }
        return false;
    };
    // The lambda, which scans the whole graph, runs only when a prefix was reported unknown.
    if (!unknown.empty() && !isScheme()) {
        // The message goes to the status bar of the main window holding the pattern box; if that
        // window is not a QMainWindow nothing is shown. Either way the selection stays as it was.
        if (auto* window = qobject_cast<QMainWindow*>(patternBox->window()))
            window->statusBar()->showMessage(
                QStringLiteral("Prefix '%1' is not declared (neither in the catalog nor in the "
                               "graph): use a declared prefix or the full IRI.")
                    .arg(QString::fromUtf8(unknown.data(), qsizetype(unknown.size()))));
        return;
    }
    frame->Document().SelectByPattern(
        literals ? document::PatternKind::Literals : document::PatternKind::Resources, add,
        pattern.toStdString(), datatype.toStdString());
    // The redraw and count follow the new selection first. Resetting the remembered hit to -1
    // makes the step below land on the first selected, visible node in graph order.
    SelectionChanged(frame);
    m_last = {frame, pattern, literals, -1};
    StepToHit(1);
}

void ExplorationCommands::StepToHit(int step) {
    CGraphFrame* frame = m_activeFrame();
    // A 3D window has no 2D view to scroll, so stepping does nothing there.
    if (!frame || frame->Is3D())
        return;
    // After a switch of window the last search is forgotten, so stepping starts from the beginning
    // of the new window's graph.
    if (m_last.frame != frame)
        m_last = {frame, QString(), false, -1};
    const layout::VisualGraph& graph = frame->Document().m_graph;
    const size_t selected = document::SelectedCount(graph);
    if (selected == 0 || selected == graph.size())
        return;  // no hits, or no selection
    const long count = static_cast<long>(graph.size());
    long at = m_last.hit;
    for (long tried = 0; tried < count; ++tried) {
        // The double modulo keeps the index in range for backward steps, because C++ % keeps the
        // sign: with 5 nodes, stepping back from 0 gives ((-1 % 5) + 5) % 5 = 4, and forward from
        // 4 gives 0. Selected but hidden nodes are passed over.
        at = ((at + step) % count + count) % count;
        const layout::CGraphNode& node = graph[static_cast<size_t>(at)];
        if (node.selected && !node.hidden)
            break;
    }
    m_last.hit = at;
    const layout::CGraphNode& hit = graph[static_cast<size_t>(at)];
    CGraphCtrl* view = frame->GraphCtrl();
    // Zoom is treated as a percentage: the client size times 50/Zoom is half the visible area in
    // drawing units, so an 800×600 client at zoom 200 gives 200×150.
    const QSizeF half = QSizeF(view->ClientSize()) * (50.0 / view->Zoom());
    // Subtracting that half from the node's centre puts the node's centre in the middle of the
    // window.
    view->ScrollToDrawing(
        QPointF(hit.left + hit.width / 2 - half.width(), hit.top + hit.height / 2 - half.height()));
}

void ExplorationCommands::SetHighlightMode(int mode) {
    CGraphFrame* frame = m_activeFrame();
    if (!frame)
        return;
    // The document keeps the mode; SceneChanged redraws the window so the highlighting follows.
    frame->Document().SetHighlightMode(mode);
    frame->SceneChanged();
}

void ExplorationCommands::SelectionChanged(CGraphFrame* frame) {
    frame->SceneChanged();
    UpdateCount();
}

// Without a count label nothing is shown; without a graph window the label is emptied.
void ExplorationCommands::UpdateCount() {
    if (!m_controls.count)
        return;
    CGraphFrame* frame = m_activeFrame();
    m_controls.count->setText(
        frame ? QString::fromStdString(document::SelectionCountText(frame->Document().m_graph))
              : QString());
}

}  // namespace ui
