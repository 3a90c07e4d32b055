// Frames per second of the graph drawing: generated drawings of 1 000 to
// 1 000 000 nodes drawn into a 1600 x 1000 off-screen image at the zoom that
// fits the drawing, and while panning across it at zoom 100 and at zoom 10.
// Each is drawn as the window draws a big drawing (with the drawing's spatial
// index and overview picture, whose making is timed once, and frames of dots
// from tiles kept while panning) and, side by side, the plain way that visits
// every node on each frame. Also: the mini-map
// image and a hit test through the index against a walk over the nodes.
//
//   draw_bench [node counts...]     (default: 1000 10000 100000 1000000)
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "layout/LinkTextTable.h"
#include "layout/VisualGraph.h"
#include "layout/VisualGraphBuilder.h"
#include "render/DrawGraph.h"
#include "render/DrawingIndex.h"
#include "render/DrawingObjects.h"
#include "render/FrameTiles.h"
#include "render/Minimap.h"
#include "render/Overview.h"
#include "render/QtTextMeasurer.h"
#include "render/TypeColours.h"
#include "render/ZoomRules.h"

namespace {

using Clock = std::chrono::steady_clock;
const QSize kWindow(1600, 1000);

// Boxes on a grid, every fourth one a literal; each node links to its right
// neighbour and to the node below, links clipped to the box sides.
layout::VisualGraph MakeGraph(int count, const render::QtTextMeasurer& measurer, QSize* extent) {
    layout::VisualGraph graph;
    const int columns = std::max(1, static_cast<int>(std::sqrt(count * 1.6)));
    const float cellW = 150, cellH = 60;
    float maxRight = 0, maxBottom = 0;
    for (int i = 0; i < count; ++i) {
        layout::CGraphNode& node = graph.emplace_back();
        const bool literal = i % 4 == 3;
        if (literal) {
            node.SetTerm(layout::NodeTerm::Literal("value " + std::to_string(i),
                                                   "http://www.w3.org/2001/XMLSchema#string"));
            node.SetLabel(node.Term().Value());
        } else {
            node.SetTerm(rdf::StringObj::Resource("http://example.org/node" + std::to_string(i)));
            node.SetLabel("ex:node" + std::to_string(i));
        }
        const layout::NodeKind kind =
            literal ? layout::NodeKind::Literal : layout::NodeKind::Resource;
        const layout::PointF at{(i % columns) * cellW + 20, (i / columns) * cellH + 20};
        const layout::RectF box = measurer.MeasureLabel(kind, node.Label(), at)
                                      .value_or(layout::RectF{at.x, at.y, 60, 14});
        const float margin = measurer.HasBoxBorder(kind) ? 3.0f : 0.0f;
        node.left = box.left;
        node.top = box.top;
        node.width = box.width + margin;
        node.height = box.height + margin;
        maxRight = std::max(maxRight, node.left + node.width);
        maxBottom = std::max(maxBottom, node.top + node.height);
    }
    const auto next = layout::MakeLinkText("ex:next");
    for (int i = 0; i < count; ++i) {
        layout::CGraphNode& node = graph[i];
        for (int j : {i + 1, i + columns}) {
            if (j >= count || (j == i + 1 && j % columns == 0))
                continue;
            layout::CGraphNode& target = graph[j];
            layout::CGraphLink& link = node.links.emplace_back(&target, next);
            if (j == i + 1) {
                link.points = {{node.left + node.width, node.top + node.height / 2},
                               {target.left, target.top + target.height / 2}};
            } else {
                link.points = {{node.left + node.width / 2, node.top + node.height},
                               {target.left + target.width / 2, target.top}};
            }
        }
    }
    *extent = QSize(static_cast<int>(maxRight) + 50, static_cast<int>(maxBottom) + 50);
    return graph;
}

double Milliseconds(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// What a frame may use besides the graph.
struct Aids {
    const render::DrawingIndex* index = nullptr;
    const render::Overview* overview = nullptr;
    // Made once per drawing, as the window does.
    const render::TypeColours* typeColours = nullptr;
    // Frames of dots come from tiles kept between frames, as in the window.
    bool tiles = false;
};

// Where a frame looks: the top-left device pixel of the window on the
// drawing scaled by `scale`.
struct View {
    QPoint origin;
    double scale = 1;
};

// Draws frames as the window does until a second has passed (at least 3);
// `viewOf` says where frame n looks.
template <typename ViewOf>
double FramesPerSecond(const layout::VisualGraph& graph, const render::DrawingObjects& objects,
                       Aids aids, ViewOf viewOf) {
    QImage image(kWindow, QImage::Format_ARGB32_Premultiplied);
    render::FrameTiles tiles;
    int frames = 0;
    const auto start = Clock::now();
    double elapsed = 0;
    while (frames < 3 || elapsed < 1.0) {
        QPainter painter(&image);
        render::DrawOptions options;
        options.index = aids.index;
        options.overview = aids.overview;
        options.typeColours = aids.typeColours;
        const View view = viewOf(frames);
        if (!aids.tiles)
            tiles.Clear();
        render::DrawFrame(painter, graph, objects, options, view.origin, kWindow, view.scale,
                          tiles);
        painter.end();
        ++frames;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return frames / elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {1000, 10000, 100000, 1000000};

    const render::DrawingObjects objects = render::RebuildDrawingObjects(style::DefaultDrawStyle());
    const render::QtTextMeasurer measurer(objects);
    std::printf("%8s %12s %6s | %10s %10s %10s %10s | %10s %10s %10s | %8s %8s %9s %9s\n", "nodes",
                "extent", "fit%", "fit fps", "pan@100", "pan@10", "untiled@10", "plain fit",
                "plain@100", "plain@10", "aids ms", "aids MB", "minimap", "hit us");
    for (int count : counts) {
        QSize extent;
        const layout::VisualGraph graph = MakeGraph(count, measurer, &extent);
        const double fit = render::FitZoom(kWindow, extent);
        auto start = Clock::now();
        const render::DrawingIndex index = render::DrawingIndex::Of(graph);
        const render::Overview overview =
            render::Overview::Of(graph, objects, extent, render::DrawOptions{});
        const double aidsMs = Milliseconds(start);
        const double aidsMb = (index.Bytes() + overview.Image().sizeInBytes()) / (1024.0 * 1024.0);
        // Each frame moves 37 right and 23 down (in window pixels), wrapping inside the drawing.
        auto pan = [&](int zoom) {
            return [&, zoom](int frame) {
                const double s = zoom / 100.0;
                const int spanX =
                    std::max(1, static_cast<int>(extent.width() * s) - kWindow.width());
                const int spanY =
                    std::max(1, static_cast<int>(extent.height() * s) - kWindow.height());
                return View{QPoint((frame * 37) % spanX, (frame * 23) % spanY), s};
            };
        };
        auto fitted = [&](int) { return View{QPoint(0, 0), fit / 100.0}; };
        const render::TypeColours colours = render::TypeColours::Of(graph);
        const Aids aids{&index, &overview, &colours, true}, plain{nullptr, nullptr, &colours};
        Aids untiled = aids;
        untiled.tiles = false;
        const double fitFps = FramesPerSecond(graph, objects, aids, fitted);
        const double panFps = FramesPerSecond(graph, objects, aids, pan(100));
        const double pan10Fps = FramesPerSecond(graph, objects, aids, pan(10));
        const double pan10UntiledFps = FramesPerSecond(graph, objects, untiled, pan(10));
        const double plainFitFps = FramesPerSecond(graph, objects, plain, fitted);
        const double plainPanFps = FramesPerSecond(graph, objects, plain, pan(100));
        const double plainPan10Fps = FramesPerSecond(graph, objects, plain, pan(10));
        start = Clock::now();
        render::DrawOptions minimapOptions;
        minimapOptions.overview = &overview;
        const QImage minimap = render::MakeMinimapImage(graph, objects, extent, minimapOptions);
        const double minimapMs = Milliseconds(start);
        // Hit tests on a diagonal across the drawing: through the index, then node by node.
        constexpr int kHits = 200;
        int found = 0;
        start = Clock::now();
        for (int i = 0; i < kHits; ++i)
            found += index.NodeAt(QPointF(extent.width() * (i + 0.5) / kHits,
                                          extent.height() * (i + 0.5) / kHits)) != nullptr;
        const double hitUs = Milliseconds(start) * 1000 / kHits;
        start = Clock::now();
        for (int i = 0; i < kHits; ++i)
            found -= layout::NodeAt(graph, extent.width() * (i + 0.5f) / kHits,
                                    extent.height() * (i + 0.5f) / kHits) != nullptr;
        const double walkUs = Milliseconds(start) * 1000 / kHits;
        std::printf(
            "%8d %5dx%-6d %6.2f | %10.1f %10.1f %10.1f %10.1f | %10.1f %10.1f %10.1f | %8.0f %8.1f "
            "%7.1fms %4.1f/%-6.0f%s\n",
            count, extent.width(), extent.height(), fit, fitFps, panFps, pan10Fps, pan10UntiledFps,
            plainFitFps, plainPanFps, plainPan10Fps, aidsMs, aidsMb, minimapMs, hitUs, walkUs,
            found == 0 ? "" : " (hit tests differ!)");
        std::fflush(stdout);
    }
    std::printf(
        "untiled@10: every frame of dots drawn whole through the index (what a pan costs after a "
        "change of the picture)\n"
        "hit us: microseconds per hit test through the index / walking the nodes\n");
    return 0;
}
