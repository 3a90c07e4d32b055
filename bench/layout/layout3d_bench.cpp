// layout3d_bench [--nodes N,N,...] [--exact-limit SECONDS]
// Times the 3D layout on RDF-like graphs (subjects with an rdf:type link to one
// of 8 classes, three literal leaves and two links to other subjects): the
// near-linear form (adjacency lists, cut-off repulsion on a grid) and, as the
// reference in the same run, the plain O(n^2) form with its n x n link matrix,
// where that is expected to finish within the limit (default 60 s). Each run
// is a child process, so its peak memory is its own. Then the memory the 3D
// view adds beyond the 2D drawing: the layout's peak and the first frame's
// (scene, OpenGL drawing and labels, into an off-screen picture of 1200 x
// 800), and per node the layout's share plus the frame's growth from the
// size before; and the time the frame's labels alone take. Prints figures;
// checks nothing.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../BenchMemory.h"
#include "layout/Layout3D.h"
#ifdef ORB_HAVE_RENDER
#include <QGuiApplication>
#include <QPainter>

#include "render/OffscreenScene3D.h"
#include "render/Scene3D.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

layout::Graph3D RdfLikeGraph(int nodes) {
    std::mt19937 random(42);
    const int classes = 8;
    const int subjects = std::max(1, (nodes - classes) / 4);
    std::vector<std::pair<int, int>> edges;
    int next = classes + subjects;  // literal leaves follow the subjects
    for (int s = 0; s < subjects; ++s) {
        const int subject = classes + s;
        edges.emplace_back(subject, s % classes);
        for (int k = 0; k < 3 && next < nodes; ++k)
            edges.emplace_back(subject, next++);
        for (int k = 0; k < 2; ++k)
            edges.emplace_back(
                subject, classes + static_cast<int>(random() % static_cast<unsigned>(subjects)));
    }
    return layout::MakeGraph3D(std::max(nodes, next), edges);
}

struct Figures {
    double seconds = 0;
    double cpuSeconds = 0;  // the child's user + system time: the machine may be shared
    int iterations = 0;
    int evaluations = 0;
    double energy = 0;
    bool ok = false;
};

// Runs one layout in a child process; returns its figures and peak memory (kB).
bool RunChild(int nodes, bool exact, Figures& figures, long& peakKb) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const layout::Graph3D graph = RdfLikeGraph(nodes);
        std::srand(1);
        std::vector<layout::Point3> positions = layout::StartCloud3D(graph.size());
        layout::Layout3DOptions options;
        options.exactEnergy = exact;
        const auto start = Clock::now();
        const layout::Layout3DResult result = layout::RunLayout3D(graph, positions, options);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        char line[256];
        const int length =
            std::snprintf(line, sizeof line, "%f %d %d %.6g %d\n", seconds, result.iterations,
                          result.evaluations, result.energy, result.ok ? 1 : 0);
        if (write(pipeEnds[1], line, static_cast<size_t>(length)) != length)
            _exit(2);
        _exit(0);
    }
    close(pipeEnds[1]);
    const std::string text = bench::ReadAll(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    peakKb = usage.ru_maxrss;
    figures.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    int ok = 0;
    std::istringstream in(text);
    in >> figures.seconds >> figures.iterations >> figures.evaluations >> figures.energy >> ok;
    figures.ok = ok == 1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && !text.empty();
}

#ifdef ORB_HAVE_RENDER
// The scene the 3D view makes of the graph (labels as long as typical ones).
render::Scene3D SceneOf(const layout::Graph3D& graph, std::vector<layout::Point3> positions) {
    render::Scene3D scene;
    scene.positions = std::move(positions);
    for (std::size_t i = 0; i < graph.size(); ++i) {
        scene.labels.push_back("ex:item" + std::to_string(i));
        scene.degree.push_back(graph.degree[i]);
        for (int t = graph.firstTarget[i]; t < graph.firstTarget[i + 1]; ++t)
            scene.links.emplace_back(static_cast<int>(i), graph.targets[t]);
    }
    return scene;
}

