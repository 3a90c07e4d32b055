#pragma once
// One open graph: the visual graph drawn by its view, its own prefix table,
// the layout structures, the current style and the selection state. Headless:
// the window wraps a COrbDoc, tests drive it directly.
//
// Life: OnOpenDocument(url) loads and builds (no layout yet), the view's first
// update runs ApplyLayout(291); afterwards layouts, styles, labels, selection
// and the drawing edits (expand, collapse, remove) change it, each through a
// named call that bumps DrawingGeneration. A failed load leaves the document
// empty.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "document/DrawingEdits.h"
#include "document/DrawingFile.h"
#include "document/GraphLoader.h"
#include "document/Selection.h"
#include "layout/CLayout.h"
#include "layout/LayoutEngine.h"
#include "layout/LayoutKind.h"
#include "layout/LayoutPlacement.h"
#include "layout/TextMeasurer.h"
#include "layout/ViewFilter.h"
#include "layout/VisualGraph.h"
#include "rdf/PrefixTable.h"
#include "style/DrawStyle.h"

namespace document {

// The caption of the message box that shows a failed load.
inline constexpr const char* kOpenGraphErrorCaption = "Open Graph error";

// The fixed layout parameters and the current style of a document.
struct CDrawLayout {
    layout::LayoutParameters parameters;
    style::CDrawStyle style = style::DefaultDrawStyle();
};

class COrbDoc {
public:
    // `loader` fetches and parses; `globalPrefixes` completes each document's
    // table. Both must outlive the document.
    COrbDoc(GraphLoader& loader, const rdf::PrefixTable& globalPrefixes);
    virtual ~COrbDoc();
    COrbDoc(const COrbDoc&) = delete;
    COrbDoc& operator=(const COrbDoc&) = delete;

    // The load pipeline: URL -> triples -> prefixes merged -> visual graph ->
    // layout structures. On failure returns false with LastError() set and the
    // document empty.
    virtual bool OnOpenDocument(const std::string& url);
    // Empties the graph, the selection state and the layout structures; the layout kind becomes
    // 291.
    virtual void DeleteContents();
    // A saved drawing shown as it was saved, without a layout: its boxes,
    // routes, style, toggles, hidden boxes and selection. `drawingUrl` (the
    // file's URL) becomes the path name and its file name the title; the
    // drawing's source becomes SourceUrl.
    void OpenDrawing(SavedDrawing drawing, const std::string& drawingUrl);
    // After the drawing was saved to `drawingUrl`: it is the window's file now
    // (path name and title); the source stays where the graph came from.
    void SavedTo(const std::string& drawingUrl);
    // Where the graph came from: the URL loaded, or a saved drawing's source.
    const std::string& SourceUrl() const { return m_sourceUrl.empty() ? m_pathName : m_sourceUrl; }
    // The title the graph had at its source (a saved drawing keeps it).
    const std::string& SourceTitle() const {
        return m_sourceTitle.empty() ? m_title : m_sourceTitle;
    }

    // Path name (the URL) and title ("graph%d", "query%d" or the graph name).
    void SetPathName(const std::string& url);
    void SetTitle(const std::string& path);
    // A title given as it is (a request's window: "request='NAME'").
    void SetTitleText(const std::string& title) { m_title = title; }
    const std::string& PathName() const { return m_pathName; }
    const std::string& Title() const { return m_title; }
    // The tab's tool-tip: the graph name or request text, else the path name.
    const std::string& DisplayName();
    const std::string& LastError() const { return m_lastError; }
    // Statements the last load read (rdf:type included), before any were drawn.
    size_t LoadedTripleCount() const { return m_loadedTripleCount; }
    bool IsModified() const { return m_modified; }

    // Runs a 2D layout (291 to 295) with the node-count fallbacks, reads it back
    // and sets m_layoutKind and m_extent. A failed or cancelled layout keeps the
    // previous drawing and returns false with LastError() set.
    bool ApplyLayout(layout::LayoutKind kind);
    // The same in three steps, for callers that run the engine on another thread:
    // PrepareLayout on the owning thread, Run anywhere, FinishLayout on the owning thread.
    layout::LayoutRequest PrepareLayout(layout::LayoutKind kind) const;
    bool FinishLayout(const layout::LayoutRequest& request, const layout::EngineResult& result);
    // The same with the read-back's work done on the worker too (PlaceLayout
    // of a successful result): the boxes and links only take their places.
    bool FinishLayout(const layout::LayoutRequest& request, layout::LayoutPlacement& placement);

    // The window's view toggles: sets the nodes' and links' hidden flags (kept
    // across reloads). The caller runs the current layout again, on what is shown.
    void SetViewFilter(const layout::ViewFilter& filter);
    const layout::ViewFilter& ViewFilter() const { return m_viewFilter; }

    // Node labels from m_graphPrefixes (link labels keep theirs), then MeasureNodes.
    void UpdateLabels();
    // Box sizes from the labels with the current measurer.
    void MeasureNodes();
    layout::CGraphNode* NodeAt(float x, float y);
    // A new prefix table (the namespaces dialog's OK): node labels follow it.
    void SetGraphPrefixes(rdf::PrefixTable prefixes);

    // Exploration: the selection flags of m_graph with m_selectionHistory (see
    // Selection.h). Each returns whether the drawing changed where it can tell.
    bool SelectAt(float x, float y);
    bool ToggleAt(float x, float y);
    void SelectByPattern(PatternKind kind, bool add, std::string_view pattern,
                         std::string_view datatype = {});
    bool SelectionBack();
    bool SelectionForward();
    bool SelectNeighbours();

