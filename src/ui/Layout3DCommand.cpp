// Command 296: the 3D view of the active graph window.
#include <atomic>

#include "layout/Layout3D.h"
#include "ui/CMiniMap.h"
#include "ui/GraphFrame.h"
#include "ui/MainFrame.h"
#include "ui/OrbApp.h"
#include "ui/TaskRunner.h"

namespace ui {

void CMainFrame::Show3D(CGraphFrame* frame) {
    QPointer<CGraphFrame> target(frame);
    auto show = [this, target] {
        target->Document().m_layoutKind = layout::k3D;
        target->SceneChanged();
        if (target == ActiveGraphFrame())
            m_miniMap->SetView(nullptr);
        UpdateCommandStates();
    };
    if (frame->Has3DScene()) {
        show();
        return;
    }
    const document::COrbDoc& doc = frame->Document();
    // The start cloud is drawn here: the runtime's generator is not shared
    // with the worker.
    auto graph = std::make_shared<const layout::Graph3D>(layout::MakeGraph3D(doc.m_graph));
    auto positions =
        std::make_shared<std::vector<layout::Point3>>(layout::StartCloud3D(graph->size()));
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    auto result = std::make_shared<layout::Layout3DResult>();
    LongTask task;
    task.title = QStringLiteral("Layout");
    task.workingText =
        QStringLiteral("Computing the 3D layout of %1 nodes...").arg(doc.m_graph.size());
    task.key = frame->LayoutTaskKey();
    task.owner = frame;
    task.work = [graph, positions, cancel, result](TaskProgress&) {
        layout::Layout3DOptions options;
        options.cancel = cancel.get();
        *result = layout::RunLayout3D(*graph, *positions, options);
    };
    task.cancel = [cancel] { *cancel = true; };
    task.finished = [this, target, positions, result, show](const TaskProgress&) {
        if (!result->ok) {
            if (!result->cancelled)
                m_app.Messages().ShowMessage(result->error);
            UpdateCommandStates();
            return;
        }
        // The graph may have been laid out meanwhile, but never changes its nodes.
        target->Set3DScene(render::MakeScene3D(target->Document().m_graph, std::move(*positions)));
        show();
    };
    m_tasks->Start(std::move(task));
}

}  // namespace ui
