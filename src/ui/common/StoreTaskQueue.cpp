/*
 * Wraps each piece of store work as a long task under kStoreTaskKey and owned by the session, so
 * the runner queues store tasks behind one another. It also drops the result callback if the
 * session is gone first.
 */
#include "ui/common/StoreTaskQueue.h"

#include "ui/common/TaskRunner.h"
#include "ui/frame/OrbApp.h"

namespace ui {

void StoreTaskQueue::Run(document::StoreWork work) {
    store::StoreConnection* connection = &m_session.Connection();
    LongTask task;
    task.title = work.title;
    task.workingText = work.text;
    task.key = kStoreTaskKey;
    task.owner = &m_session;
    // The connection is captured by address; it must outlive the worker that runs `run` with
    // transfer progress.
    task.work = [connection, run = std::move(work.run)](TaskProgress& progress) {
        RunWithTransferProgress(*connection, progress, run);
    };
    // The work's done callback is told only whether the task was cancelled.
    task.finished = [done = std::move(work.done)](const TaskProgress& progress) {
        done(progress.cancelled.load());
    };
    m_tasks.Start(std::move(task));
}

}  // namespace ui
