// Frames per second of the graph drawing: generated drawings of 1 000, 10 000 and
// 100 000 nodes drawn into a 1600 x 1000 off-screen image, once at the zoom that
// fits the drawing and once at zoom 100 while panning across it.
//
//   draw_bench [node counts...]     (default: 1000 10000 100000)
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

#include "layout/VisualGraph.h"
#include "render/DrawGraph.h"
#include "render/DrawingObjects.h"
#include "render/Minimap.h"
#include "render/QtTextMeasurer.h"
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
            node.term = rdf::StringObj::Literal("value " + std::to_string(i),
                                                "http://www.w3.org/2001/XMLSchema#string");
            node.label = node.term.value;
        } else {
            node.term = rdf::StringObj::Resource("http://example.org/node" + std::to_string(i));
            node.label = "ex:node" + std::to_string(i);
        }
        const layout::NodeKind kind =
            literal ? layout::NodeKind::Literal : layout::NodeKind::Resource;
        const layout::PointF at{(i % columns) * cellW + 20, (i / columns) * cellH + 20};
        const layout::RectF box =
            measurer.MeasureLabel(kind, node.label, at).value_or(layout::RectF{at.x, at.y, 60, 14});
        const float margin = measurer.HasBoxBorder(kind) ? 3.0f : 0.0f;
        node.left = box.left;
        node.top = box.top;
        node.width = box.width + margin;
        node.height = box.height + margin;
        maxRight = std::max(maxRight, node.left + node.width);
        maxBottom = std::max(maxBottom, node.top + node.height);
    }
    for (int i = 0; i < count; ++i) {
        layout::CGraphNode& node = graph[i];
        for (int j : {i + 1, i + columns}) {
            if (j >= count || (j == i + 1 && j % columns == 0))
                continue;
            layout::CGraphNode& target = graph[j];
            layout::CGraphLink& link = node.links.emplace_back();
            link.label = "ex:next";
            link.target = &target;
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

// Draws frames until a second has passed (at least 3); `frame` sets up the painter.
template <typename Setup>
double FramesPerSecond(const layout::VisualGraph& graph, const render::DrawingObjects& objects,
                       Setup setup) {
    QImage image(kWindow, QImage::Format_ARGB32_Premultiplied);
    int frames = 0;
    const auto start = Clock::now();
    double elapsed = 0;
    while (frames < 3 || elapsed < 1.0) {
        QPainter painter(&image);
        render::DrawOptions options;
        setup(painter, options, frames);
        render::DrawGraph(painter, graph, objects, options);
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
        counts = {1000, 10000, 100000};

    const render::DrawingObjects objects = render::RebuildDrawingObjects(style::DefaultDrawStyle());
    const render::QtTextMeasurer measurer(objects);
    std::printf("%8s %12s %6s %10s %14s %12s\n", "nodes", "extent", "fit%", "fit fps",
                "pan@100 fps", "minimap ms");
    for (int count : counts) {
        QSize extent;
        const layout::VisualGraph graph = MakeGraph(count, measurer, &extent);
        const int fit = render::FitZoom(kWindow, extent);
        const double fitFps = FramesPerSecond(
            graph, objects,
            [&](QPainter& p, render::DrawOptions&, int) { p.scale(fit / 100.0, fit / 100.0); });
        // Panning at zoom 100: each frame moves 37 right and 23 down, wrapping inside the drawing.
        const int spanX = std::max(1, extent.width() - kWindow.width());
        const int spanY = std::max(1, extent.height() - kWindow.height());
        const double panFps =
            FramesPerSecond(graph, objects, [&](QPainter& p, render::DrawOptions&, int frame) {
                p.translate(-((frame * 37) % spanX), -((frame * 23) % spanY));
            });
        const auto minimapStart = Clock::now();
        const QImage minimap = render::MakeMinimapImage(graph, objects, extent);
        const double minimapMs =
            std::chrono::duration<double, std::milli>(Clock::now() - minimapStart).count();
        std::printf("%8d %5dx%-6d %6d %10.1f %14.1f %12.1f\n", count, extent.width(),
                    extent.height(), fit, fitFps, panFps, minimapMs);
        std::fflush(stdout);
    }
    return 0;
}
