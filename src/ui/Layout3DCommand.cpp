// Command 296: the 3D view of the active graph window.
#include <atomic>

#include "layout/Layout3D.h"
#include "ui/BackgroundTask.h"
#include "ui/CMiniMap.h"
#include "ui/GraphFrame.h"
#include "ui/MainFrame.h"
#include "ui/OrbApp.h"
#include "ui/WaitCursor.h"

namespace ui {

// The 3D layout is computed only when the frame has no scene matching the graph. The computation
// runs in the background with a progress bar and a cancel button. On failure the error is shown,
// unless the user cancelled, and false is returned with the layout kind unchanged. On success the
// scene is stored and the window switches to 3D.
bool CMainFrame::Show3D(CGraphFrame* frame) {
    document::COrbDoc& doc = frame->Document();
    if (!frame->Has3DScene()) {
        const layout::Graph3D graph = layout::MakeGraph3D(doc.m_graph);
        // The start cloud is drawn here: the runtime's generator is not shared
        // with the worker.
        std::vector<layout::Point3> positions = layout::StartCloud3D(graph.size());
        std::atomic<bool> cancel{false};
        layout::Layout3DOptions layoutOptions;
        layoutOptions.cancel = &cancel;
        layout::Layout3DResult result;
        TaskProgress progress;
        TaskOptions options;
        options.title = QStringLiteral("Layout");
        options.workingText =
            QStringLiteral("Computing the 3D layout of %1 nodes...").arg(doc.m_graph.size());
        // Cancelling only sets the flag that the layout polls through layoutOptions.cancel.
        options.cancel = [&cancel] { cancel = true; };
        options.statusProgress = m_progressBar;
        {
            // The wait cursor lasts only for the background run.
            WaitCursor wait;
            RunInBackground(this, options, progress,
                            [&] { result = layout::RunLayout3D(graph, positions, layoutOptions); });
        }
        if (!result.ok) {
            if (!result.cancelled)
                m_app.Messages().ShowMessage(result.error);
            UpdateCommandStates();
            return false;
        }
        frame->Set3DScene(render::MakeScene3D(doc.m_graph, std::move(positions)));
    }
    doc.m_layoutKind = layout::k3D;
    frame->SceneChanged();
    // The mini-map shows only 2D views, so it is detached here.
    m_miniMap->SetView(nullptr);
    UpdateCommandStates();
    return true;
}

}  // namespace ui
