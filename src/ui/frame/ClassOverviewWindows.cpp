/*
 * Opens class overview windows and pages through a class's resources. Each overview request
 * becomes a URL opened as a graph document. Watch makes this object an event filter on a drawing's
 * viewport and tags the viewport with its frame, so eventFilter can turn a double click on a class
 * node into OpenNextPage. OpenNextPage keeps a page counter per overview URL and class. Each
 * double click then opens the next 100 resources as a new document and reports the range on the
 * status bar.
 */
#include "ui/frame/ClassOverviewWindows.h"

#include <QEvent>
#include <QMouseEvent>
#include <QStatusBar>

#include "document/ClassOverviewDrawing.h"
#include "document/StoreSession.h"
#include "rdf/PrefixTable.h"
#include "store/ClassOverviewRequest.h"
#include "store/EndpointGraphFetch.h"
#include "store/SparqlSelect.h"
#include "store/StoreUrls.h"
#include "store/UrlParts.h"
#include "ui/drawing/CGraphCtrl.h"
#include "ui/drawing/GraphFrame.h"
#include "ui/frame/MainFrame.h"
#include "ui/frame/OrbApp.h"

namespace ui {
namespace {

// Resources of a class shown per page.
constexpr int kInstancesPerPage = 100;

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

ClassOverviewWindows::ClassOverviewWindows(COrbApp& app, document::GraphLoader& graphs)
    : m_app(app), m_loader(app.Session().Connection(), graphs) {}

void ClassOverviewWindows::OpenStoreGraph(const std::string& graph) {
    document::StoreSession& session = m_app.Session();
    if (!session.HasStore()) {
        m_app.Messages().ShowMessage("Connect to a store first.");
        return;
    }
    const std::string url = document::StoreOverviewUrl({session.Kind(), session.StoreUrl()}, graph);
    if (url.empty()) {
        m_app.Messages().ShowMessage("the graph name " + graph + " cannot be put in a request");
        return;
    }
    OpenOverview(url);
}

bool ClassOverviewWindows::CanOpenOfActiveDrawing() const {
    const CMainFrame* frame = m_app.MainFrame();
    const CGraphFrame* active = frame ? frame->ActiveGraphFrame() : nullptr;
    // Allowed only for an active drawing that is not itself a class overview, so no overview of an
    // overview is opened from here.
    return active && !document::IsClassOverviewUrl(active->Document().PathName());
}

void ClassOverviewWindows::OpenOfActiveDrawing() {
    if (!CanOpenOfActiveDrawing())
        return;
    const std::string path = m_app.MainFrame()->ActiveGraphFrame()->Document().PathName();
    document::StoreSession& session = m_app.Session();
    // A graph of the store in use is counted by the store; anything else is
    // read again and counted here.
    if (const auto endpointGraph = store::EndpointGraphOfUrl(path)) {
        // A drawing read from a SPARQL endpoint graph has its overview counted by that same
        // endpoint, whatever store the session uses.
        OpenOverview(document::StoreOverviewUrl(
            {store::StoreKind::SparqlEndpoint, endpointGraph->endpoint}, endpointGraph->graphName));
        return;
    }
    // GraphUrl with an empty name gives the prefix that every graph URL of the session's store
    // starts with. The rest of the path, unescaped, is the graph name handed to OpenStoreGraph.
    const std::string graphUrlStart = store::GraphUrl(session.StoreUrl(), "");
    if (session.HasStore() && session.Kind() == store::StoreKind::TarnStore &&
        path.starts_with(graphUrlStart)) {
        OpenStoreGraph(store::DecodeUrlEscapes(path.substr(graphUrlStart.size())));
        return;
    }
    OpenOverview(document::LoadedOverviewUrl(path));
}

void ClassOverviewWindows::OpenFirstPage(const std::string& graph) {
    document::StoreSession& session = m_app.Session();
    // The page size is the maxLoadGraphTriples setting raised to at least 1. A setting of 0 or
    // less still asks for one statement. With no query or no store, nothing opens.
    const std::optional<std::string> query =
        store::GraphFirstPageQuery(graph, std::max(1, m_app.Settings().maxLoadGraphTriples));
    if (!query || !session.HasStore())
        return;
    const std::string endpoint = store::SparqlEndpointUrl(session.Kind(), session.StoreUrl());
    m_app.OpenNewDocument(FromUtf8(store::QueryUrl(endpoint, *query, {})));
}

void ClassOverviewWindows::OpenOverview(const std::string& url) {
    m_app.OpenGraphDocument(FromUtf8(url));
}

void ClassOverviewWindows::Watch(CGraphFrame& frame) {
    // A scroll area's mouse events land on its viewport, so the filter sits there. The frame is
    // kept as a property so one filter object can serve many windows.
    frame.GraphCtrl()->viewport()->installEventFilter(this);
    frame.GraphCtrl()->viewport()->setProperty("classOverviewFrame",
                                               QVariant::fromValue<QObject*>(&frame));
    // The hint appears only for overviews with a store request behind their URL, the only ones
    // OpenNextPage can page.
    if (m_app.MainFrame() && store::ClassOverviewOfUrl(frame.Document().PathName()))
        m_app.MainFrame()->statusBar()->showMessage(
            QStringLiteral("Double-click a class to open its resources, %1 at a time")
                .arg(kInstancesPerPage));
}

// Returns true, and so consumes the event, only when the double click hit a class group. Every
// other event passes on to the viewport.
bool ClassOverviewWindows::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonDblClick)
        return false;
    auto* frame =
        qobject_cast<CGraphFrame*>(watched->property("classOverviewFrame").value<QObject*>());
    if (frame == nullptr)
        return false;
    const auto* click = static_cast<QMouseEvent*>(event);
    const layout::CGraphNode* node = frame->GraphCtrl()->NodeAtWindow(click->position().toPoint());
    const auto overview = m_loader.OverviewOf(frame->Document().PathName());
    if (node == nullptr || !overview)
        return false;
    const std::optional<store::OverviewGroup> group = document::GroupOfNode(*overview, *node);
    if (!group)
        return false;
    OpenNextPage(*frame, *group);
    return true;
}

