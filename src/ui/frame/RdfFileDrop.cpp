/*
 * Lets a widget accept files dragged onto it. The filter is a child of the widget and accepts a
 * drag only when every item is a local file. On a drop it passes each path to the callback, in the
 * order the drop lists them. Other drags and events go to the default handling.
 */
#include "ui/frame/RdfFileDrop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace ui {

namespace {

// The local files of a drop; empty when it carries anything else.
QStringList LocalFiles(const QMimeData* data) {
    QStringList files;
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        // One item that is not a local file rejects the whole drop, so a mixed drag is refused
        // rather than partly opened.
        if (!url.isLocalFile())
            return {};
        files << url.toLocalFile();
    }
    return files;
}

}  // namespace

RdfFileDrop::RdfFileDrop(QWidget* target, OpenFile open)
    : QObject(target), m_open(std::move(open)) {
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

bool RdfFileDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // The enter event derives from the move event, so this one cast serves both cases.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (LocalFiles(drag->mimeData()).isEmpty())
                break;
            drag->acceptProposedAction();
            // Returning true keeps the widget's own handlers from also acting on the drag.
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList files = LocalFiles(drop->mimeData());
            if (files.isEmpty())
                break;
            drop->acceptProposedAction();
            for (const QString& file : files)
                m_open(file);
            return true;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
