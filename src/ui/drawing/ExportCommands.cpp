/*
 * Wires the export commands to the graph window in front and carries each export out. Each export
 * asks for a file, renders or serialises the document under a wait cursor, writes the file and
 * warns on any failure. Text exports (RDF syntaxes, GraphML, DOT) go through an atomic file write;
 * SVG and raster pictures are written by the render functions. Three remembered paths, one for
 * RDF, one for GraphML and DOT and one shared by the picture formats, seed the next dialog of
 * their kind.
 */
#include "ui/drawing/ExportCommands.h"

#include <QFileInfo>
#include <QWidget>

#include "catalog/AtomicFile.h"
#include "document/GraphToolsExport.h"
#include "document/RdfXmlExport.h"
#include "document/TextRdfExport.h"
#include "render/Export.h"
#include "ui/common/WaitCursor.h"
#include "ui/drawing/GraphFrame.h"
#include "ui/frame/CommandTable.h"

namespace ui {
namespace {

// One row per raster format: the command it answers, the dialog's file filter, the default suffix
// and the encoder to use.
struct PictureFormat {
    int id;
    const char* filter;
    const char* suffix;
    render::ImageFormat format;
};

constexpr PictureFormat kPictureFormats[] = {
    {cmd::ExportGif, "Graphics Interchange Format (*.gif)|*.gif||", "gif",
     render::ImageFormat::Gif},
    {cmd::ExportPng, "Portable Network Graphics (*.png)|*.png||", "png", render::ImageFormat::Png},
    {cmd::ExportJpeg, "JPEG format (*.jpg)|*.jpg||", "jpg", render::ImageFormat::Jpeg},
};
constexpr const char* kSvgFilter = "Scalable Vector Graphics (*.svg)|*.svg||";

// Dialog captions use the command's description; an unknown id gives an empty caption.
QString Caption(int id) {
    const CommandInfo* info = FindCommand(id);
    return info ? QString::fromUtf8(info->description) : QString();
}

// The message and, on a line of its own, why.
std::string WithReason(const std::string& message, const QString& reason) {
    // An empty reason leaves the message as it is, with no trailing newline.
    return reason.isEmpty() ? message : message + "\n" + reason.toStdString();
}

}  // namespace

ExportCommands::ExportCommands(CommandRegistry& commands, ActiveFrame activeFrame,
                               UserPrompts& prompts, rdf::MessageSink& messages, QWidget* parent)
    : QObject(parent),
      m_activeFrame(std::move(activeFrame)),
      m_prompts(prompts),
      m_messages(messages),
      m_parent(parent) {
    // withFrame turns a handler that needs a window into a command handler that does nothing when
    // no graph window is in front.
    const auto withFrame = [this](auto run) {
        return [this, run] {
            if (CGraphFrame* frame = m_activeFrame())
                run(*frame);
        };
    };
    const auto drawing2D = [this] {
        CGraphFrame* frame = m_activeFrame();
        return frame && !frame->Is3D();
    };
    commands.SetHandler(cmd::ExportRdf, withFrame([this](CGraphFrame& f) { ExportRdf(f); }));
    // RDF export works on the graph, not the drawing, so unlike the other exports it stays enabled
    // in the 3D view.
    commands.SetEnableRule(cmd::ExportRdf, [this] { return m_activeFrame() != nullptr; });
    commands.SetHandler(cmd::ExportSvg, withFrame([this](CGraphFrame& f) { ExportSvg(f); }));
    commands.SetEnableRule(cmd::ExportSvg, drawing2D);
    for (const int id : {cmd::ExportGraphMl, cmd::ExportDot}) {
        commands.SetHandler(id, withFrame([this, id](CGraphFrame& f) { ExportForTools(f, id); }));
        commands.SetEnableRule(id, drawing2D);
    }
    // The three picture commands share ExportPicture, which finds its row again by id.
    for (const PictureFormat& format : kPictureFormats) {
        const int id = format.id;
        commands.SetHandler(id, withFrame([this, id](CGraphFrame& f) { ExportPicture(f, id); }));
        commands.SetEnableRule(id, drawing2D);
    }
}

void ExportCommands::ExportRdf(CGraphFrame& frame) {
    ExportFileQuestion question;
    question.caption = Caption(cmd::ExportRdf);
    question.filter = QString::fromLatin1(document::kGraphFileFilter);
    question.defaultSuffix = QStringLiteral("rdf");
    question.initialPath = m_rdfPath;
    const std::optional<ExportFileAnswer> answer = m_prompts.AskExportFile(m_parent, question);
    if (!answer)
        return;
    // The path is remembered as soon as it is chosen, so the next RDF export proposes it even if
    // this write fails.
    m_rdfPath = answer->path;
    const std::string path = answer->path.toStdString();
    std::string refused, failure;
    {
        WaitCursor wait;  // not over the message boxes
        const document::COrbDoc& doc = frame.Document();
        std::string text;
        // The name's ending chooses Turtle, N-Triples, N-Quads or TriG; RDF/XML otherwise.
        document::GraphTextSyntax syntax;
        // When the path's ending names no text syntax, RDF/XML is written. Only that writer can
        // refuse, and a non-empty reason stops the export before any file is written.
        if (document::GraphTextSyntaxOfPath(path, syntax))
            document::ExportGraphText(doc.m_graph, doc.m_graphPrefixes, syntax, text);
        else
            refused = document::ExportRdfXml(doc.m_graph, doc.m_graphPrefixes, text);
        if (refused.empty())
            failure = catalog::WriteFileAtomically(path, text);
    }
    // A refusal is shown as given, without the could-not-create wording.
    if (!refused.empty()) {
        m_messages.ShowWarning(refused);
        return;
    }
    if (!failure.empty()) {
        std::string message = document::kCouldNotCreate;
        // The path takes the place of the first "%s" in the shared message template.
        message.replace(message.find("%s"), 2, path);
        m_messages.ShowWarning(WithReason(message, QString::fromStdString(failure)));
    }
}

void ExportCommands::ExportSvg(CGraphFrame& frame) {
    const std::optional<ExportFileAnswer> answer =
        AskPicturePath(PictureQuestion(cmd::ExportSvg, kSvgFilter, "svg"));
    if (!answer)
        return;
    QString error;
    bool saved;
    {
        WaitCursor wait;
        const document::COrbDoc& doc = frame.Document();
        // SVG covers the document's whole extent at scale 1, whatever part of it the window shows
        // and at whatever zoom.
        const QRectF whole(0, 0, doc.m_extent.width, doc.m_extent.height);
        saved = render::RenderToSvgFile(answer->path, doc.m_graph, frame.Objects(),
                                        frame.GraphCtrl()->SceneDrawOptions(), whole, 1.0, &error);
    }
    if (!saved)
        m_messages.ShowWarning(WithReason(kErrorInSavingFile, error));
}

void ExportCommands::ExportForTools(CGraphFrame& frame, int id) {
    const bool graphMl = id == cmd::ExportGraphMl;
    ExportFileQuestion question;
    question.caption = Caption(id);
    question.filter = graphMl ? QStringLiteral("GraphML (*.graphml)|*.graphml||")
                              : QStringLiteral("Graphviz DOT (*.dot)|*.dot|Graphviz (*.gv)|*.gv||");
    question.defaultSuffix = graphMl ? QStringLiteral("graphml") : QStringLiteral("dot");
    // The dialog proposes the last tools export's folder and base name with this format's suffix:
    // after "/tmp/g.graphml" a DOT export proposes "/tmp/g.dot". completeBaseName keeps inner
    // dots, so "a.b.graphml" gives "a.b.dot".
    if (!m_toolsPath.isEmpty()) {
        const QFileInfo last(m_toolsPath);
        question.initialPath = last.path() + QLatin1Char('/') + last.completeBaseName() +
                               QLatin1Char('.') + question.defaultSuffix;
    }
    const std::optional<ExportFileAnswer> answer = m_prompts.AskExportFile(m_parent, question);
    if (!answer)
        return;
    m_toolsPath = answer->path;
    const std::string path = answer->path.toStdString();
    std::string failure;
    {
        WaitCursor wait;
        const document::COrbDoc& doc = frame.Document();
        std::string text;
        // DOT is also given the document's extent; GraphML is written from the graph and style
        // alone.
        if (graphMl)
            document::ExportGraphMl(doc.m_graph, doc.CurrentStyle(), text);
        else
            document::ExportDot(doc.m_graph, doc.CurrentStyle(), doc.m_extent, text);
        failure = catalog::WriteFileAtomically(path, text);
    }
    if (!failure.empty()) {
        std::string message = document::kCouldNotCreate;
        message.replace(message.find("%s"), 2, path);
        m_messages.ShowWarning(WithReason(message, QString::fromStdString(failure)));
    }
}

void ExportCommands::ExportPicture(CGraphFrame& frame, int id) {
    // The last row with this id is used; an id with no row makes the command do nothing.
    const PictureFormat* format = nullptr;
    for (const PictureFormat& f : kPictureFormats)
        if (f.id == id)
            format = &f;
    if (!format)
        return;
    ExportFileQuestion question = PictureQuestion(id, format->filter, format->suffix);
    // Picture dialogs offer image options, with the JPEG quality setting only for JPEG.
    question.imageOptions = true;
    question.jpegQuality = format->format == render::ImageFormat::Jpeg;
    const std::optional<ExportFileAnswer> answer = AskPicturePath(question);
    if (!answer)
        return;
    QString error;
    bool saved;
    {
        WaitCursor wait;
        const ui::CGraphCtrl* view = frame.GraphCtrl();
        // The image is rendered from the view's client size, origin and zoom, so it shows what the
        // window shows. A requested scale of 2 doubles it; any other answer gives scale 1.
        const QImage image = render::RenderWindowImage(
            frame.Document().m_graph, frame.Objects(), view->SceneDrawOptions(), view->ClientSize(),
            view->Origin(), view->Zoom(), answer->scale == 2 ? 2 : 1);
        saved =
            render::SaveImageFile(answer->path, image, format->format, answer->jpegQuality, &error);
    }
    if (!saved)
        m_messages.ShowWarning(WithReason(kErrorInSavingFile, error));
}

ExportFileQuestion ExportCommands::PictureQuestion(int id, const char* filter,
                                                   const char* suffix) const {
    ExportFileQuestion question;
    question.caption = Caption(id);
    question.filter = QString::fromLatin1(filter);
    question.defaultSuffix = QString::fromLatin1(suffix);
    // The proposal follows the last picture export of any format, so after saving "shot.png" a GIF
    // export proposes "shot.gif".
    question.initialPath = PicturePathWithSuffix(question.defaultSuffix);
    return question;
}

std::optional<ExportFileAnswer> ExportCommands::AskPicturePath(const ExportFileQuestion& question) {
    std::optional<ExportFileAnswer> answer = m_prompts.AskExportFile(m_parent, question);
    // A cancelled dialog leaves the remembered picture path unchanged.
    if (answer)
        m_picturePath = answer->path;
    return answer;
}

QString ExportCommands::PicturePathWithSuffix(const QString& suffix) const {
    if (m_picturePath.isEmpty())
        return {};
    const QFileInfo info(m_picturePath);
    const QString name = info.completeBaseName() + QLatin1Char('.') + suffix;
    // QFileInfo gives "." as the folder of a bare name, so "pic.png" with suffix "jpg" gives
    // "pic.jpg" rather than "./pic.jpg". A path that really starts with "./" keeps that folder,
    // and "/tmp/pic.png" gives "/tmp/pic.jpg".
    return info.path() == QLatin1String(".") && !m_picturePath.startsWith(QLatin1String("./"))
               ? name
               : info.path() + QLatin1Char('/') + name;
}

}  // namespace ui