void ClassOverviewWindows::OpenNextPage(CGraphFrame& overviewFrame,
                                        const store::OverviewGroup& group) {
    const std::string& overviewUrl = overviewFrame.Document().PathName();
    const auto request = store::ClassOverviewOfUrl(overviewUrl);
    if (group.kind != store::GroupKind::Class || !request) {
        m_app.Messages().ShowMessage(
            request ? "Only a class's resources open a page at a time; resources without a type "
                      "are found with the Find pane."
                    : "The resources of a class open from the overview of a store graph; this "
                      "overview was counted from a loaded graph.");
        return;
    }
    const auto overview = m_loader.OverviewOf(overviewUrl);
    // Without overview data the total is 0, so every click resets the page and starts again at
    // offset 0.
    const long long total = overview ? overview->groups.at(group).instances : 0;
    // operator[] creates a zero counter on the first double click of a class, so paging starts at
    // offset 0.
    int& page = m_nextPage[{overviewUrl, group.name}];
    const long long first = static_cast<long long>(page) * kInstancesPerPage;
    // With 250 instances, pages 0, 1 and 2 start at 0, 100 and 200. On the fourth click the page
    // is 3, first is 300 >= 250, and paging starts over at 0.
    if (first >= total)
        page = 0;  // past the last page: from the start again
    const int offset = page * kInstancesPerPage;
    const std::optional<std::string> query =
        store::ClassInstancesQuery(request->graph, group.name, kInstancesPerPage, offset);
    if (!query) {
        m_app.Messages().ShowMessage("not a valid IRI: " + group.name);
        return;
    }
    // The counter advances only once a valid query exists, so an invalid IRI leaves the next click
    // on the same page.
    ++page;
    m_app.OpenNewDocument(FromUtf8(store::QueryUrl(request->endpoint, *query, {})));
    if (m_app.MainFrame()) {
        // A short last page ends at the total: offset 200 with 250 instances shows resources 201
        // to 250.
        const long long last = std::min<long long>(offset + kInstancesPerPage, total);
        m_app.MainFrame()->statusBar()->showMessage(
            QStringLiteral("%1: resources %2 to %3 of %4; double-click the class again for the "
                           "next page")
                .arg(FromUtf8(
                    rdf::AbbreviateUri(group.name, overviewFrame.Document().m_graphPrefixes)))
                .arg(offset + 1)
                .arg(last)
                .arg(FromUtf8(document::CountText(total))));
    }
}

}  // namespace ui