// In a child process: the growth of the process's peak memory over the 3D
// layout and over the first frame (scene, OpenGL drawing, labels), in bytes,
// and the time the labels alone take.
// OpenGL's and the fonts' one-time costs are paid before, on a scene of two
// nodes; each picture still makes its own OpenGL context (the window makes
// one), so the fixed part of a frame is seen in the slope between two sizes.
bool MemoryOf(int nodes, double& layoutBytes, double& frameBytes, double& labelMs) {
    std::fflush(stdout);
    int ends[2];
    if (pipe(ends) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        int argc = 1;
        char name[] = "layout3d_bench";
        char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        const QSize size(1200, 800);
        std::string error;
        const layout::Graph3D tiny = layout::MakeGraph3D(2, {{0, 1}});
        render::RenderScene3DImage(SceneOf(tiny, {{-1, 0, 0}, {1, 0, 0}}), render::Camera3D{}, size,
                                   error);
        const layout::Graph3D graph = RdfLikeGraph(nodes);
        std::srand(1);
        std::vector<layout::Point3> positions = layout::StartCloud3D(graph.size());
        double before = bench::StatusBytes("VmRSS");
        bench::ResetPeakMemory();
        layout::RunLayout3D(graph, positions);
        const double layout = bench::StatusBytes("VmHWM") - before;
        before = bench::StatusBytes("VmRSS");
        bench::ResetPeakMemory();
        render::Camera3D camera;
        const render::Scene3D scene = SceneOf(graph, std::move(positions));
        render::FitCamera(camera, scene, size);
        const QImage image = render::RenderScene3DImage(scene, camera, size, error);
        const double frame = bench::StatusBytes("VmHWM") - before;
        // The labels alone, placed nearest first where they fit.
        QImage labels(size, QImage::Format_ARGB32_Premultiplied);
        const auto start = std::chrono::steady_clock::now();
        {
            QPainter painter(&labels);
            render::DrawLabels3D(painter, scene, camera, size);
        }
        const double labelMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        const std::string line = std::to_string(layout) + " " + std::to_string(frame) + " " +
                                 std::to_string(image.isNull() ? 0 : 1) + " " +
                                 std::to_string(labelMs) + "\n";
        if (write(ends[1], line.data(), line.size()) < 0)
            _exit(1);
        _exit(0);
    }
    close(ends[1]);
    const std::string text = bench::ReadAll(ends[0]);
    waitpid(child, nullptr, 0);
    int ok = 0;
    std::istringstream in(text);
    return static_cast<bool>(in >> layoutBytes >> frameBytes >> ok >> labelMs) && ok == 1;
}
#endif

void Report(const char* form, int nodes, const Figures& f, long peakKb) {
    std::printf(
        "%-12s %8d nodes  %8.2f s wall  %8.2f s CPU  %3d iterations  %4d evaluations  "
        "%8.1f ms/eval  peak %7.1f MB  energy %.6g%s\n",
        form, nodes, f.seconds, f.cpuSeconds, f.iterations, f.evaluations,
        f.evaluations ? 1000 * f.seconds / f.evaluations : 0.0, peakKb / 1024.0, f.energy,
        f.ok ? "" : "  FAILED");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes = {1000, 10000, 100000};
    double exactLimit = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--nodes") {
            sizes.clear();
            std::istringstream list(argv[i + 1]);
            std::string item;
            while (std::getline(list, item, ','))
                sizes.push_back(std::stoi(item));
        } else if (option == "--exact-limit") {
            exactLimit = std::stod(argv[i + 1]);
        }
    }
    std::printf("3D layout: near-linear (cut-off grid) and plain O(n^2) reference\n");
    double exactSecondsPerPair = 0;  // from the last plain run, to predict the next
    for (int nodes : sizes) {
        Figures figures;
        long peak = 0;
        const double pairs = static_cast<double>(nodes) * nodes;
        if (exactLimit > 0 && exactSecondsPerPair * pairs <= exactLimit) {
            if (RunChild(nodes, true, figures, peak)) {
                Report("plain O(n^2)", nodes, figures, peak);
                exactSecondsPerPair = figures.cpuSeconds / pairs;
            }
        } else {
            std::printf("%-12s %8d nodes  skipped: about %.0f s expected (limit %.0f s)\n",
                        "plain O(n^2)", nodes, exactSecondsPerPair * pairs, exactLimit);
        }
        if (RunChild(nodes, false, figures, peak))
            Report("cut-off grid", nodes, figures, peak);
        else
            std::printf("cut-off grid %8d nodes  the run failed\n", nodes);
    }
#ifdef ORB_HAVE_RENDER
    std::printf("3D view: memory beyond the 2D drawing (growth of the peak)\n");
    int lastNodes = 0;
    double lastFrame = 0;
    for (int nodes : sizes) {
        double layoutBytes = 0, frameBytes = 0, labelMs = 0;
        if (!MemoryOf(nodes, layoutBytes, frameBytes, labelMs)) {
            std::printf("memory       %8d nodes  the run failed\n", nodes);
            continue;
        }
        std::printf(
            "memory       %8d nodes  layout %6.0f B/node  first frame %7.1f MB  labels %7.1f ms",
            nodes, layoutBytes / nodes, frameBytes / 1048576, labelMs);
        if (lastNodes > 0)
            std::printf("  per node from %d: %6.0f B", lastNodes,
                        (frameBytes - lastFrame) / (nodes - lastNodes) + layoutBytes / nodes);
        std::printf("\n");
        std::fflush(stdout);
        lastNodes = nodes;
        lastFrame = frameBytes;
    }
#endif
    return 0;
}
