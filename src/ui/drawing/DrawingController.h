#pragma once
// What a graph window does to its drawing: layouts (on a worker, with
// Cancel), the 3D view, the view toggles, and the drawing edits (statements
// added around a node, a collapse, a node taken out), each edit a command on
// the window's undo stack. The main frame's commands and the drawing's menu
// call it; it tells the window and the frame through drawingChanged.
//
// Ctrl+Z and Ctrl+Y walk one timeline: the selection history first (every
// drawing edit empties it, so whatever it holds came after the last edit),
// then the undo stack of the edits.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/DrawingEdits.h"
#include "layout/LayoutKind.h"
#include "layout/ViewFilter.h"
#include "ui/common/TaskRunner.h"

class QUndoStack;

namespace document {
class COrbDoc;
}  // namespace document
namespace rdf {
class CDOMRDFgraph;
class MessageSink;
}  // namespace rdf

namespace ui {

class CGraphFrame;

class DrawingController : public QObject {
    Q_OBJECT
public:
    explicit DrawingController(CGraphFrame& frame);
    ~DrawingController() override;

    // Where layouts run and errors go; set when the window joins the main frame.
    void Attach(TaskRunner& tasks, rdf::MessageSink& messages);

    QUndoStack& UndoStack() { return *m_undo; }

    // Starts a 2D layout on a worker, showing that it works, with Cancel. The
    // window shows it when it ends; a window closed meanwhile cancels it. One
    // layout at a time: the layout commands are disabled meanwhile.
    void RunLayout(layout::LayoutKind kind);
    // Whether a layout of the window runs or waits.
    bool LayoutRunning() const;
    // Shows the graph in 3D, computing the 3D layout (on a worker, with
    // Cancel) at the first visit and after the graph changed.
    void Show3D();
    // Turns one view toggle over and lays out what is shown.
    void ToggleViewFilter(bool layout::ViewFilter::*flag);

    // Drawing edits: in the 2D view, while no layout runs.
    bool CanEdit() const;
    // The statements fetched around the resource node `centre` (a node of this
    // window's document): what is new is added, placed around it, every other
    // node staying where it was. Undoable as "Expand"; nothing new adds no step.
    document::GrownCount AddStatementsAround(const layout::CGraphNode& centre,
                                             const rdf::CDOMRDFgraph& statements);
    // A page of the centre's statements from the store: AddStatementsAround,
    // and the centre's "N more" node shows what still waits (made, updated or
    // taken away), all in one "Expand" step.
    document::GrownCount AddPage(const layout::CGraphNode& centre,
                                 const rdf::CDOMRDFgraph& statements,
                                 const layout::WaitingStatementsNode& waiting);
    // The opening drawing's resource `iri` has `waiting` statements beyond its
    // first page: its "N more" node is part of the drawing as opened (no undo
    // step), made now or once the running layout has ended.
    void ShowWaitingAtOpen(const layout::WaitingStatementsNode& waiting);
    // The graph of the store a neighbourhood drawing was opened in ("" for
    // every graph); unset for drawings whose URL tells it.
    void SetStoreGraph(std::string graph) { m_storeGraph = std::move(graph); }
    const std::optional<std::string>& StoreGraph() const { return m_storeGraph; }
    bool CanCollapse(const layout::CGraphNode& node) const;
    // Takes back the latest expansion around `node`.
    bool Collapse(const layout::CGraphNode& node);
    // Takes `node` out of the drawing with its links and literal boxes.
    bool RemoveFromDrawing(const layout::CGraphNode& node);

    // Ctrl+Z and Ctrl+Y: a selection step, else a drawing edit.
    bool CanStepBack() const;
    bool CanStepForward() const;
    bool StepBack();
    bool StepForward();

signals:
    // The drawing changed (a layout, an edit, its undo, the 3D view): the
    // window has shown it again; the frame's panes and commands follow.
    void drawingChanged();

private:
    // Runs `edit` on the document as one undoable step named `text`; false
    // (and no step) when it changed nothing.
    bool Edit(const QString& text, const std::function<bool()>& edit);
    void ShowRestored();
    // An "Expand" step around `centre`: `grow` edits the document at the centre's index.
    document::GrownCount Grow(
        const layout::CGraphNode& centre,
        const std::function<document::GrownCount(document::COrbDoc&, size_t)>& grow);
    void ApplyWaitingAtOpen();

    CGraphFrame& m_frame;
    QUndoStack* m_undo;
    QPointer<TaskRunner> m_tasks;  // null again once the main frame's runner has gone
    rdf::MessageSink* m_messages = nullptr;
    std::optional<std::string> m_storeGraph;
    std::vector<layout::WaitingStatementsNode> m_waitingAtOpen;  // until the layout has ended
};

}  // namespace ui
