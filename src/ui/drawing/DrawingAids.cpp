/*
 * Builds the aids a big drawing needs and hands them back to the window's thread. ObjectsForWorker
 * gives the worker font copies of its own. MakeDrawingAids makes the type colours, then, for
 * indexed drawings, the index and overview, then the mini-map, and checks the stop flag after each
 * step. DrawingAidsJob::Start runs that as a long task whose worker holds m_reading while it reads
 * the graph. Stop raises the flag and takes the same mutex, so it returns only once the worker has
 * let go.
 */
#include "ui/drawing/DrawingAids.h"

#include "render/Minimap.h"
#include "ui/common/TaskRunner.h"

namespace ui {

namespace {

std::shared_ptr<const QFont> OwnFont(const std::shared_ptr<const QFont>& font) {
    // A null font stays null.
    if (!font)
        return font;
    QFont own;
    // The font is rebuilt from its string form rather than copied, because QFont copies share
    // their data implicitly.
    own.fromString(font->toString());
    return std::make_shared<const QFont>(own);
}

bool Stopped(const std::atomic<bool>* stop) {
    // A null flag means the work is never stopped.
    return stop && stop->load();
}

}  // namespace

render::DrawingObjects ObjectsForWorker(const render::DrawingObjects& objects) {
    render::DrawingObjects own = objects;
    own.resources.labelFont = OwnFont(objects.resources.labelFont);
    own.literals.labelFont = OwnFont(objects.literals.labelFont);
    own.links.labelFont = OwnFont(objects.links.labelFont);
    return own;
}

std::optional<DrawingAids> MakeDrawingAids(const DrawingAidsInput& input,
                                           const std::atomic<bool>* stop) {
    DrawingAids aids;
    // Only the pictures are redrawn when both the index and the type colours are given. Either one
    // alone rebuilds everything.
    const bool picturesOnly = input.index && input.typeColours;
    if (!picturesOnly)
        aids.typeColours = render::TypeColours::Of(*input.graph, stop);
    if (Stopped(stop))
        return std::nullopt;
    render::DrawOptions options = input.options;
    // In pictures-only mode the returned aids keep default type colours and no index, and the
    // caller keeps using its own.
    options.typeColours = picturesOnly ? input.typeColours : &aids.typeColours;
    options.stop = stop;
    if (input.indexed) {
        if (!picturesOnly)
            aids.index = render::DrawingIndex::Of(*input.graph, stop);
        if (Stopped(stop))
            return std::nullopt;
        // The overview is drawn with the index, and the mini-map below with the overview when
        // there is one.
        options.index = picturesOnly ? input.index : &*aids.index;
        aids.overview = render::Overview::Of(*input.graph, input.objects, input.extent, options);
        if (Stopped(stop))
            return std::nullopt;
        options.overview = &*aids.overview;
    }
    aids.minimap = render::MakeMinimapImage(*input.graph, input.objects, input.extent, options);
    if (Stopped(stop))
        return std::nullopt;
    return aids;
}

std::shared_ptr<DrawingAidsJob> DrawingAidsJob::Start(TaskRunner& tasks, const QString& key,
                                                      QObject* owner, DrawingAidsInput input,
                                                      Done done) {
    auto job = std::make_shared<DrawingAidsJob>();
    job->m_input = std::move(input);
    LongTask task;
    task.title = QStringLiteral("Drawing");
    task.workingText = (job->m_input.index ? QStringLiteral("Redrawing the overview of %1 nodes...")
                                           : QStringLiteral("Preparing the drawing of %1 nodes..."))
                           .arg(static_cast<qulonglong>(job->m_input.graph->size()));
    task.key = key;
    task.owner = owner;
    // Each callback holds the job, so it outlives the caller's handle until the task is dropped.
    task.work = [job](TaskProgress&) {
        const std::lock_guard<std::mutex> reading(job->m_reading);
        // Stop sets m_stop before taking the lock. A worker that gets the lock first is already
        // inside MakeDrawingAids, which polls the flag.
        if (job->m_stop)
            return;  // stopped while it waited its turn: the graph may be gone
        job->m_aids = MakeDrawingAids(job->m_input, &job->m_stop);
    };
    task.cancel = [job] {
        job->m_userCancelled = true;
        job->m_stop = true;
    };
    task.finished = [job, done = std::move(done)](const TaskProgress& progress) {
        // After Stop, or a second finish, done is not called.
        if (job->m_ended)
            return;
        job->m_ended = true;
        const bool cancelled = progress.cancelled || job->m_userCancelled;
        // Aids made before a cancel are dropped.
        done(cancelled ? std::nullopt : std::move(job->m_aids), cancelled);
    };
    tasks.Start(std::move(task));
    return job;
}

void DrawingAidsJob::Stop() {
    m_ended = true;
    m_stop = true;
    // Locking and unlocking at once only waits for the worker to leave its reading section.
    const std::lock_guard<std::mutex> waitForWorker(m_reading);
}

}  // namespace ui
