#pragma once
// Runs each layout in a child process (the layout worker, see WorkerProtocol.h),
// so that a crash, an abort() or a hang of the engine never takes Orb down and
// the user can cancel: Cancel() or the time limit kill the child, and Run
// returns a failed result that says why. One Run at a time per object.
#include <atomic>
#include <string>
#include <vector>

#include "layout/LayoutEngine.h"

namespace layout {

class WorkerLayoutEngine : public LayoutEngine {
public:
    // `command`: the program and its arguments, e.g. {"/proc/self/exe", "layout-worker"}
    // (the program is resolved once, at construction). `timeoutSeconds` <= 0: no limit.
    explicit WorkerLayoutEngine(std::vector<std::string> command, double timeoutSeconds = 120);

    EngineResult Run(const EngineGraph& graph, LayoutKind kind,
                     const EngineSettings& settings) override;
    void Cancel() override { m_cancel = true; }

private:
    std::vector<std::string> m_command;
    double m_timeoutSeconds;
    std::atomic<bool> m_cancel{false};
};

// The command that starts this very program as a layout worker.
std::vector<std::string> SelfWorkerCommand();

}  // namespace layout
