/*
 * Holds one drawing: the visual graph built from loaded RDF statements, the layout mirror of that
 * graph, the expansions made around resources, and the selection history. A load goes from the
 * GraphLoader into a temporary RDF graph, then into m_graph, then into the mirror that layouts run
 * on. Every structural edit ends in GraphEdited, which rebuilds the mirror and reapplies the view
 * filter. A layout is split into PrepareLayout and FinishLayout, and a result is taken only while
 * the mirror keeps the sizes it was prepared with. Text metrics and the layout engine come from
 * injected objects or from defaults made on demand.
 */
#include "document/COrbDoc.h"

#include <algorithm>

#include "document/DrawingPrefixes.h"
#include "document/UrlTitle.h"
#include "document/WaitingNodes.h"
#include "layout/InProcessLayoutEngine.h"
#include "layout/LocalPlacement.h"
#include "layout/VisualGraphBuilder.h"

namespace document {

namespace {

// Without a renderer: metrics that follow the style's font sizes, roughly.
layout::FixedTextMeasurer::KindMetrics MetricsOf(const style::CNodeStyle& node) {
    return {node.showLabel != 0, node.boxWidth > 0, node.fontSize * 0.6f, node.fontSize * 1.25f};
}

bool SameMetrics(const layout::FixedTextMeasurer::KindMetrics& a,
                 const layout::FixedTextMeasurer::KindMetrics& b) {
    // Exact float comparison is enough here, since both sides come from MetricsOf applied to the
    // same style values.
    return a.showLabel == b.showLabel && a.border == b.border && a.charWidth == b.charWidth &&
           a.lineHeight == b.lineHeight;
}

}  // namespace

// One counter is shared by every document in the process and passed to TitleFor each time a title
// is made.
int& TitleCounter() {
    static int counter = 0;
    return counter;
}

COrbDoc::COrbDoc(GraphLoader& loader, const rdf::PrefixTable& globalPrefixes)
    : m_loader(loader), m_globalPrefixes(globalPrefixes) {}

COrbDoc::~COrbDoc() = default;

bool COrbDoc::OnOpenDocument(const std::string& url) {
    rdf::CDOMRDFgraph graph;
    graph.Reset();
    DeleteContents();
    // m_modified stays true if the load fails, and turns false only once the graph is fully built.
    m_modified = true;
    m_lastError.clear();
    std::string error;
    if (!m_loader.Load(url, graph, error)) {
        m_lastError = error;
        DeleteContents();
        return false;
    }
    m_loadedTripleCount = graph.TripleCount();
    // Prefixes are settled before the visual graph is built, because node labels are made from
    // them.
    m_graphPrefixes =
        DrawingPrefixes(m_globalPrefixes, graph.prefixes, WellKnownPrefixesUsedBy(graph));
    layout::BuildVisualGraph(m_graph, graph, m_graphPrefixes, Measurer(),
                             m_drawLayout.parameters.boxMargin);
    // A loader that changed the nodes returns true, and the nodes are then measured again before
    // the mirror takes their sizes.
    if (m_loader.Decorate(url, m_graph, m_graphPrefixes))
        MeasureNodes();
    // The mirror is built only once the node set is final; the view filter then runs on the visual
    // graph.
    m_layout.BuildOgdfGraph(m_graph);
    layout::ApplyViewFilter(m_graph, m_viewFilter);
    m_modified = false;
    return true;
}

// Takes a saved drawing as it is. Positions come with it, so m_laidOut is set without running a
// layout.
void COrbDoc::OpenDrawing(SavedDrawing drawing, const std::string& drawingUrl) {
    BeforeChange();
    DeleteContents();
    m_lastError.clear();
    m_graph = std::move(drawing.graph);
    m_graphPrefixes = std::move(drawing.prefixes);
    m_drawLayout.style = std::move(drawing.style);
    m_viewFilter = drawing.viewFilter;
    m_highlightMode = drawing.highlightMode;
    // A drawing saved in the 3D view keeps the plane positions it had.
    m_layoutKind =
        layout::IsPlaneLayout(drawing.layoutKind) ? drawing.layoutKind : layout::kForceDirected;
    m_extent = drawing.extent;
    m_laidOut = true;
    m_loadedTripleCount = 0;
    // With no RDF graph loaded here, the triple count becomes the number of links.
    for (const layout::CGraphNode& node : m_graph)
        m_loadedTripleCount += node.links.size();
    // The mirror the next layout runs on; hidden flags and selection stay as saved.
    m_layout.BuildOgdfGraph(m_graph);
    SetPathName(drawingUrl);
    m_sourceUrl = drawing.sourceUrl;
    m_sourceTitle = drawing.title;
    // The shown name prefers the source the drawing was made from over the drawing file itself.
    m_displayName = drawing.sourceUrl.empty() ? drawingUrl : drawing.sourceUrl;
    m_modified = false;
    InvalidateDrawing();
}

// On the first save, the current path and title are kept as the source before SetPathName replaces
// them. Later saves leave the source as it was.
void COrbDoc::SavedTo(const std::string& drawingUrl) {
    if (m_sourceUrl.empty())
        m_sourceUrl = m_pathName;
    if (m_sourceTitle.empty())
        m_sourceTitle = m_title;
    if (m_displayName.empty())
        m_displayName = DisplayNameFor(m_sourceUrl);
    SetPathName(drawingUrl);
    m_modified = false;
}

// Clears the graph, expansions, mirror, selection history and layout state. It keeps the style,
// view filter, prefixes, path and m_lastExpansionId, so expansion ids keep rising across reloads.
void COrbDoc::DeleteContents() {
    BeforeChange();
    m_graph.clear();
    m_expansions.clear();
    m_layout = layout::CLayout{};
    m_selectionHistory = SelectionHistory{};
    m_layoutKind = layout::kForceDirected;
    m_extent = layout::Extent{};
    m_laidOut = false;
    InvalidateDrawing();
}

void COrbDoc::SetPathName(const std::string& url) {
    m_pathName = url;
    SetTitle(url);
}

void COrbDoc::SetTitle(const std::string& path) {
    m_title = TitleFor(path, TitleCounter());
}

// Made from the path on first use, then kept.
const std::string& COrbDoc::DisplayName() {
    if (m_displayName.empty())
        m_displayName = DisplayNameFor(m_pathName);
    return m_displayName;
}

layout::LayoutRequest COrbDoc::PrepareLayout(layout::LayoutKind kind) const {
    // Runs on the current mirror with the current parameters, including the view aspect last set.
    return layout::PrepareLayout(m_layout, m_graph, kind, m_drawLayout.parameters);
}

bool COrbDoc::FinishLayout(const layout::LayoutRequest& request,
                           const layout::EngineResult& result) {
    BeforeChange();
    if (!result.ok) {
        m_lastError = result.error.empty() ? "The layout failed." : result.error;
        return false;
    }
    // The counts must match the request, and the mirror must still be the one the request was
    // prepared from.
    if (result.centres.size() != request.graph.sizes.size() ||
        result.routes.size() != request.graph.edges.size() || !FitsTheGraph(request)) {
        m_lastError = "The layout does not fit the graph.";
        return false;
    }
    // A layout of every node is read back as it came: copying its routes
    // would hold the window up at a few hundred thousand links.
    const bool whole = request.shownNodes.empty() && request.shownEdges.empty() &&
                       request.graph.sizes.size() == m_layout.Graph().sizes.size();
    // A result covering only part of the mirror, such as the shown nodes, is first spread onto the
    // whole mirror by ExpandToMirror.
    std::optional<layout::EngineResult> expanded;
    if (!whole)
        expanded = layout::ExpandToMirror(request, result, m_layout.Graph());
    m_extent = layout::ReadBackLayout(m_graph, request.kind, whole ? result : *expanded);
    m_layoutKind = request.kind;
    m_laidOut = true;
    InvalidateDrawing();
    return true;
}

bool COrbDoc::FitsTheGraph(const layout::LayoutRequest& request) const {
    // Catches a mirror rebuilt between PrepareLayout and FinishLayout, for instance by an
    // expansion that added nodes.
    return request.mirrorNodes == m_layout.Graph().sizes.size() &&
           request.mirrorEdges == m_layout.Graph().edges.size();
}

bool COrbDoc::FinishLayout(const layout::LayoutRequest& request,
                           layout::LayoutPlacement& placement) {
    BeforeChange();
    // The placement must hold exactly one centre per mirror node and one entry of points per
    // mirror edge.
    if (!FitsTheGraph(request) || placement.centres.size() != request.mirrorNodes ||
        placement.points.size() != request.mirrorEdges) {
        m_lastError = "The layout does not fit the graph.";
        return false;
    }
    m_extent = layout::TakePlacement(m_graph, placement);
    m_layoutKind = request.kind;
    m_laidOut = true;
    InvalidateDrawing();
    return true;
}

bool COrbDoc::ApplyLayout(layout::LayoutKind kind) {
    // Only plane layouts run here; any other kind fails with its command id in the message.
    if (!layout::IsPlaneLayout(kind)) {
        m_lastError = "Unknown layout " + std::to_string(layout::CommandId(kind)) + ".";
        return false;
    }
    const layout::LayoutRequest request = PrepareLayout(kind);
    return FinishLayout(request, Engine().Run(request.graph, request.kind, request.settings));
}

void COrbDoc::SetStyle(style::CDrawStyle style) {
    m_drawLayout.style = std::move(style);
    InvalidateDrawing();
}

void COrbDoc::SetViewAspect(float aspect) {
    // There is no redraw here: the aspect takes effect at the next PrepareLayout.
    m_drawLayout.parameters.viewAspect = aspect;
}

void COrbDoc::SetLayoutKind(layout::LayoutKind kind) {
    m_layoutKind = kind;
    InvalidateDrawing();
}

void COrbDoc::SetHighlightMode(int mode) {
    m_highlightMode = mode;
    InvalidateDrawing();
}

// The closing step of every structural edit. It drops the selection history, recomputes the extent
// from node positions and marks the document modified.
void COrbDoc::GraphEdited() {
    m_layout.BuildOgdfGraph(m_graph);
    layout::ApplyViewFilter(m_graph, m_viewFilter);
    m_selectionHistory = SelectionHistory{};
    ApplyEntry(m_graph, nullptr);
    m_extent = layout::DrawingExtent(m_graph);
    m_modified = true;
    InvalidateDrawing();
}

GrownCount COrbDoc::ExpandAround(size_t centre, const rdf::CDOMRDFgraph& statements) {
    BeforeChange();
    // Returns nothing for a literal or for an index past the end.
    if (centre >= m_graph.size() || m_graph[centre].IsLiteral())
        return {};
    const std::string centreUri = m_graph[centre].Term().Uri();
    // The id is committed only when links were added, so an expansion that adds nothing leaves the
    // id free for the next one.
    const unsigned id = m_lastExpansionId + 1;
    GrownCount grown = AddStatements(m_graph, statements, m_graphPrefixes, id);
    if (grown.links == 0)
        return grown;
    m_lastExpansionId = id;
    m_expansions.push_back({id, centreUri, std::nullopt, 0});
    layout::ApplyViewFilter(m_graph, m_viewFilter);
    UpdateLabels();
    // Resources first, around the centre; then each new literal around its subject.
    std::vector<const layout::CGraphNode*> unplaced(grown.nodes.begin(), grown.nodes.end());
    // unplaced holds the new nodes not yet positioned and is passed to each PlaceAround call. Each
    // node leaves it just before it is placed.
    const auto place = [&](layout::CGraphNode& node, const layout::CGraphNode& anchor) {
        std::erase(unplaced, &node);
        layout::PlaceAround(m_graph, anchor, node, unplaced);
    };
    // AddStatements appends new nodes at the back, so centre still indexes the centre node.
    const layout::CGraphNode& centreNode = m_graph[centre];
    for (layout::CGraphNode* node : grown.nodes) {
        if (!node->IsLiteral())
            place(*node, centreNode);
    }
    // Every link is scanned, since a new literal's subject may be old or new. A literal is placed
    // only when both it and its link came in this expansion.
    for (layout::CGraphNode& subject : m_graph) {
        for (layout::CGraphLink& link : subject.links) {
            if (link.grownBy == id && link.target->IsLiteral() && link.target->grownBy == id)
                place(*link.target, subject);
        }
    }
    // Links of this expansion are drawn straight only after every new node has its position.
    for (layout::CGraphNode& node : m_graph) {
        for (layout::CGraphLink& link : node.links) {
            if (link.grownBy == id)
                layout::RouteStraight(node, link);
        }
    }
    GraphEdited();
    return grown;
}

GrownCount COrbDoc::AddPage(size_t centre, const rdf::CDOMRDFgraph& statements,
                            const layout::WaitingStatementsNode& waiting) {
    BeforeChange();
    if (centre >= m_graph.size() || m_graph[centre].IsLiteral() || m_graph[centre].IsMore())
        return {};
    const std::string uri = m_graph[centre].Term().Uri();
    std::optional<layout::WaitingStatementsNode> before;
    unsigned beforeGrownBy = 0;
    // The resource's current waiting node and its grownBy are saved so that collapsing the new
    // page can put them back.
    if (const std::optional<size_t> more = MoreNodeOf(m_graph, uri)) {
        before = *m_graph[*more].More();
        beforeGrownBy = m_graph[*more].grownBy;
    }
    GrownCount grown = ExpandAround(centre, statements);
    // A new node was pushed at the back: `centre` still names the same node.
    const unsigned id = grown.links > 0 ? m_lastExpansionId : 0;
    const WaitingChange change = SetWaitingNode(m_graph, centre, waiting, id);
    if (change == WaitingChange::None)
        return grown;
    grown.waitingChanged = true;
    if (id != 0) {
        // Attaches the saved waiting state to the record ExpandAround just pushed.
        m_expansions.back().moreBefore = before;
        m_expansions.back().moreGrownBy = beforeGrownBy;
    }
    // Only a newly made waiting node is placed; an updated one keeps its position.
    ShowWaitingNode(centre, change == WaitingChange::Made);
    return grown;
}

void COrbDoc::ShowWaitingNode(size_t centre, bool place) {
    // Labels are updated first so the waiting node has its size before it is placed.
    UpdateLabels();
    const layout::CGraphNode& anchor = m_graph[centre];
    if (const std::optional<size_t> more = MoreNodeOf(m_graph, anchor.Term().Uri())) {
        layout::CGraphNode& node = m_graph[*more];
        if (place)
            layout::PlaceAround(m_graph, anchor, node, {&node});
        for (layout::CGraphLink& link : m_graph[centre].links) {
            if (link.target == &node)
                layout::RouteStraight(m_graph[centre], link);
        }
    }
    GraphEdited();
}

bool COrbDoc::CanCollapse(size_t node) const {
    if (node >= m_graph.size() || m_graph[node].IsLiteral())
        return false;
    const std::string& uri = m_graph[node].Term().Uri();
    // Only resources that are the centre of a recorded expansion can collapse.
    return std::any_of(m_expansions.begin(), m_expansions.end(),
                       [&](const Expansion& expansion) { return expansion.centre == uri; });
}

bool COrbDoc::Collapse(size_t node) {
    BeforeChange();
    if (!CanCollapse(node))
        return false;
    const std::string& uri = m_graph[node].Term().Uri();
    // The latest expansion around this resource is undone first, so repeated collapses remove
    // pages in reverse order.
    auto latest = std::find_if(m_expansions.rbegin(), m_expansions.rend(),
                               [&](const Expansion& expansion) { return expansion.centre == uri; });
    // Everything needed from the record is copied before it is erased; std::next(latest).base() is
    // the forward iterator to that same record.
    const unsigned id = latest->id;
    const std::optional<layout::WaitingStatementsNode> moreBefore = latest->moreBefore;
    const unsigned moreGrownBy = latest->moreGrownBy;
    // The URI is copied because uri refers into a node of the graph about to be edited.
    const std::string centre = uri;
    m_expansions.erase(std::next(latest).base());
    EraseFromGraph(
        m_graph, [id](const layout::CGraphNode& n) { return n.grownBy == id; },
        [id](const layout::CGraphLink& link) { return link.grownBy == id; });
    // The page it brought waits in the store again.
    if (const std::optional<size_t> at = FindResource(m_graph, centre); at && moreBefore) {
        // The centre is looked up again by URI after the erase. ShowWaitingNode ends in
        // GraphEdited, hence the early return.
        const WaitingChange change = SetWaitingNode(m_graph, *at, moreBefore, moreGrownBy);
        ShowWaitingNode(*at, change == WaitingChange::Made);
        return true;
    }
    GraphEdited();
    return true;
}

bool COrbDoc::RemoveFromDrawing(size_t node) {
    BeforeChange();
    if (node >= m_graph.size())
        return false;
    const layout::CGraphNode* removed = &m_graph[node];
    // Its literal boxes are its own (one per statement): they go with it.
    std::vector<const layout::CGraphNode*> literals;
    // Only direct targets that are literals or waiting nodes go with the node; linked resources
    // and nodes grown by its expansions stay.
    for (const layout::CGraphLink& link : removed->links) {
        if (link.target->IsLiteral() || link.target->IsMore())
            literals.push_back(link.target);
    }
    // Its expansion records are dropped, so what they brought can no longer be collapsed.
    if (!removed->IsLiteral())
        std::erase_if(m_expansions, [&](const Expansion& expansion) {
            return expansion.centre == removed->Term().Uri();
        });
    // No link is picked on its own; only nodes are chosen for erasing.
    EraseFromGraph(
        m_graph,
        [&](const layout::CGraphNode& n) {
            return &n == removed ||
                   std::find(literals.begin(), literals.end(), &n) != literals.end();
        },
        [](const layout::CGraphLink&) { return false; });
    GraphEdited();
    return true;
}

DrawingState COrbDoc::SaveDrawing() const {
    // A snapshot for RestoreDrawing holding the graph, extent and expansion records; selection,
    // view filter and style are not part of it.
    DrawingState state;
    state.graph = CopyVisualGraph(m_graph);
    state.extent = m_extent;
    state.expansions = m_expansions;
    state.lastExpansionId = m_lastExpansionId;
    return state;
}

void COrbDoc::RestoreDrawing(DrawingState state) {
    BeforeChange();
    m_graph = std::move(state.graph);
    m_expansions = std::move(state.expansions);
    m_lastExpansionId = state.lastExpansionId;
    // GraphEdited recomputes the extent, so the saved extent is put back after it.
    GraphEdited();
    m_extent = state.extent;
}

size_t COrbDoc::ShownNodeCount() const {
    // The count is cached against m_drawingGeneration and counted again only when the generation
    // has changed.
    if (!m_shownNodes || m_shownNodes->first != m_drawingGeneration)
        m_shownNodes.emplace(m_drawingGeneration, layout::ShownNodeCount(m_graph));
    return m_shownNodes->second;
}

void COrbDoc::SetViewFilter(const layout::ViewFilter& filter) {
    BeforeChange();
    m_viewFilter = filter;
    // Applied at once, and again by every GraphEdited and every load.
    layout::ApplyViewFilter(m_graph, m_viewFilter);
    InvalidateDrawing();
}

void COrbDoc::UpdateLabels() {
    BeforeChange();
    layout::UpdateLabels(m_graph, m_graphPrefixes, Measurer(), m_drawLayout.parameters.boxMargin);
    InvalidateDrawing();
}

void COrbDoc::MeasureNodes() {
    BeforeChange();
    layout::MeasureNodes(m_graph, Measurer(), m_drawLayout.parameters.boxMargin);
    InvalidateDrawing();
}

layout::CGraphNode* COrbDoc::NodeAt(float x, float y) {
    return layout::NodeAt(m_graph, x, y);
}

void COrbDoc::SetGraphPrefixes(rdf::PrefixTable prefixes) {
    BeforeChange();
    m_graphPrefixes = std::move(prefixes);
    // New prefixes change the label text, so labels are remade at once.
    UpdateLabels();
}

bool COrbDoc::SelectAt(float x, float y) {
    BeforeChange();
    // The selection calls forward to the free functions with this document's history, which
    // GraphEdited clears.
    return document::SelectAt(m_graph, m_selectionHistory, x, y);
}

bool COrbDoc::ToggleAt(float x, float y) {
    BeforeChange();
    return document::ToggleAt(m_graph, m_selectionHistory, x, y);
}

void COrbDoc::SelectByPattern(PatternKind kind, bool add, std::string_view pattern,
                              std::string_view datatype) {
    BeforeChange();
    document::SelectByPattern(m_graph, m_selectionHistory, m_graphPrefixes, kind, add, pattern,
                              datatype);
}

bool COrbDoc::SelectionBack() {
    BeforeChange();
    return document::SelectionBack(m_graph, m_selectionHistory);
}

bool COrbDoc::SelectionForward() {
    BeforeChange();
    return document::SelectionForward(m_graph, m_selectionHistory);
}

bool COrbDoc::SelectNeighbours() {
    BeforeChange();
    return document::SelectNeighbours(m_graph, m_selectionHistory, m_highlightMode);
}

void COrbDoc::SetTextMeasurer(const layout::TextMeasurer* measurer) {
    // Not owned, so the caller keeps it alive; nullptr returns to the default measurer.
    m_measurer = measurer;
}

const layout::TextMeasurer& COrbDoc::Measurer() const {
    if (m_measurer)
        return *m_measurer;
    // Made again only when the style's metrics changed. The ones made before
    // stay alive with the document, so a reference taken for a task stays good.
    const auto resources = MetricsOf(m_drawLayout.style.resources);
    const auto literals = MetricsOf(m_drawLayout.style.literals);
    // Example: raising the resource font size from 10 to 12 moves charWidth from 6 to 7.2, so a
    // second measurer is pushed and the list only grows.
    if (m_defaultMeasurers.empty() ||
        !SameMetrics(m_defaultMeasurers.back()->Metrics(layout::NodeKind::Resource), resources) ||
        !SameMetrics(m_defaultMeasurers.back()->Metrics(layout::NodeKind::Literal), literals))
        m_defaultMeasurers.push_back(
            std::make_unique<layout::FixedTextMeasurer>(resources, literals));
    return *m_defaultMeasurers.back();
}

void COrbDoc::SetLayoutEngine(layout::LayoutEngine* engine) {
    // Not owned; nullptr returns to the in-process engine, which is made on first use and kept.
    m_engine = engine;
}

layout::LayoutEngine& COrbDoc::Engine() {
    if (m_engine)
        return *m_engine;
    if (!m_defaultEngine)
        m_defaultEngine = std::make_unique<layout::InProcessLayoutEngine>();
    return *m_defaultEngine;
}

}  // namespace document
