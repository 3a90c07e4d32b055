// orb render URL OUT.(png|svg|orb|graphml|dot) [--layout
// force|hierarchical|orthogonal|energy|circular|3d]
// [--size WxH | --scale F] Loads an RDF/XML document (http, https or file:///) through the same
// pipeline as a graph window, lays it out in a layout worker process and writes the whole drawing
// with the default style: fitted into WxH, at scale F, or at real size up to 4096 pixels each way.
// Runs without a display (Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise). Exit
// code 0 on success, 1 when loading, layout or writing failed, 2 for a wrong command line.
// With --around IRI (beside --store URL or --endpoint URL, optionally --graph NAME,
// --depth N, --limit N) it draws the resource's neighbourhood instead. OUT.orb
// saves the laid-out drawing, OUT.graphml and OUT.dot hand it to other graph
// tools; a saved drawing (D.orb) as URL is drawn as it was saved, without a layout.
#include <QGuiApplication>
#include <QSaveFile>
#include <QString>
#include <QUrl>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <memory>

#include "AroundOption.h"
#include "EndpointOption.h"
#include "StderrMessageSink.h"
#include "Subcommands.h"
#include "TimeoutOption.h"
#include "catalog/AtomicFile.h"
#include "document/AroundGraphLoader.h"
#include "document/COrbDoc.h"
#include "document/DrawingFile.h"
#include "document/GraphToolsExport.h"
#include "document/StoreGraphLoader.h"
#include "layout/Layout3D.h"
#include "layout/WorkerLayoutEngine.h"
#include "render/DrawGraph.h"
#include "render/DrawingObjects.h"
#include "render/Export.h"
#include "render/OffscreenScene3D.h"
#include "render/QtTextMeasurer.h"
#include "render/RenderSize.h"
#include "render/Scene3D.h"
#include "store/FileUrl.h"
#include "store/StoreConnection.h"
#include "store/UserSettingsFile.h"

// Printed on standard error for every wrong command line, and by `orb render --help`.
const char kRenderUsage[] =
    "usage: orb render URL OUT.(png|svg|orb|graphml|dot) [--layout "
    "force|hierarchical|orthogonal|energy|circular|3d] [--size WxH | --scale F] "
    "[--timeout SECONDS]\n"
    "       orb render DRAWING.orb OUT.(png|svg|orb|graphml|dot) [--size WxH | --scale F]\n"
    "       orb render --endpoint URL (--graph NAME | --query FILE) OUT.(png|svg|...) [options] "
    "[--allow-partial]\n"
    "       orb render (--store URL | --endpoint URL) [--graph NAME] --around IRI [--depth N]\n"
    "                  [--limit N] OUT.(png|svg|...) [options]\n";

namespace {

constexpr const char* kUsage = kRenderUsage;

// Reads "WxH" with a lowercase x only. Each side must be 1 to 5 digits with a value from 1 to
// 20000: "1600x1200" gives 1600 by 1200, while "1600X1200", "0x10" and "x10" are refused. A
// failure can leave width already changed, but the caller then stops with exit code 2.
bool ParseSize(std::string_view text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos)
        return false;
    auto number = [](std::string_view digits, int& value) {
        if (digits.empty() || digits.size() > 5)
            return false;
        value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + (c - '0');
        }
        return value >= 1 && value <= 20000;
    };
    return number(text.substr(0, x), width) && number(text.substr(x + 1), height);
}

// Only the text is lowered, so a suffix must be written in lowercase. "OUT.PNG" matches ".png".
bool EndsWith(const std::string& text, std::string_view suffix) {
    if (text.size() < suffix.size())
        return false;
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) !=
            suffix[i])
            return false;
    return true;
}

enum class Output { Png, Svg, Drawing, GraphMl, Dot };

// The output kind comes from OUT's ending alone. ".gv" counts as Dot too, and any other ending
// yields nothing, which the caller turns into a usage error.
std::optional<Output> OutputOf(const std::string& out) {
    if (EndsWith(out, ".png"))
        return Output::Png;
    if (EndsWith(out, ".svg"))
        return Output::Svg;
    if (EndsWith(out, ".orb"))
        return Output::Drawing;
    if (EndsWith(out, ".graphml"))
        return Output::GraphMl;
    if (EndsWith(out, ".dot") || EndsWith(out, ".gv"))
        return Output::Dot;
    return std::nullopt;
}

