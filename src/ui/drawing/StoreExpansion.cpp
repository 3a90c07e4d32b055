/*
 * Turns expand requests from graph windows into neighbourhood fetches and adds the pages that come
 * back. Follow connects a window's expandRequested to Expand, which checks the node and the
 * window, builds a NeighbourhoodPage and records the asking window under the ticket that
 * FetchNeighbourhood returns. Read, connected to the session's neighbourhoodRead, matches replies
 * by ticket, finds the centre resource again by IRI and adds the statements through the window's
 * controller, together with a "N more" node for what still waits. Replies with an unknown ticket,
 * a failed fetch or a closed window add nothing.
 */
#include "ui/drawing/StoreExpansion.h"

#include "document/DrawingEdits.h"
#include "document/DrawingSource.h"
#include "document/WaitingNodes.h"
#include "ui/drawing/DrawingController.h"
#include "ui/drawing/GraphFrame.h"

namespace ui {

// Counts 3 and 7 give "3 nodes came, 7 more wait"; counts 1 and 0 give "1 node came".
QString ExpansionStatus(size_t nodes, long long waiting) {
    QString text =
        nodes == 1 ? QStringLiteral("1 node came") : QStringLiteral("%1 nodes came").arg(nodes);
    if (waiting > 0)
        text += QStringLiteral(", %1 more wait").arg(waiting);
    return text;
}

StoreExpansion::StoreExpansion(document::StoreSession& session, rdf::MessageSink& messages,
                               std::function<int()> pageSize,
                               std::function<void(const QString&)> showStatus, QObject* parent)
    : QObject(parent),
      m_session(session),
      m_messages(messages),
      m_pageSize(std::move(pageSize)),
      m_showStatus(std::move(showStatus)) {
    connect(&m_session, &document::StoreSession::neighbourhoodRead, this, &StoreExpansion::Read);
}

void StoreExpansion::Follow(CGraphFrame& frame) {
    connect(&frame, &CGraphFrame::expandRequested, this,
            [this, window = &frame](qsizetype index) { Expand(*window, size_t(index)); });
}

void StoreExpansion::Expand(CGraphFrame& frame, size_t nodeIndex) {
    const layout::VisualGraph& graph = frame.Document().m_graph;
    // An out-of-range index or a literal is ignored without a message.
    if (nodeIndex >= graph.size() || graph[nodeIndex].IsLiteral())
        return;
    if (!frame.Controller().CanEdit()) {
        m_showStatus(QStringLiteral("Expand waits for the layout (or the 2D view) to end."));
        return;
    }
    const layout::CGraphNode& node = graph[nodeIndex];
    std::string why;
    // When no source can be found, why holds the reason shown to the user.
    std::optional<document::DrawingSource> source = document::SourceOfDrawing(
        frame.Document().PathName(), {m_session.Kind(), m_session.StoreUrl()}, why);
    if (!source) {
        m_messages.ShowMessage(why);
        return;
    }
    // The controller's store graph, when it has one, replaces the source's graph.
    if (const std::optional<std::string>& graphName = frame.Controller().StoreGraph())
        source->graph = *graphName;
    store::NeighbourhoodPage page;
    const int pageSize = m_pageSize();
    // A page size of zero or less falls back to 50 statements.
    page.limit = pageSize > 0 ? pageSize : 50;
    // A "N more" node asks again for the resource it belongs to.
    page.iri = node.IsMore() ? node.More()->of : node.Term().Uri();
    // A resource whose first pages are drawn goes on where its "N more" node stands.
    if (const std::optional<size_t> more = document::MoreNodeOf(graph, page.iri))
        page.offset = graph[*more].More()->nextOffset;
    if (!store::IsRequestableIri(page.iri)) {
        m_messages.ShowMessage("Expand needs a resource with an IRI: " +
                               (page.iri.empty() ? std::string("this node has none") : page.iri) +
                               " cannot be asked for.");
        return;
    }
    // The ticket maps the later reply back to this window.
    m_asked[m_session.FetchNeighbourhood(*source, page)] = &frame;
}

void StoreExpansion::Read(const std::shared_ptr<const document::NeighbourhoodReply>& reply) {
    const auto asked = m_asked.find(reply->ticket);
    if (asked == m_asked.end())
        return;
    const QPointer<CGraphFrame> frame = asked->second;
    // Erased before any check, so each ticket is handled once, failed replies included.
    m_asked.erase(asked);
    if (!frame || !reply->ok)
        return;
    const layout::VisualGraph& graph = frame->Document().m_graph;
    // Found again by IRI, since node indexes may have changed while the fetch ran.
    const std::optional<size_t> centre = document::FindResource(graph, reply->page.iri);
    if (!centre) {
        m_showStatus(QStringLiteral("%1 is no longer in the drawing: nothing was added.")
                         .arg(QString::fromStdString(reply->page.iri)));
        return;
    }
    if (!frame->Controller().CanEdit()) {
        m_showStatus(QStringLiteral("The drawing was being laid out: expand again."));
        return;
    }
    const long long waiting = store::StatementsAfter(reply->page, reply->counts);
    // The next page starts after this one: offset 50 with limit 50 continues at 100.
    const layout::WaitingStatementsNode more{reply->page.iri, waiting,
                                             reply->page.offset + reply->page.limit};
    const document::GrownCount grown =
        frame->Controller().AddPage(graph[*centre], reply->statements, more);
    m_showStatus(ExpansionStatus(grown.nodes.size(), waiting));
}

}  // namespace ui
