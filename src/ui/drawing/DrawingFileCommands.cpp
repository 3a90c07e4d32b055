/*
 * Wires Save Drawing, Save Drawing As and Reload from Source to whichever graph window is active,
 * and each handler does nothing when there is none. Saving uses the window's own drawing file or
 * asks for a path. It writes the drawing with the view's zoom and scroll position in one atomic
 * write and reports any failure through the message sink. On success it records the file's URL on
 * the document and passes it to the Saved callback. Reload hands the document's source URL to
 * OpenSource.
 */
#include "ui/drawing/DrawingFileCommands.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QWidget>

#include "catalog/AtomicFile.h"
#include "document/DrawingFile.h"
#include "store/FileUrl.h"
#include "ui/common/WaitCursor.h"
#include "ui/drawing/DrawingController.h"
#include "ui/drawing/GraphFrame.h"
#include "ui/frame/CommandTable.h"

namespace ui {

namespace {

// The window's own drawing file, when it was opened from one or saved to one.
QString OwnDrawingPath(const document::COrbDoc& doc) {
    // Only a local file URL (the rfind at 0 is a prefix test) that also names a drawing file gives
    // a path; any other source, such as a store or web URL, gives an empty path, so Save asks for
    // a name.
    const std::string& url = doc.PathName();
    if (url.rfind("file://", 0) != 0 || !document::IsDrawingFileName(url))
        return {};
    return QUrl(QString::fromStdString(url)).toLocalFile();
}

// A file name from the window's title, without characters file systems refuse.
QString ProposedName(const CGraphFrame& frame) {
    // Each run of refused characters becomes one underscore, so the title "a/b:c" gives
    // "a_b_c.orb" and "a//b" gives "a_b.orb"; a title that is empty gives "drawing.orb".
    QString name = frame.TabTitle();
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]+")),
                 QStringLiteral("_"));
    if (name.isEmpty())
        name = QStringLiteral("drawing");
    return name + QStringLiteral(".orb");
}

}  // namespace

DrawingFileCommands::DrawingFileCommands(CommandRegistry& commands, ActiveFrame activeFrame,
                                         UserPrompts& prompts, rdf::MessageSink& messages,
                                         OpenSource openSource, Saved saved, QWidget* parent)
    : QObject(parent),
      m_activeFrame(std::move(activeFrame)),
      m_prompts(prompts),
      m_messages(messages),
      m_openSource(std::move(openSource)),
      m_saved(std::move(saved)),
      m_parent(parent) {
    // Both save commands share this rule: a window in front, showing the 2D drawing, with no
    // layout running or waiting.
    const auto canSave = [this] {
        CGraphFrame* frame = m_activeFrame();
        return frame && !frame->Is3D() && !frame->Controller().LayoutRunning();
    };
    commands.SetHandler(cmd::SaveDrawing, [this] {
        if (CGraphFrame* frame = m_activeFrame())
            SaveDrawing(*frame, false);
    });
    commands.SetEnableRule(cmd::SaveDrawing, canSave);
    commands.SetHandler(cmd::SaveDrawingAs, [this] {
        if (CGraphFrame* frame = m_activeFrame())
            SaveDrawing(*frame, true);
    });
    commands.SetEnableRule(cmd::SaveDrawingAs, canSave);
    commands.SetHandler(cmd::ReloadFromSource, [this] {
        if (CGraphFrame* frame = m_activeFrame())
            m_openSource(QString::fromStdString(frame->Document().SourceUrl()));
    });
    // Reload is offered only when the document has a source URL that is not itself a drawing file.
    commands.SetEnableRule(cmd::ReloadFromSource, [this] {
        CGraphFrame* frame = m_activeFrame();
        return frame && !frame->Document().SourceUrl().empty() &&
               !document::IsDrawingFileName(frame->Document().SourceUrl());
    });
}

bool DrawingFileCommands::SaveDrawing(CGraphFrame& frame, bool askName) {
    // Save As always asks; plain Save asks only while the window has no drawing file of its own.
    QString path = askName ? QString() : OwnDrawingPath(frame.Document());
    if (path.isEmpty()) {
        ExportFileQuestion question;
        const CommandInfo* info = FindCommand(cmd::SaveDrawingAs);
        // Both commands take the dialog caption from Save Drawing As's tooltip; a missing command
        // entry leaves the caption empty.
        question.caption = info ? QString::fromUtf8(info->tooltip) : QString();
        question.filter = QString::fromLatin1(document::kDrawingFileFilter);
        question.defaultSuffix = QStringLiteral("orb");
        const QString own = OwnDrawingPath(frame.Document());
        // The dialog starts from the current drawing file when there is one, otherwise from the
        // name made from the title.
        question.initialPath = own.isEmpty() ? ProposedName(frame) : own;
        const std::optional<ExportFileAnswer> answer = m_prompts.AskExportFile(m_parent, question);
        if (!answer)
            return false;
        path = answer->path;
    }
    std::string failure;
    {
        WaitCursor wait;  // not over the message box
        const CGraphCtrl* view = frame.GraphCtrl();
        // The zoom and scroll position are written with the drawing, so reopening it can show the
        // same view.
        const document::DrawingView shown{view->Zoom(), view->ScrollPosition().x(),
                                          view->ScrollPosition().y()};
        failure = catalog::WriteFileAtomically(path.toStdString(),
                                               document::WriteDrawing(frame.Document(), shown));
    }
    // An empty failure string means the write succeeded; on failure the document is not told of
    // the path and Saved is not called.
    if (!failure.empty()) {
        m_messages.ShowError(kDrawingErrorCaption, "The drawing could not be saved to " +
                                                       path.toStdString() + ":\n" + failure);
        return false;
    }
    // The chosen path may be relative, so it is made absolute before it becomes a URL; the
    // document is told first, then the Saved callback.
    const QString url = QString::fromStdString(
        store::UrlOfPathOrUrl(QFileInfo(path).absoluteFilePath().toStdString()));
    frame.Document().SavedTo(url.toStdString());
    if (m_saved)
        m_saved(frame, url);
    return true;
}

}  // namespace ui
