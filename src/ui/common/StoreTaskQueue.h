#pragma once
// The store session's requests as the window's long tasks: on a worker, one
// store task at a time, with the transfer's progress and Cancel.
#include "document/StoreSession.h"

namespace ui {

class TaskRunner;

class StoreTaskQueue : public document::StoreWorkQueue {
public:
    StoreTaskQueue(TaskRunner& tasks, document::StoreSession& session)
        : m_tasks(tasks), m_session(session) {}
    void Run(document::StoreWork work) override;

private:
    TaskRunner& m_tasks;
    document::StoreSession& m_session;
};

}  // namespace ui
