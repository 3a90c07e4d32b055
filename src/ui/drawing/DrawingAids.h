#pragma once
// What the frames of a big drawing need besides the graph: the colours of its
// types, a spatial index, a picture of the whole (the overview) and the
// mini-map's image. At a few hundred thousand nodes they take seconds, so the
// window makes them on a worker (DrawingAidsJob) and shows a notice until
// they are there, instead of freezing at the first paint.
//
// The worker reads the document's graph in place: the graph must not change
// while it does. The task runs under the window's layout key (layouts and
// drawing edits wait meanwhile), and the document calls Stop() before any
// other change, which ends the work and waits until the worker has let go.
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "layout/VisualGraph.h"
#include "render/DrawGraph.h"
#include "render/DrawingIndex.h"
#include "render/DrawingObjects.h"
#include "render/Overview.h"
#include "render/TypeColours.h"

namespace ui {

class TaskRunner;

struct DrawingAids {
    render::TypeColours typeColours;
    std::optional<render::DrawingIndex> index;  // big drawings only
    std::optional<render::Overview> overview;   // big drawings only
    QImage minimap;
};

// What the aids are made of; the graph is read, not copied.
struct DrawingAidsInput {
    const layout::VisualGraph* graph = nullptr;
    render::DrawingObjects objects;  // the worker's own fonts (see ObjectsForWorker)
    QSize extent;
    render::DrawOptions options;  // the scene's drawing options
    bool indexed = false;         // big enough for an index and an overview
    // Set: only the pictures (overview, mini-map) are made again, with these
    // (after a selection or highlight, which change neither).
    const render::DrawingIndex* index = nullptr;
    const render::TypeColours* typeColours = nullptr;
};

// Makes them (with `index` set in the input: the overview and the mini-map
// only); nothing when `stop` was set meanwhile.
std::optional<DrawingAids> MakeDrawingAids(const DrawingAidsInput& input,
                                           const std::atomic<bool>* stop = nullptr);

// The drawing objects with fonts of their own: a font is not shared between
// the window's thread and a worker.
render::DrawingObjects ObjectsForWorker(const render::DrawingObjects& objects);

class DrawingAidsJob {
public:
    // `done` runs on the window's thread with the aids, or with nothing and
    // whether the user cancelled; never after Stop() or once `owner` has gone.
    using Done = std::function<void(std::optional<DrawingAids> aids, bool userCancelled)>;
    static std::shared_ptr<DrawingAidsJob> Start(TaskRunner& tasks, const QString& key,
                                                 QObject* owner, DrawingAidsInput input, Done done);
    // Ends the work and waits until the worker no longer reads the graph;
    // `done` is not called. Quick: the worker looks at the request often.
    void Stop();
    // Whether `done` has run or the job was stopped.
    bool Ended() const { return m_ended; }

private:
    std::mutex m_reading;  // held by the worker while it reads the graph
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_userCancelled{false};
    bool m_ended = false;  // the window's thread only
    DrawingAidsInput m_input;
    std::optional<DrawingAids> m_aids;
};

}  // namespace ui
