#pragma once
// One open graph: the visual graph drawn by its view, its own prefix table,
// the layout structures, the current style and the selection state. Headless:
// the window wraps a COrbDoc, tests drive it directly.
//
// Life: OnOpenDocument(url) loads and builds (no layout yet), the view's first
// update runs ApplyLayout(291); afterwards only layouts, styles, labels and
// selection change it. A failed load leaves the document empty.
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/GraphLoader.h"
#include "document/Selection.h"
#include "layout/CLayout.h"
#include "layout/LayoutEngine.h"
#include "layout/LayoutKind.h"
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

    const style::CDrawStyle& CurrentStyle() const { return m_drawLayout.style; }
    // Bumped whenever the drawing's geometry or labels change (layouts, prefix
    // edits): caches such as the mini-map image are rebuilt when it moved.
    unsigned DrawingGeneration() const { return m_drawingGeneration; }
    void InvalidateDrawing() { ++m_drawingGeneration; }

    layout::VisualGraph m_graph;
    rdf::PrefixTable m_graphPrefixes;
    layout::LayoutKind m_layoutKind = layout::kForceDirected;
    layout::Extent m_extent;
    layout::CLayout m_layout;
    CDrawLayout m_drawLayout;
    int m_highlightMode = kOutEdges;  // HighlightMode: out, in, or in and out edges
    SelectionHistory m_selectionHistory;
    std::string m_displayName;

private:
    GraphLoader& m_loader;
    const rdf::PrefixTable& m_globalPrefixes;
    const layout::TextMeasurer* m_measurer = nullptr;
    layout::LayoutEngine* m_engine = nullptr;
    mutable std::vector<std::unique_ptr<const layout::FixedTextMeasurer>> m_defaultMeasurers;
    std::unique_ptr<layout::LayoutEngine> m_defaultEngine;
    std::string m_pathName;
    std::string m_title;
    std::string m_lastError;
    size_t m_loadedTripleCount = 0;
    bool m_modified = false;
    layout::ViewFilter m_viewFilter;
    unsigned m_drawingGeneration = 0;
};

// The process-wide title counter shared by "graph%d" and "query%d".
int& TitleCounter();

}  // namespace document
