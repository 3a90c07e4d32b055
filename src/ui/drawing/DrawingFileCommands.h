#pragma once
// Save Drawing, Save Drawing As and Reload from Source of a graph window. A
// drawing is saved as an .orb file (see document/DrawingFile.h) through a
// temporary file renamed into place, so a failed save leaves the old file as
// it was; afterwards the window is that file's (its title, the recent list).
// Reload from Source opens the drawing's store graph, request or file again
// in a new window, laid out afresh.
#include <QObject>
#include <QString>
#include <functional>

#include "rdf/MessageSink.h"
#include "ui/common/UserPrompts.h"
#include "ui/frame/CommandRegistry.h"

class QWidget;

namespace ui {

class CGraphFrame;

class DrawingFileCommands : public QObject {
public:
    using ActiveFrame = std::function<CGraphFrame*()>;
    // Opens a graph URL in a new window.
    using OpenSource = std::function<void(const QString& url)>;
    // Told after a save with the file's URL (titles, the recent list).
    using Saved = std::function<void(CGraphFrame& frame, const QString& url)>;

    DrawingFileCommands(CommandRegistry& commands, ActiveFrame activeFrame, UserPrompts& prompts,
                        rdf::MessageSink& messages, OpenSource openSource, Saved saved,
                        QWidget* parent);

    // Saves to the window's own drawing file, or asks for one first (always
    // with `askName`). False when cancelled or failed (the failure told).
    bool SaveDrawing(CGraphFrame& frame, bool askName);

private:
    ActiveFrame m_activeFrame;
    UserPrompts& m_prompts;
    rdf::MessageSink& m_messages;
    OpenSource m_openSource;
    Saved m_saved;
    QWidget* m_parent;
};

// The caption of a failed drawing open or save.
inline constexpr const char* kDrawingErrorCaption = "Orb drawing";

}  // namespace ui
