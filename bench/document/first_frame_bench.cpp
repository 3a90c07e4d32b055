// From a file to the first drawn frame, as a window opens it: the generated
// library network (tools/library-network) read over the store connection,
// built into a visual graph measured with the window's fonts, laid out with
// the force layout (in this process, as the window's layout worker runs it),
// read back, prepared for drawing (type colours, spatial index, overview and
// mini-map pictures) and drawn once, fitted into a 1600 x 1000 window.
//
// Prints each step's wall-clock time, the total (target: at most 90 s for a
// million statements) and the memory: the process's peak above what it held
// before the file was read, per statement (target: at most 400 bytes for the
// graph, the drawing and the layout together), and what stays held once the
// frame is drawn.
//
//   first_frame_bench [statements]   (default 1000000)
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "../BenchMemory.h"
#include "LibraryNetwork.h"
#include "document/COrbDoc.h"
#include "document/StoreGraphLoader.h"
#include "layout/InProcessLayoutEngine.h"
#include "layout/LayoutPlacement.h"
#include "rdf/MessageSink.h"
#include "render/DrawingIndex.h"
#include "render/DrawingObjects.h"
#include "render/FrameTiles.h"
#include "render/Minimap.h"
#include "render/Overview.h"
#include "render/QtTextMeasurer.h"
#include "render/TypeColours.h"
#include "render/ZoomRules.h"
#include "store/StoreConnection.h"

namespace {

using Clock = std::chrono::steady_clock;
const QSize kWindow(1600, 1000);

class StderrSink : public rdf::MessageSink {
public:
    void ShowMessage(std::string_view text) override {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
    void ShowWarning(std::string_view text) override { ShowMessage(text); }
};

double MegaBytes(double bytes) {
    return bytes / (1024.0 * 1024.0);
}

// Runs `step`, prints its time and the memory held after it; false ends the run.
double Step(const char* name, const std::function<bool()>& step) {
    const auto start = Clock::now();
    if (!step()) {
        std::fprintf(stderr, "%s failed\n", name);
        std::exit(1);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%-34s %8.2f s   held %7.0f MB   peak %7.0f MB\n", name, seconds,
                MegaBytes(bench::StatusBytes("VmRSS")), MegaBytes(bench::StatusBytes("VmHWM")));
    std::fflush(stdout);
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const long long statements = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const std::string path = testsupport::LibraryNetworkPrefixFile(statements);

    StderrSink sink;
    store::InternetSettings settings;
    settings.maxReplyMegabytes = 0;  // the whole file
    store::StoreConnection connection(settings, sink);
    document::StoreGraphLoader loader(connection);
    const rdf::PrefixTable prefixes = rdf::StandardPrefixes();
    const render::DrawingObjects objects = render::RebuildDrawingObjects(style::DefaultDrawStyle());
    const render::QtTextMeasurer measurer(objects);
    layout::InProcessLayoutEngine engine;

    bench::ResetPeakMemory();
    const double before = bench::StatusBytes("VmRSS");
    std::printf("First frame of %lld statements (%s), window %dx%d\n", statements, path.c_str(),
                kWindow.width(), kWindow.height());
    std::printf("%-34s %8s     %s\n", "step", "time", "memory after it");

    document::COrbDoc doc(loader, prefixes);
    doc.SetTextMeasurer(&measurer);
    doc.SetLayoutEngine(&engine);
    double total = 0;
    total += Step("read, parse, build and measure",
                  [&] { return doc.OnOpenDocument("file://" + path); });
    layout::LayoutRequest request;
    total += Step("prepare the layout", [&] {
        request = doc.PrepareLayout(layout::kForceDirected);
        return true;
    });
    layout::EngineResult result;
    total += Step("force layout", [&] {
        result = engine.Run(request.graph, request.kind, request.settings);
        return result.ok;
    });
    // As the window does it: worked out on the layout's worker, taken on the GUI thread.
    layout::LayoutPlacement placement;
    total += Step("read back, on the worker", [&] {
        placement = layout::PlaceLayout(request, std::move(result));
        return true;
    });
    total += Step("read back, taken on the GUI thread",
                  [&] { return doc.FinishLayout(request, placement); });
    total += Step("old points freed", [&] {
        placement = {};
        return true;
    });
    request = {};
    result = {};
    const QSize extent(doc.m_extent.width, doc.m_extent.height);
    render::DrawOptions options;
    std::optional<render::TypeColours> colours;
    std::optional<render::DrawingIndex> index;
    std::optional<render::Overview> overview;
    QImage minimap;
    // On a worker in the window, in this order.
    total += Step("type colours", [&] {
        colours = render::TypeColours::Of(doc.m_graph);
        options.typeColours = &*colours;
        return true;
    });
    total += Step("spatial index", [&] {
        index = render::DrawingIndex::Of(doc.m_graph);
        options.index = &*index;
        return true;
    });
    total += Step("overview picture", [&] {
        overview = render::Overview::Of(doc.m_graph, objects, extent, options);
        options.overview = &*overview;
        return true;
    });
    total += Step("mini-map picture", [&] {
        minimap = render::MakeMinimapImage(doc.m_graph, objects, extent, options);
        return true;
    });
    const double zoom = std::min(100.0, render::FitZoom(kWindow, extent));
    QImage frame(kWindow, QImage::Format_ARGB32_Premultiplied);
    total += Step("first frame, fitted", [&] {
        QPainter painter(&frame);
        render::FrameTiles tiles;
        render::DrawFrame(painter, doc.m_graph, objects, options, QPoint(0, 0), kWindow,
                          zoom / 100.0, tiles);
        return true;
    });
    const double peak = bench::StatusBytes("VmHWM") - before;
    const double held = bench::StatusBytes("VmRSS") - before;
    const double triples = static_cast<double>(doc.LoadedTripleCount());
    std::printf("%-34s %8.2f s   (target: at most 90 s for 1 000 000)\n", "file to first frame",
                total);
    std::printf("%zu nodes, extent %dx%d, fitted at %.2f %%\n", doc.m_graph.size(), extent.width(),
                extent.height(), zoom);
    std::printf(
        "memory above the start: peak %.0f MB = %.0f B per statement (target: at most 400), held "
        "after the frame %.0f MB = %.0f B per statement\n",
        MegaBytes(peak), peak / triples, MegaBytes(held), held / triples);
    return 0;
}
