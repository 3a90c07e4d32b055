#pragma once
// Expand in every drawing: the resource's next page of statements comes from
// the drawing's store (the store session's request, on a worker with progress
// and Cancel) and joins the drawing as one undoable step; its "N more" node
// tells what still waits. A failed or cancelled request leaves the drawing as
// it was; the status bar tells how many nodes came and how many wait.
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "document/StoreSession.h"

namespace ui {

class CGraphFrame;

class StoreExpansion : public QObject {
    Q_OBJECT
public:
    // `pageSize`: statements per page (the neighbourLimit setting).
    StoreExpansion(document::StoreSession& session, rdf::MessageSink& messages,
                   std::function<int()> pageSize, std::function<void(const QString&)> showStatus,
                   QObject* parent = nullptr);

    // Listens to the window's Expand (double click, menu); once per window.
    void Follow(CGraphFrame& frame);
    // Expands the node at `nodeIndex` of the window's drawing: a resource gets
    // its first page, a "N more" node brings the next page of its resource.
    void Expand(CGraphFrame& frame, size_t nodeIndex);

private:
    void Read(const std::shared_ptr<const document::NeighbourhoodReply>& reply);

    document::StoreSession& m_session;
    rdf::MessageSink& m_messages;
    std::function<int()> m_pageSize;
    std::function<void(const QString&)> m_showStatus;
    std::map<unsigned, QPointer<CGraphFrame>> m_asked;  // by ticket
};

// "3 nodes came, 40 more wait" (", 40 more wait" only when some wait).
QString ExpansionStatus(size_t nodes, long long waiting);

}  // namespace ui
