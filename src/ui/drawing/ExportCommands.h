#pragma once
// The export commands of a graph window: the graph as RDF/XML (334), the
// whole layout as SVG (335), GraphML (382) or DOT (383) for other graph
// tools, and exactly what the window shows, at its zoom
// and scroll position, as GIF, PNG or JPEG (336 to 338). The drawing exports
// are off while the window shows the 3D layout.
//
// The save dialogs propose the path chosen last: one for RDF/XML, one shared
// by the picture formats (with the suffix of the format asked for). Files are
// written whole or not at all; every failure is reported.
#include <QObject>
#include <QString>
#include <functional>

#include "rdf/MessageSink.h"
#include "ui/common/UserPrompts.h"
#include "ui/frame/CommandRegistry.h"

class QWidget;

namespace ui {

class CGraphFrame;

// The message of a failed picture export.
inline constexpr const char* kErrorInSavingFile = "Error in saving file";

class ExportCommands : public QObject {
public:
    using ActiveFrame = std::function<CGraphFrame*()>;

    // Wires the five commands into `commands`; dialogs open over `parent`,
    // which owns this object.
    ExportCommands(CommandRegistry& commands, ActiveFrame activeFrame, UserPrompts& prompts,
                   rdf::MessageSink& messages, QWidget* parent);

    void ExportRdf(CGraphFrame& frame);
    void ExportSvg(CGraphFrame& frame);
    // GraphML or DOT, as `id` says.
    void ExportForTools(CGraphFrame& frame, int id);
    void ExportPicture(CGraphFrame& frame, int id);

    // The paths the next dialogs propose (empty before the first export).
    const QString& RdfPath() const { return m_rdfPath; }
    const QString& PicturePath() const { return m_picturePath; }

private:
    // The remembered picture path with `suffix` in place of its own.
    QString PicturePathWithSuffix(const QString& suffix) const;
    // The question of a picture export: its caption, file type and the last
    // picture's name with this suffix.
    ExportFileQuestion PictureQuestion(int id, const char* filter, const char* suffix) const;
    // Asks it; the answer's path becomes the next picture export's start.
    std::optional<ExportFileAnswer> AskPicturePath(const ExportFileQuestion& question);

    ActiveFrame m_activeFrame;
    UserPrompts& m_prompts;
    rdf::MessageSink& m_messages;
    QWidget* m_parent;
    QString m_rdfPath;
    QString m_picturePath;
    QString m_toolsPath;
};

}  // namespace ui
