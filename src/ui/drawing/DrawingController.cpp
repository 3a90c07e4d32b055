/*
 * Runs one graph frame's layouts and drawing edits. RunLayout and Show3D give a long task, under
 * the frame's layout key, shared copies of their input, and their finished callbacks apply the
 * results on the window's thread. Edit snapshots the drawing before and after an edit and pushes a
 * command, so undo and redo restore whole drawings. Edits are refused in 3D or while a layout
 * runs, and waiting pages from opening are queued until editing is possible. Stepping back and
 * forward goes through the selection history before the undo stack. Until Attach, layouts do
 * nothing.
 */
#include "ui/drawing/DrawingController.h"

#include <QPointer>
#include <QUndoCommand>
#include <QUndoStack>
#include <atomic>
#include <optional>

#include "layout/Layout3D.h"
#include "rdf/MessageSink.h"
#include "ui/common/TaskRunner.h"
#include "ui/drawing/GraphFrame.h"

namespace ui {

namespace {

// A drawing edit as the undo stack keeps it: the drawing before and after.
// The edit has been made when the command is pushed, so its first redo does
// nothing.
class DrawingEditCommand : public QUndoCommand {
public:
    DrawingEditCommand(const QString& text, document::DrawingState before,
                       document::DrawingState after, std::function<void()> restored,
                       document::COrbDoc& doc)
        : QUndoCommand(text),
          m_before(std::move(before)),
          m_after(std::move(after)),
          m_restored(std::move(restored)),
          m_doc(doc) {}

    void undo() override { Restore(m_before); }
    // QUndoStack::push calls redo() at once, and m_made skips that call since the edit is already
    // made. Later redos restore m_after.
    void redo() override {
        if (m_made) {
            m_made = false;
            return;
        }
        Restore(m_after);
    }

private:
    void Restore(const document::DrawingState& state) {
        m_doc.RestoreDrawing(state);
        // The callback redraws the frame after each undo or redo.
        m_restored();
    }