    // The text measurer (default: fixed metrics) and the layout engine (default:
    // in-process). Not owned; must outlive the document, or be reset.
    void SetTextMeasurer(const layout::TextMeasurer* measurer);
    const layout::TextMeasurer& Measurer() const;
    void SetLayoutEngine(layout::LayoutEngine* engine);
    layout::LayoutEngine& Engine();
    // Called before anything changes the graph (each call below that edits
    // it): a worker reading the graph in place is stopped there.
    void SetBeforeChange(std::function<void()> hook) { m_beforeChange = std::move(hook); }

    const style::CDrawStyle& CurrentStyle() const { return m_drawLayout.style; }
    // A new current style; the caller measures the boxes again when its fonts changed.
    void SetStyle(style::CDrawStyle style);
    const CDrawLayout& DrawLayout() const { return m_drawLayout; }
    // The window's width over its height, which the layouts aim at.
    void SetViewAspect(float aspect);

    // The layout shown (291 to 296); set by the layouts, and to 296 by the 3D view.
    layout::LayoutKind LayoutKind() const { return m_layoutKind; }
    void SetLayoutKind(layout::LayoutKind kind);
    // HighlightMode: which links of the selection stay in full colour.
    int HighlightMode() const { return m_highlightMode; }
    void SetHighlightMode(int mode);

    // Drawing edits. Each keeps every node it neither adds nor takes out where
    // it was, rebuilds the layout's mirror, and invalidates the drawing; the
    // selection history is emptied (its sets point into the graph as it was).
    // The statements of `statements` not drawn yet, around the resource node
    // `centre`: new nodes are placed around it (literals around their
    // subject) and their links drawn straight. Nothing new: nothing changes
    // and no expansion is recorded.
    GrownCount ExpandAround(size_t centre, const rdf::CDOMRDFgraph& statements);
    // A page of the centre's statements from the store: ExpandAround, then its
    // "N more" node shows the `waiting` statements behind the page (made,
    // updated, or taken away when none wait), placed around it. Nothing new
    // and the same count: nothing changes.
    GrownCount AddPage(size_t centre, const rdf::CDOMRDFgraph& statements,
                       const layout::WaitingStatementsNode& waiting);
    // Whether `node` is the centre of an expansion still in the drawing.
    bool CanCollapse(size_t node) const;
    // Takes back the latest expansion around `node`: what it brought, and
    // nothing the load or another expansion brought. False when there is none.
    bool Collapse(size_t node);
    // Takes `node` out of the drawing with its links and its literal boxes.
    bool RemoveFromDrawing(size_t node);
    // What the edits change, copied whole (for undo), and its restoration.
    DrawingState SaveDrawing() const;
    void RestoreDrawing(DrawingState state);
    // Bumped whenever the drawing's geometry or labels change (layouts, prefix
    // edits): caches such as the mini-map image are rebuilt when it moved.
    unsigned DrawingGeneration() const { return m_drawingGeneration; }
    // Whether a layout (or a saved drawing) has placed the nodes since the load.
    bool LaidOut() const { return m_laidOut; }
    // The nodes no view toggle hides, counted once per drawing generation
    // (the window's command states ask several times a second).
    size_t ShownNodeCount() const;
    void InvalidateDrawing() { ++m_drawingGeneration; }

    layout::VisualGraph m_graph;
    rdf::PrefixTable m_graphPrefixes;
    layout::Extent m_extent;
    layout::CLayout m_layout;
    SelectionHistory m_selectionHistory;
    std::string m_displayName;

private:
    // Whether a layout request was made of the mirror as it is now.
    bool FitsTheGraph(const layout::LayoutRequest& request) const;
    // After the graph's nodes or links changed: the mirror, the view toggles
    // and the selection follow, and the drawing is invalidated.
    void GraphEdited();
    // After the centre's "N more" node changed: labels, its place when it is
    // new (`place`), its link, then GraphEdited.
    void ShowWaitingNode(size_t centre, bool place);
    void BeforeChange() {
        if (m_beforeChange)
            m_beforeChange();
    }

    layout::LayoutKind m_layoutKind = layout::kForceDirected;
    CDrawLayout m_drawLayout;
    int m_highlightMode = kOutEdges;  // HighlightMode: out, in, or in and out edges
    std::vector<Expansion> m_expansions;
    unsigned m_lastExpansionId = 0;
    GraphLoader& m_loader;
    const rdf::PrefixTable& m_globalPrefixes;
    const layout::TextMeasurer* m_measurer = nullptr;
    layout::LayoutEngine* m_engine = nullptr;
    mutable std::vector<std::unique_ptr<const layout::FixedTextMeasurer>> m_defaultMeasurers;
    std::unique_ptr<layout::LayoutEngine> m_defaultEngine;
    std::string m_pathName;
    std::string m_sourceUrl;  // set for a saved drawing: the graph's own source
    std::string m_sourceTitle;
    std::string m_title;
    std::string m_lastError;
    size_t m_loadedTripleCount = 0;
    bool m_modified = false;
    layout::ViewFilter m_viewFilter;
    unsigned m_drawingGeneration = 0;
    std::function<void()> m_beforeChange;
    bool m_laidOut = false;
    mutable std::optional<std::pair<unsigned, size_t>> m_shownNodes;  // generation, count
};

// The process-wide title counter shared by "graph%d" and "query%d".
int& TitleCounter();

}  // namespace document