// A local path from a path or file:// URL.
std::string LocalPath(const std::string& pathOrUrl) {
    if (pathOrUrl.rfind("file://", 0) == 0)
        return QUrl(QString::fromStdString(pathOrUrl)).toLocalFile().toStdString();
    return pathOrUrl;
}

// The drawing saved, or handed to other tools, through a temporary file
// renamed into place.
int WriteDrawingText(const document::COrbDoc& doc, Output output, const std::string& out) {
    std::string text;
    if (output == Output::Drawing)
        text = document::WriteDrawing(doc, document::DrawingView{});
    else if (output == Output::GraphMl)
        document::ExportGraphMl(doc.m_graph, doc.CurrentStyle(), text);
    else
        document::ExportDot(doc.m_graph, doc.CurrentStyle(), doc.m_extent, text);
    if (const std::string failure = catalog::WriteFileAtomically(out, text); !failure.empty()) {
        std::fprintf(stderr, "Could not write %s: %s\n", out.c_str(), failure.c_str());
        return 1;
    }
    return 0;
}

// The 3D view of the graph as the window shows it at its first visit.
int Render3D(document::COrbDoc& doc, const std::string& out, int width, int height) {
    // The 3D layout runs here in this process, starting from a point cloud sized to the graph,
    // rather than through the layout engine the document holds.
    const layout::Graph3D graph = layout::MakeGraph3D(doc.m_graph);
    std::vector<layout::Point3> positions = layout::StartCloud3D(graph.size());
    const layout::Layout3DResult result = layout::RunLayout3D(graph, positions);
    if (!result.ok) {
        std::fprintf(stderr, "Layout error: %s\n", result.error.c_str());
        return 1;
    }
    const render::Scene3D scene = render::MakeScene3D(doc.m_graph, std::move(positions));
    // Without --size the image is 800x600. --scale has no effect on the 3D view.
    const QSize size = width > 0 ? QSize(width, height) : QSize(800, 600);
    std::string error;
    const QImage image = render::RenderScene3DImage(scene, render::Camera3D{}, size, error);
    if (image.isNull()) {
        std::fprintf(stderr, "Could not draw the 3D view: %s\n", error.c_str());
        return 1;
    }
    // QSaveFile writes to a temporary file that commit() moves into place, so a failed write
    // leaves any existing OUT untouched.
    QSaveFile file(QString::fromStdString(out));
    QString saveError;
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        saveError = file.errorString();
        std::fprintf(stderr, "Could not write %s: %s\n", out.c_str(),
                     saveError.toStdString().c_str());
        return 1;
    }
    // The summary goes to standard error, as do every message of this command.
    std::fprintf(stderr, "%zu nodes, 3D layout, %d iterations, %d x %d pixels\n",
                 doc.m_graph.size(), result.iterations, size.width(), size.height());
    return 0;
}

}  // namespace