    document::DrawingState m_before;
    document::DrawingState m_after;
    std::function<void()> m_restored;
    document::COrbDoc& m_doc;
    bool m_made = true;
};

}  // namespace

// The controller belongs to the frame and the undo stack to the controller, so both go with the
// frame.
DrawingController::DrawingController(CGraphFrame& frame)
    : QObject(&frame), m_frame(frame), m_undo(new QUndoStack(this)) {}

DrawingController::~DrawingController() = default;

void DrawingController::Attach(TaskRunner& tasks, rdf::MessageSink& messages) {
    m_tasks = &tasks;
    m_messages = &messages;
    // A big drawing is prepared for its frames on a worker, as a step of the
    // window's layouts; whatever changes the graph stops that worker first.
    CGraphCtrl* view = m_frame.GraphCtrl();
    view->SetTaskRunner(&tasks, m_frame.LayoutTaskKey());
    // The document calls this before any change, so a worker preparing drawing aids stops reading
    // the graph first.
    m_frame.Document().SetBeforeChange([view] { view->StopPreparing(); });
}

bool DrawingController::LayoutRunning() const {
    return m_tasks && m_tasks->Busy(m_frame.LayoutTaskKey());
}

void DrawingController::RunLayout(layout::LayoutKind kind) {
    if (!m_tasks)
        return;
    const std::shared_ptr<document::COrbDoc> doc = m_frame.DocumentHandle();
    const QSize view = m_frame.GraphCtrl()->ClientSize();
    // An 800×600 client area gives an aspect of 1.333. An empty area leaves the document's aspect
    // as it was.
    if (view.width() > 0 && view.height() > 0)
        doc->SetViewAspect(float(view.width()) / float(view.height()));
    // The worker gets a copy of what it lays out, and the engine with whatever keeps it alive.
    auto request = std::make_shared<const layout::LayoutRequest>(doc->PrepareLayout(kind));
    auto result = std::make_shared<layout::EngineResult>();
    // A successful layout is read back on the worker as well: the window
    // then only moves the boxes and swaps the links' points in.
    auto placement = std::make_shared<std::optional<layout::LayoutPlacement>>();
    // doc and engine are captured only to keep run's target alive while the task exists.
    const std::shared_ptr<layout::LayoutEngine> engine = m_frame.EngineHandle();
    layout::LayoutEngine* run = &doc->Engine();
    LongTask task;
    task.title = QStringLiteral("Layout");
    task.workingText =
        QStringLiteral("Computing the layout of %1 nodes...").arg(doc->m_graph.size());
    task.key = m_frame.LayoutTaskKey();
    task.owner = &m_frame;
    task.work = [request, result, placement, doc, engine, run](TaskProgress& progress) {
        // A cancel that came before the engine started would be forgotten by
        // it (each run starts uncancelled): such a layout does not start.
        if (progress.cancelled) {
            result->error = "The layout was cancelled.";
            return;
        }
        *result = run->Run(request->graph, request->kind, request->settings);
        // A placement is made only when the result has one centre per node and one route per edge.
        // Otherwise the window applies the raw result.
        if (result->ok && result->centres.size() == request->graph.sizes.size() &&
            result->routes.size() == request->graph.edges.size())
            *placement = layout::PlaceLayout(*request, std::move(*result));
    };
    task.cancel = [doc, engine, run] { run->Cancel(); };
    task.finished = [this, request, result, placement](const TaskProgress& progress) {
        document::COrbDoc& document = m_frame.Document();
        const bool ok = *placement ? document.FinishLayout(*request, **placement)
                                   : document.FinishLayout(*request, *result);
        // Cancelled layouts and failures without error text show no message.
        if (!ok && !progress.cancelled && !document.LastError().empty())
            m_messages->ShowMessage(document.LastError());
        m_frame.LayoutApplied();
        emit drawingChanged();
        // Waiting pages queued while the layout ran are applied once editing is possible again.
        if (!m_waitingAtOpen.empty() && CanEdit())
            ApplyWaitingAtOpen();
    };
    m_tasks->Start(std::move(task));
}

void DrawingController::Show3D() {
    if (!m_tasks)
        return;
    auto show = [this] {
        m_frame.Document().SetLayoutKind(layout::k3D);
        m_frame.SceneChanged();
        emit drawingChanged();
    };
    // An existing 3D scene is shown again without a new layout.
    if (m_frame.Has3DScene()) {
        show();
        return;
    }
    const document::COrbDoc& doc = m_frame.Document();
    // The start cloud is drawn here: the runtime's generator is not shared
    // with the worker.
    auto graph = std::make_shared<const layout::Graph3D>(layout::MakeGraph3D(doc.m_graph));
    auto positions =
        std::make_shared<std::vector<layout::Point3>>(layout::StartCloud3D(graph->size()));
    // The work and cancel callbacks share this flag, which RunLayout3D polls.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    auto result = std::make_shared<layout::Layout3DResult>();
    LongTask task;
    task.title = QStringLiteral("Layout");
    task.workingText =
        QStringLiteral("Computing the 3D layout of %1 nodes...").arg(doc.m_graph.size());
    task.key = m_frame.LayoutTaskKey();
    task.owner = &m_frame;
    task.work = [graph, positions, cancel, result](TaskProgress&) {
        layout::Layout3DOptions options;
        options.cancel = cancel.get();
        *result = layout::RunLayout3D(*graph, *positions, options);
    };
    task.cancel = [cancel] { *cancel = true; };
    task.finished = [this, positions, result, show](const TaskProgress&) {
        // A failed or cancelled 3D layout keeps the 2D drawing but still signals, so the interface
        // refreshes.
        if (!result->ok) {
            if (!result->cancelled)
                m_messages->ShowMessage(result->error);
            emit drawingChanged();
            return;
        }
        // The graph may have been laid out meanwhile, but never changes its
        // nodes: edits wait while a layout runs.
        m_frame.Set3DScene(render::MakeScene3D(m_frame.Document().m_graph, std::move(*positions)));
        show();
    };
    m_tasks->Start(std::move(task));
}

void DrawingController::ToggleViewFilter(bool layout::ViewFilter::*flag) {
    document::COrbDoc& doc = m_frame.Document();
    layout::ViewFilter filter = doc.ViewFilter();
    // The member pointer selects one bool of the filter, e.g. true becomes false. The whole
    // drawing is then laid out again in the current kind.
    filter.*flag = !(filter.*flag);
    doc.SetViewFilter(filter);
    RunLayout(doc.LayoutKind());
}

bool DrawingController::CanEdit() const {
    return !m_frame.Is3D() && !LayoutRunning();
}

bool DrawingController::Edit(const QString& text, const std::function<bool()>& edit) {
    if (!CanEdit())
        return false;
    document::COrbDoc& doc = m_frame.Document();
    // An edit returning false pushes no command and triggers no redraw.
    document::DrawingState before = doc.SaveDrawing();
    if (!edit())
        return false;
    m_undo->push(new DrawingEditCommand(
        text, std::move(before), doc.SaveDrawing(), [this] { ShowRestored(); }, doc));
    ShowRestored();
    return true;
}

void DrawingController::ShowRestored() {
    m_frame.SceneChanged();
    emit drawingChanged();
}

document::GrownCount DrawingController::AddStatementsAround(const layout::CGraphNode& centre,
                                                            const rdf::CDOMRDFgraph& statements) {
    return Grow(centre, [&](document::COrbDoc& doc, size_t index) {
        return doc.ExpandAround(index, statements);
    });
}

document::GrownCount DrawingController::AddPage(const layout::CGraphNode& centre,
                                                const rdf::CDOMRDFgraph& statements,
                                                const layout::WaitingStatementsNode& waiting) {
    return Grow(centre, [&](document::COrbDoc& doc, size_t index) {
        return doc.AddPage(index, statements, waiting);
    });
}

document::GrownCount DrawingController::Grow(
    const layout::CGraphNode& centre,
    const std::function<document::GrownCount(document::COrbDoc&, size_t)>& grow) {
    document::GrownCount grown;
    document::COrbDoc& doc = m_frame.Document();
    // The centre is found by its address in the document's graph. A node not in it grows nothing.
    const std::optional<size_t> index = document::IndexOf(doc.m_graph, &centre);
    if (!index)
        return grown;
    Edit(QStringLiteral("Expand"), [&] {
        grown = grow(doc, *index);
        // Only added links or changed waiting statements make an undo step. If Edit refuses, grown
        // stays zero.
        return grown.links > 0 || grown.waitingChanged;
    });
    return grown;
}

void DrawingController::ShowWaitingAtOpen(const layout::WaitingStatementsNode& waiting) {
    // Queued always; applied now only when editable, otherwise when the next layout finishes.
    m_waitingAtOpen.push_back(waiting);
    if (CanEdit())
        ApplyWaitingAtOpen();
}

void DrawingController::ApplyWaitingAtOpen() {
    document::COrbDoc& doc = m_frame.Document();
    bool changed = false;
    for (const layout::WaitingStatementsNode& waiting : m_waitingAtOpen) {
        // These are applied directly, not through Edit, so they leave no undo step. Resources no
        // longer in the graph are skipped.
        if (const std::optional<size_t> at = document::FindResource(doc.m_graph, waiting.of))
            changed = doc.AddPage(*at, rdf::CDOMRDFgraph(), waiting).waitingChanged || changed;
    }
    // The queue is emptied whether or not anything applied.
    m_waitingAtOpen.clear();
    if (changed)
        ShowRestored();
}

bool DrawingController::CanCollapse(const layout::CGraphNode& node) const {
    const document::COrbDoc& doc = m_frame.Document();
    const std::optional<size_t> index = document::IndexOf(doc.m_graph, &node);
    return index && doc.CanCollapse(*index) && CanEdit();
}

bool DrawingController::Collapse(const layout::CGraphNode& node) {
    document::COrbDoc& doc = m_frame.Document();
    const std::optional<size_t> index = document::IndexOf(doc.m_graph, &node);
    return index && Edit(QStringLiteral("Collapse"), [&] { return doc.Collapse(*index); });
}

bool DrawingController::RemoveFromDrawing(const layout::CGraphNode& node) {
    document::COrbDoc& doc = m_frame.Document();
    const std::optional<size_t> index = document::IndexOf(doc.m_graph, &node);
    return index && Edit(QStringLiteral("Remove from drawing"),
                         [&] { return doc.RemoveFromDrawing(*index); });
}

bool DrawingController::CanStepBack() const {
    // The selection history counts even in 3D or during a layout. The undo stack counts only when
    // editing is allowed.
    return m_frame.Document().m_selectionHistory.CanGoBack() || (m_undo->canUndo() && CanEdit());
}

bool DrawingController::CanStepForward() const {
    return m_frame.Document().m_selectionHistory.CanGoForward() || (m_undo->canRedo() && CanEdit());
}

bool DrawingController::StepBack() {
    document::COrbDoc& doc = m_frame.Document();
    // Selection steps come first, so undo is reached only once the selection history is exhausted.
    if (doc.m_selectionHistory.CanGoBack())
        return doc.SelectionBack();
    if (!m_undo->canUndo() || !CanEdit())
        return false;
    m_undo->undo();
    return true;
}

bool DrawingController::StepForward() {
    document::COrbDoc& doc = m_frame.Document();
    if (doc.m_selectionHistory.CanGoForward())
        return doc.SelectionForward();
    if (!m_undo->canRedo() || !CanEdit())
        return false;
    m_undo->redo();
    return true;
}

}  // namespace ui
