/*
 * Shows the statements of the one resource selected in a drawing: ShowSelection lists those in the
 * drawing at once and, when the drawing came from the session's store, asks the store for its
 * neighbourhood under a ticket. Read takes only the reply that matches the ticket and the IRI,
 * merges its statements in and shows the store's counts. Render rebuilds the HTML each time and
 * numbers every IRI link through m_linked; FollowLink turns a clicked "around:N" or "expand:N"
 * back into that IRI and calls the context's callbacks.
 */
#include "ui/details/DetailsPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "document/DrawingEdits.h"
#include "document/DrawingSource.h"
#include "rdf/Namespaces.h"
#include "rdf/PrefixTable.h"
#include "store/Neighbourhood.h"
#include "ui/drawing/DrawingController.h"
#include "ui/drawing/GraphFrame.h"

namespace ui {

namespace {

QString Html(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped();
}

// The one resource selected in the drawing, if exactly one is.
const layout::CGraphNode* SelectedResource(const layout::VisualGraph& graph) {
    const layout::CGraphNode* found = nullptr;
    size_t selected = 0;
    for (const layout::CGraphNode& node : graph) {
        // Returns at the second selected node, so two or more selected give no resource.
        if (node.selected && ++selected > 1)
            return nullptr;
        if (node.selected)
            found = &node;
    }
    // Having every node selected counts as no selection, so a drawing of one node with that node
    // selected shows the hint; literals and "more" nodes have no statements to show.
    if (found == nullptr || selected == graph.size() || found->IsLiteral() || found->IsMore())
        return nullptr;
    return found;
}

}  // namespace

CDetailsPanel::CDetailsPanel(DetailsPanelContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    m_title = new QLabel(this);
    m_title->setWordWrap(true);
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_copy = new QPushButton(QStringLiteral("Copy IRI"), this);
    m_copy->setEnabled(false);
    m_counts = new QLabel(this);
    m_text = new QTextBrowser(this);
    // Clicks do not navigate the browser; anchorClicked hands them to FollowLink.
    m_text->setOpenLinks(false);
    auto* header = new QHBoxLayout;
    header->addWidget(m_title, 1);
    header->addWidget(m_copy);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(header);
    layout->addWidget(m_counts);
    layout->addWidget(m_text, 1);
    connect(m_copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(QString::fromStdString(m_iri)); });
    connect(m_text, &QTextBrowser::anchorClicked, this, &CDetailsPanel::FollowLink);
    if (m_context.session)
        connect(m_context.session, &document::StoreSession::neighbourhoodRead, this,
                &CDetailsPanel::Read);
    // Starts on the hint, with Copy IRI disabled.
    ShowSelection(nullptr);
}

void CDetailsPanel::ShowSelection(CGraphFrame* frame) {
    m_frame = frame;
    // Clearing the ticket first makes Read drop any reply still due for an earlier selection.
    m_ticket = 0;
    m_graph.clear();
    const layout::CGraphNode* node = frame ? SelectedResource(frame->Document().m_graph) : nullptr;
    if (node == nullptr) {
        m_iri.clear();
        m_statements.clear();
        m_title->setText(QStringLiteral("Select a resource in a drawing to read its statements."));
        m_counts->clear();
        m_text->clear();
        m_copy->setEnabled(false);
        return;
    }
    m_iri = node->Term().Uri();
    m_statements = document::DrawnStatements(frame->Document().m_graph, m_iri);
    const auto out = std::count_if(m_statements.begin(), m_statements.end(),
                                   [](const auto& s) { return s.outgoing; });
    // Incoming statements are the rest of the list. Example: 7 statements with 4 outgoing give "4
    // out, 3 in (in the drawing)".
    m_countText = QStringLiteral("%1 out, %2 in (in the drawing)")
                      .arg(out)
                      .arg(static_cast<qsizetype>(m_statements.size()) - out);
    m_copy->setEnabled(true);
    // The drawing's statements are shown before the store is asked, so the pane is filled even if
    // the store never answers.
    Render();

    // The store tells all of it, when the drawing came from the store in use.
    document::StoreSession* session = m_context.session;
    if (!session || !session->HasStore() || !store::IsRequestableIri(m_iri))
        return;
    std::string why;
    // No source means the drawing is not from the store in use, and the pane keeps the drawing's
    // statements.
    std::optional<document::DrawingSource> source = document::SourceOfDrawing(
        frame->Document().PathName(), {session->Kind(), session->StoreUrl()}, why);
    if (!source)
        return;
    // The graph the controller reports overrides the one the drawing's path names.
    if (const std::optional<std::string>& graph = frame->Controller().StoreGraph())
        source->graph = *graph;
    m_graph = source->graph;
    m_ticket = session->FetchNeighbourhood(*source, {m_iri, {}, m_context.storePageSize, 0},
                                           QStringLiteral("Details"));
}