int RunRenderCommand(int argc, char** argv) {
    std::string url, out;
    layout::LayoutKind kind = layout::kForceDirected;
    bool layoutGiven = false;
    // Zero means --size was not given.
    int width = 0, height = 0;
    // Zero means --scale was not given.
    double scale = 0;
    // The settings file the window keeps; --timeout wins over its deadline.
    store::InternetSettings settings = store::LoadUserSettings().internetSettings;
    EndpointOption endpoint;
    AroundOption around;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        bool bad = false;
        // Endpoint options are tried first, so --endpoint and --graph always land in `endpoint`.
        // TakeAroundArgument is told not to take them, and they are copied into `around` after the
        // loop.
        if (TakeEndpointArgument(argc, argv, i, endpoint)) {
            continue;
        } else if (TakeAroundArgument(argc, argv, i, around, bad, false)) {
            // A bad --depth or --limit has already been named on standard error; the usage
            // follows.
            if (bad) {
                std::fprintf(stderr, "%s", kUsage);
                return 2;
            }
        } else if (arg == "--layout" && i + 1 < argc) {
            const std::optional<layout::LayoutKind> named = layout::LayoutKindNamed(argv[++i]);
            if (!named) {
                std::fprintf(stderr, "unknown layout: %s\n%s", argv[i], kUsage);
                return 2;
            }
            kind = *named;
            layoutGiven = true;
        } else if (arg == "--size" && i + 1 < argc) {
            if (!ParseSize(argv[++i], width, height)) {
                std::fprintf(stderr, "bad size: %s (expected WxH, for example 1600x1200)\n%s",
                             argv[i], kUsage);
                return 2;
            }
        } else if (arg == "--scale" && i + 1 < argc) {
            char* end = nullptr;
            scale = std::strtod(argv[++i], &end);
            // strtod must consume the whole argument and give a value above 0 and up to 100. "2x",
            // "0" and "nan" are refused, the last because every comparison with NaN is false.
            if (end == argv[i] || *end || !(scale > 0 && scale <= 100)) {
                std::fprintf(stderr, "bad scale: %s (expected a factor above 0, up to 100)\n%s",
                             argv[i], kUsage);
                return 2;
            }
        } else if (arg == "--timeout" && i + 1 < argc) {
            if (!ParseTimeout(argv[++i], settings.timeoutSeconds)) {
                std::fprintf(stderr, "bad timeout: %s (expected whole seconds, 1 or more)\n%s",
                             argv[i], kUsage);
                return 2;
            }
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "%s", kUsage);
            return 2;
        } else if (url.empty()) {
            url = arg;
        } else if (out.empty()) {
            out = arg;
        } else {
            std::fprintf(stderr, "%s", kUsage);
            return 2;
        }
    }
    // Either --around or --store selects around mode. --store without --around then fails
    // CheckAroundOption, because an IRI is required.
    const bool aroundGiven = !around.iri.empty() || !around.storeUrl.empty();
    if (aroundGiven) {
        around.endpoint = endpoint.endpoint;
        around.graph = endpoint.graph;
        // In around mode the one positional name is the output, so a second name or --query is
        // refused.
        if (!out.empty() || !endpoint.queryFile.empty() || !CheckAroundOption(around, true)) {
            std::fprintf(stderr, "%s", kUsage);
            return 2;
        }
        // The positional name moves to `out`. `url` is filled from AroundDrawingUrl once the
        // request is built.
        out = url;
        url.clear();
    } else if (endpoint.Given()) {
        // The one name given is the output file.
        if (!out.empty()) {
            std::fprintf(stderr, "%s", kUsage);
            return 2;
        }
        // Same as above: with "orb render --endpoint E --graph G out.png", `out` becomes out.png
        // and `url` becomes the endpoint request URL.
        out = url;
        const std::optional<std::string> asked = EndpointRequestUrl(endpoint);
        if (!asked) {
            std::fprintf(stderr, "%s", kUsage);
            return 2;
        }
        url = *asked;
    }
    // Built in every mode but used only when aroundGiven. Address() picks the endpoint whenever
    // one was copied in.
    const document::AroundRequest aroundRequest{around.Address(), around.iri, around.graph,
                                                around.depth, around.limit};
    if (aroundGiven)
        url = document::AroundDrawingUrl(aroundRequest);
    const std::optional<Output> output = OutputOf(out);
    // `url` is empty when no name was given, and `out` is empty when a plain render got only one
    // name.
    if (url.empty() || out.empty() || !output) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    const bool svg = *output == Output::Svg;
    // Checked before anything is loaded, so a wrong output kind fetches nothing.
    if (*output != Output::Png && kind == layout::k3D) {
        std::fprintf(stderr, "the 3D view is written as PNG only\n%s", kUsage);
        return 2;
    }
    // Only a plain positional URL can be a saved drawing. Its stored positions are reused, which
    // is why --layout (3d included) is refused for it.
    const bool fromDrawing = !aroundGiven && !endpoint.Given() && document::IsDrawingFileName(url);
    if (fromDrawing && layoutGiven) {
        std::fprintf(stderr, "a saved drawing is drawn as it was saved, without --layout\n%s",
                     kUsage);
        return 2;
    }

    // Set only when the variable is empty, so a platform the user chose is kept. It must be set
    // before QGuiApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt gets only the program name, so render's own options are never read as Qt options. qtArgc
    // and qtArgv live until the function returns, as long as the application object does.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication application(qtArgc, qtArgv);

    StderrMessageSink messages;
    store::StoreConnection connection(settings, messages);
    if (endpoint.Given())
        connection.SetStoreKind(store::StoreKind::SparqlEndpoint);
    std::unique_ptr<document::GraphLoader> loader;
    // Non-null only when a whole graph is loaded; LastFetch is read from it later for the
    // completeness check.
    document::StoreGraphLoader* graphLoader = nullptr;
    if (aroundGiven) {
        loader = std::make_unique<document::AroundGraphLoader>(connection, aroundRequest);
    } else {
        auto whole = std::make_unique<document::StoreGraphLoader>(connection);
        whole->SetPartProgress(PartsNotice());
        graphLoader = whole.get();
        loader = std::move(whole);
    }
    const rdf::PrefixTable globalPrefixes = rdf::StandardPrefixes();
    document::COrbDoc doc(*loader, globalPrefixes);
    // Built from the current style here and rebuilt after a saved drawing is opened, since that
    // drawing brings its own style.
    render::DrawingObjects objects = render::RebuildDrawingObjects(doc.CurrentStyle());
    const render::QtTextMeasurer measurer(objects);
    doc.SetTextMeasurer(&measurer);
    // The layout gets the same limit as the transfer when one is given.
    const int layoutSeconds =
        settings.timeoutSeconds > 0 ? std::min(600, settings.timeoutSeconds) : 600;
    layout::WorkerLayoutEngine engine(layout::SelfWorkerCommand(), layoutSeconds);
    doc.SetLayoutEngine(&engine);

    if (fromDrawing) {
        std::string error;
        std::optional<document::SavedDrawing> drawing =
            document::ReadDrawingFile(LocalPath(url), error);
        if (!drawing) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        doc.OpenDrawing(std::move(*drawing), store::UrlOfPathOrUrl(url));
        objects = render::RebuildDrawingObjects(doc.CurrentStyle());
    } else if (const std::string address =
                   endpoint.Given() || aroundGiven ? url : store::UrlOfPathOrUrl(url);
               doc.OnOpenDocument(address)) {
        doc.SetPathName(address);  // the title a saved drawing keeps
    } else {
        // A line is printed only when the document has an error text or nothing was shown yet, so
        // a failure is explained once.
        if (!doc.LastError().empty() || !messages.ShownAny())
            std::fprintf(stderr, "%s: %s\n", document::kOpenGraphErrorCaption,
                         doc.LastError().empty() ? "the document could not be loaded"
                                                 : doc.LastError().c_str());
        return 1;
    }
    // Only a whole-graph load has a fetch report. An incomplete graph ends the command here unless
    // --allow-partial was given.
    if (graphLoader != nullptr && !fromDrawing) {
        if (const int code = PartialGraphExitCode(graphLoader->LastFetch(), endpoint, messages);
            code != 0)
            return code;
    }
    // The 3D view does its own layout, so ApplyLayout is skipped for it.
    if (kind == layout::k3D)
        return Render3D(doc, out, width, height);
    // A saved drawing keeps its stored positions and is never laid out again.
    if (!fromDrawing && !doc.ApplyLayout(kind)) {
        std::fprintf(stderr, "Layout error: %s\n", doc.LastError().c_str());
        return 1;
    }
    // The drawing, GraphML and Dot outputs are written as text, without rendering.
    if (*output != Output::Png && *output != Output::Svg) {
        if (const int code = WriteDrawingText(doc, *output, out); code != 0)
            return code;
        std::fprintf(stderr, "%zu nodes, layout %d, written to %s\n", doc.m_graph.size(),
                     layout::CommandId(doc.LayoutKind()), out.c_str());
        return 0;
    }

    render::DrawOptions options;
    // Curved links and highlighting follow the document's own layout kind and mode, so a saved
    // drawing is drawn in the same way it was saved.
    options.curvedLinks = render::CurvedLinksFor(doc.LayoutKind());
    options.highlightMode = doc.HighlightMode();
    // A width, height and scale of zero mean not given. RenderFrameFor then chooses the part of
    // the extent to draw and the scale that fits the requested size or factor.
    const render::RenderFrame frame = render::RenderFrameFor(
        QSizeF(doc.m_extent.width, doc.m_extent.height), QSizeF(width, height), scale);
    const QRectF source = frame.source;
    QString error;
    const QString path = QString::fromStdString(out);
    const bool written = svg ? render::RenderToSvgFile(path, doc.m_graph, objects, options, source,
                                                       frame.scale, &error)
                             : render::RenderToImageFile(path, doc.m_graph, objects, options,
                                                         source, frame.scale, &error);
    if (!written) {
        std::fprintf(stderr, "Could not write %s: %s\n", out.c_str(), error.toStdString().c_str());
        return 1;
    }
    // The extent is reported in drawing units, not pixels, because --size or --scale set the pixel
    // size.
    std::fprintf(stderr, "%zu nodes, layout %d, %d x %d drawing units\n", doc.m_graph.size(),
                 layout::CommandId(doc.LayoutKind()), doc.m_extent.width, doc.m_extent.height);
    return 0;
}
