/*
 * Tests the text protocol between the layout engine and a worker process, and the engine that runs
 * a layout in that child process. The protocol tests write a request or a result, read it back and
 * compare the fields. They also check that malformed text is refused with a non-empty error
 * message. The engine tests start TEST_LAYOUT_WORKER with a mode word such as normal, abort, fail,
 * garbage or hang. They then check the result, or the error text that each kind of child failure
 * turns into, including a timeout and a cancel sent from another thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "GraphFixtures.h"
#include "layout/WorkerLayoutEngine.h"
#include "layout/WorkerProtocol.h"

namespace layout {
namespace {

using testing::BoxesGraph;

TEST(WorkerProtocol, RequestRoundTripsExactly) {
    EngineGraph graph = BoxesGraph(3, {{0, 1}, {2, 2}});
    // A fractional width and a large height check that floats survive the text form exactly, since
    // EXPECT_EQ on vectors of sizes compares them with ==.
    graph.sizes[1] = {0.1f, 1234.567f};
    EngineSettings settings;
    settings.quality = 1;
    settings.parameters.orthoSeparation = 44;
    settings.parameters.removeOverlaps = false;
    // There is one start position per node, matching the three boxes, with mixed integer and
    // fractional coordinates.
    settings.startPositions = {{1, 2}, {3.25f, 4}, {1023, 0}};
    EngineGraph readGraph;
    EngineSettings readSettings;
    // kind starts as a different value, so the later EXPECT_EQ proves that the reader overwrote
    // it.
    LayoutKind kind = kForceDirected;
    std::string error;
    ASSERT_TRUE(ReadLayoutRequest(WriteLayoutRequest(graph, kEnergy, settings), readGraph, kind,
                                  readSettings, error))
        << error;
    EXPECT_EQ(kind, kEnergy);
    EXPECT_EQ(readGraph.sizes, graph.sizes);
    ASSERT_EQ(readGraph.edges.size(), 2u);
    // The self-loop {2, 2} is the second edge. Its source coming back as 2 shows that edge order
    // and self-loops both survive.
    EXPECT_EQ(readGraph.edges[1].source, 2);
    EXPECT_EQ(readSettings.quality, 1);
    EXPECT_EQ(readSettings.parameters.orthoSeparation, 44);
    EXPECT_FALSE(readSettings.parameters.removeOverlaps);
    EXPECT_EQ(readSettings.startPositions, settings.startPositions);
}

TEST(WorkerProtocol, ResultRoundTripsAndErrorsStayOnOneLine) {
    EngineResult result;
    result.ok = true;
    result.centres = {{1.5f, -2}, {1e6f, 3}};
    // The first route is empty, so an empty list must round-trip ahead of a non-empty one without
    // shifting the routes that follow it.
    result.routes = {{}, {{1, 2}, {3, 4}}};
    const EngineResult back = ReadLayoutResult(WriteLayoutResult(result));
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.centres, result.centres);
    EXPECT_EQ(back.routes, result.routes);

    EngineResult failed;
    failed.error = "first line\nsecond line";
    const EngineResult failedBack = ReadLayoutResult(WriteLayoutResult(failed));
    EXPECT_FALSE(failedBack.ok);
    // The result text keeps an error on one line, so the embedded newline comes back as a single
    // space.
    EXPECT_EQ(failedBack.error, "first line second line");
}

TEST(WorkerProtocol, MalformedTextIsRejected) {
    const std::string good =
        WriteLayoutRequest(BoxesGraph(2, {{0, 1}}), kCircular, EngineSettings{});
    const std::string cases[] = {
        "",
        "hello",
        good.substr(0, good.size() / 2),                                  // cut short
        std::string(good).replace(good.find("0 1\n"), 4, "0 9\n"),        // edge to a missing node
        std::string(good).replace(good.find("kind 295"), 8, "kind 296"),  // not a 2D layout
        std::string(good).replace(good.find("nodes 2"), 7, "nodes -2"),
    };
    for (const std::string& text : cases) {
        EngineGraph graph;
        EngineSettings settings;
        LayoutKind kind;
        std::string error;
        // Every case must both fail and leave a message in error.
        EXPECT_FALSE(ReadLayoutRequest(text, graph, kind, settings, error)) << text;
        EXPECT_FALSE(error.empty());
    }
    // The text claims two nodes but gives only one line of centres, so the reader must refuse it
    // rather than return a partial result.
    EXPECT_FALSE(ReadLayoutResult("orb-layout-result 1\nok\nnodes 2\n1 2\n").ok);
    EXPECT_FALSE(ReadLayoutResult("garbage").ok);
}

TEST(WorkerEngine, RunsTheLayoutInAChildProcess) {
    // The second element of the command is passed to the test worker and selects how it behaves.
    // "normal" runs a real layout.
    WorkerLayoutEngine engine({TEST_LAYOUT_WORKER, "normal"});
    const EngineGraph graph = BoxesGraph(5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 4}});
    // Every kind must give one centre per node and one route per edge, self-loop {4, 4} included,
    // so five of each.
    for (const LayoutKind kind : {kForceDirected, kHierarchical, kCircular}) {
        const EngineResult r = engine.Run(graph, kind, EngineSettings{});
        ASSERT_TRUE(r.ok) << kind << ": " << r.error;
        EXPECT_EQ(r.centres.size(), 5u);
        EXPECT_EQ(r.routes.size(), 5u);
    }
}

TEST(WorkerEngine, FailuresOfTheChildBecomeClearErrors) {
    struct Case {
        std::vector<std::string> command;
        double timeout;
        std::string expected;  // start of the error text
    };
    // expected is only the start of the message. The engine's sentence comes first, then the
    // child's own text, for example "out of memory" after the exit code. Anything after the prefix
    // is not checked.
    const Case cases[] = {
        {{TEST_LAYOUT_WORKER, "abort"},
         30,
         "The layout engine stopped unexpectedly (signal 6). engine: assertion failed"},
        {{TEST_LAYOUT_WORKER, "fail"}, 30, "The layout engine failed (exit code 3). out of memory"},
        {{TEST_LAYOUT_WORKER, "garbage"},
         30,
         "The layout engine gave a reply that could not be read."},
        {{TEST_LAYOUT_WORKER, "hang"},
         0.3,
         "The layout took longer than 0.3 seconds and was stopped."},
        {{"/nonexistent/orb-worker"}, 30, "The layout worker could not be started"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh engine with its own command and a timeout in seconds. The hang
        // case uses 0.3 so that the timeout fires quickly.
        WorkerLayoutEngine engine(c.command, c.timeout);
        const EngineResult r =
            engine.Run(BoxesGraph(3, {{0, 1}}), kForceDirected, EngineSettings{});
        EXPECT_FALSE(r.ok);
        // Only the first expected.size() characters are compared, so trailing detail, such as why
        // the start failed, may vary.
        EXPECT_EQ(r.error.substr(0, c.expected.size()), c.expected) << c.command.back();
    }
}

TEST(WorkerEngine, CancelStopsARunningLayout) {
    // With a timeout of 0 and a worker that hangs, the test expects the run to end through Cancel,
    // not with a timeout message.
    WorkerLayoutEngine engine({TEST_LAYOUT_WORKER, "hang"}, 0);
    EngineResult r;
    std::atomic<bool> done{false};
    std::thread runner([&] {
        r = engine.Run(BoxesGraph(3, {}), kForceDirected, EngineSettings{});
        done = true;
    });
    // Cancel repeatedly until the run has seen it (it resets the flag when it starts).
    while (!done) {
        engine.Cancel();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The join comes before r is read, so the runner thread's write to r is complete and visible
    // here.
    runner.join();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "The layout was cancelled.");
}

}  // namespace
}  // namespace layout