void CDetailsPanel::Read(const std::shared_ptr<const document::NeighbourhoodReply>& reply) {
    // A reply for another request or another resource leaves the pane as it is.
    if (reply->ticket != m_ticket || reply->page.iri != m_iri)
        return;
    // Clearing the ticket makes a repeated reply with the same ticket be ignored.
    m_ticket = 0;
    // On a failed reply the drawing's statements and counts stay shown.
    if (!reply->ok)
        return;
    m_statements = document::JoinStatements(m_statements,
                                            document::FetchedStatements(reply->statements, m_iri));
    const long long listed = static_cast<long long>(m_statements.size());
    m_countText =
        QStringLiteral("%1 out, %2 in (in the store)").arg(reply->counts.out).arg(reply->counts.in);
    // Example: the store counts 300 out and 400 in while 500 statements are listed, so "; the
    // first 500 are listed" is added.
    if (reply->counts.Total() > listed)
        m_countText += QStringLiteral("; the first %1 are listed").arg(listed);
    Render();
}

QString CDetailsPanel::Short(const std::string& iri) const {
    // Without a frame, or once it is destroyed, the full IRI is shown.
    if (m_frame)
        return QString::fromStdString(rdf::AbbreviateUri(iri, m_frame->Document().m_graphPrefixes));
    return QString::fromStdString(iri);
}

QString CDetailsPanel::TermHtml(const rdf::StringObj& term) {
    if (term.IsLiteral()) {
        QString html = QStringLiteral("&quot;%1&quot;").arg(Html(term.value));
        if (!term.lang.empty())
            html += QStringLiteral("<i>@%1</i>").arg(Html(term.lang));
        else
            html += QStringLiteral("<i>^^%1</i>").arg(Short(term.datatype).toHtmlEscaped());
        return html;
    }
    if (!store::IsRequestableIri(term.uri))
        return Short(term.uri).toHtmlEscaped();  // a blank node: nothing to open
    // The link number is the IRI's index in m_linked, which Render clears before building, so the
    // numbers match this HTML.
    const size_t number = m_linked.size();
    m_linked.push_back(term.uri);
    QString html = QStringLiteral("<a href=\"around:%1\" title=\"%2\">%3</a>")
                       .arg(number)
                       .arg(Html(term.uri))
                       .arg(Short(term.uri).toHtmlEscaped());
    // "expand" is offered only for resources drawn in the frame.
    if (m_frame && document::FindResource(m_frame->Document().m_graph, term.uri))
        html += QStringLiteral(" <small><a href=\"expand:%1\">expand</a></small>").arg(number);
    return html;
}

void CDetailsPanel::Render() {
    m_title->setText(QStringLiteral("<b>%1</b><br><small>%2</small>")
                         .arg(Short(m_iri).toHtmlEscaped(), Html(m_iri)));
    m_counts->setText(m_countText);
    // Links are numbered afresh for each render, starting at 0.
    m_linked.clear();
    QString html = QStringLiteral("<table cellspacing=\"2\">");
    bool outgoingShown = false;
    bool incomingShown = false;
    for (const document::ResourceStatement& statement : m_statements) {
        bool& shown = statement.outgoing ? outgoingShown : incomingShown;
        // Each heading appears once, before the first statement of its direction.
        if (!shown) {
            html += QStringLiteral("<tr><td colspan=\"2\"><b>%1</b></td></tr>")
                        .arg(statement.outgoing ? QStringLiteral("Statements about it")
                                                : QStringLiteral("Pointing at it"));
            shown = true;
        }
        html += QStringLiteral("<tr><td valign=\"top\">%1</td><td>%2</td></tr>")
                    .arg(Short(statement.predicate).toHtmlEscaped(), TermHtml(statement.other));
    }
    html += QStringLiteral("</table>");
    m_text->setHtml(html);
}

void CDetailsPanel::FollowLink(const QUrl& link) {
    const QString kind = link.scheme();
    bool ok = false;
    const size_t number = link.path().toULongLong(&ok);
    // A path that is not a number, or a number beyond this render's links, is ignored.
    if (!ok || number >= m_linked.size())
        return;
    // The IRI is copied, so it stays valid whatever the callback does to m_linked.
    const std::string iri = m_linked[number];
    if (kind == QLatin1String("around") && m_context.openAround) {
        m_context.openAround(iri, m_graph);
    } else if (kind == QLatin1String("expand") && m_frame && m_context.expand) {
        // The node is looked up again in the drawing as it is now; nothing happens when the
        // resource is no longer drawn.
        if (const auto index = document::FindResource(m_frame->Document().m_graph, iri))
            m_context.expand(*m_frame, *index);
    }
}

}  // namespace ui
