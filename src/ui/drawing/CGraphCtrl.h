#pragma once
// The 2D drawing window of a graph view: a scroll area that draws a document's
// visual graph at a zoom from 0.01 to 1000 % (100 = one drawing unit per pixel).
//
// The window does not own the graph: the document view hands it a GraphScene
// (plain pointers into the document) and tells it when a layout ran. Zoom
// commands are slots; their enable rules are the Can* queries. While the scene
// shows the 3D layout, the view commands, tool-tips and mouse do nothing.
//
// Mouse: left click selects through the select handler (Ctrl+click toggles); a
// click that changes nothing drags the drawing; middle drag (or Shift+left
// drag, or left drag in rubber-band mode) zooms to the dragged rectangle; the
// wheel scrolls, with Ctrl held zooms around the pointer, with Shift does nothing.
#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>

#include "layout/LayoutKind.h"
#include "layout/VisualGraph.h"
#include "render/DrawGraph.h"
#include "render/DrawingObjects.h"
#include "render/FrameTiles.h"
#include "render/TypeColours.h"
#include "ui/drawing/DrawingAids.h"

class QRubberBand;

namespace ui {

class TaskRunner;

// What the window draws; pointers into the document, which outlives the window.
struct GraphScene {
    layout::VisualGraph* graph = nullptr;
    const render::DrawingObjects* objects = nullptr;
    QSize extent{50, 50};  // the drawing's size in drawing units (m_extent)
    layout::LayoutKind layoutKind = layout::kForceDirected;  // the document's LayoutKind()
    int highlightMode = render::kOutEdges;
    // The document's drawing generation: when it moves (a layout, a prefix
    // change), the mini-map image is made again.
    unsigned generation = 0;
    // False until a layout has placed the nodes (a first layout cancelled).
    bool laidOut = true;
};

class CGraphCtrl : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Called for a left click at a point in drawing units; `toggle` for Ctrl+click.
    // Returns whether the selection changed (the window then repaints).
    using SelectHandler = std::function<bool(QPoint drawingPoint, bool toggle)>;

    explicit CGraphCtrl(QWidget* parent = nullptr);
    ~CGraphCtrl() override;

    // A new scene (or the same scene after a selection, style or mode change):
    // repaints, keeps zoom and scroll position.
    void SetScene(const GraphScene& scene);
    const GraphScene& Scene() const { return m_scene; }
    void SetSelectHandler(SelectHandler handler) { m_selectHandler = std::move(handler); }

    // After a 2D layout: the scroll area becomes the new extent, the view shows
    // the top-left corner, and the mini-map image is made again.
    void LayoutApplied();
    // Shows the drawing as a window should right after a layout: all of it,
    // fitted to the window but never above real size.
    void ShowFirstView();
    // Drops the mini-map image (after a change of prefixes or anything else that
    // changes the picture); the next MinimapImage() makes it again.
    void InvalidateMinimap();
    // The reduced image of the whole drawing; null in 3D or without a graph.
    const QImage* MinimapImage();
    // Big drawings: their index, overview and mini-map image are made on a
    // worker of `tasks` under `key` (the window's layout key), with a notice
    // in the window until they are there. Without it they are made at the
    // first paint, as for small drawings.
    void SetTaskRunner(TaskRunner* tasks, const QString& key);
    // Ends the making of those on the worker and waits until it no longer
    // reads the graph: called before the graph changes. It starts again at
    // the next paint.
    void StopPreparing();
    // Whether the window draws the scene itself (not a notice that it is
    // still being prepared).
    bool DrawingReady() const;

    bool Is3D() const;
    // Zoomed out so far that nodes are dots coloured by type.
    bool ShowsDots() const;
    // The dots' colours for the scene (made once per drawing generation).
    const render::TypeColours& SceneTypeColours();
    double Zoom() const { return m_zoom; }
    QPoint ScrollPosition() const;  // device pixels
    QSize ClientSize() const;
    // A drawing smaller than the window is shown in its middle: the blank
    // left and above it (device pixels; (0, 0) when it fills the window).
    QPoint Margin() const;
    // Where the window's top left corner lies on the zoomed drawing (device
    // pixels): the scroll position less the margin.
    QPoint Origin() const;
    // A point of the window (viewport coordinates) in drawing units (through
    // the origin, so the margin of a small drawing counts).
    QPoint WindowToDrawing(QPoint window) const;
    // The node under a window point, if any.
    const layout::CGraphNode* NodeAtWindow(QPoint window) const;
    // The tool-tip text for a window point; empty when there is none.
    QString ToolTipAt(QPoint window) const;

    // Zoom to `zoom` (clamped to 0.01..1000) keeping the drawing point under
    // `anchor` (window coordinates) in place.
    void SetZoom(double zoom, QPoint anchor);
    void ScrollTo(QPoint devicePosition);
    void ScrollToDrawing(QPointF drawingPoint);
    // Zoom so that `windowRect` (viewport coordinates) fills the window; rectangles
    // smaller than 15 x 15 pixels are ignored. Returns whether it zoomed.
    bool ZoomToWindowRect(const QRect& windowRect);
    // The same while the 3D view is shown: the 3D view's middle-button
    // rectangle zooms this hidden window, which shows when 2D comes back.
    bool ZoomDrawingToWindowRect(const QRect& windowRect);

    // Enable rules of the view commands.
    bool CanZoomIn() const;
    bool CanZoomOut() const;
    bool CanZoomToFit() const { return true; }
    // The whole drawing is in the window: false for one too large even at the
    // smallest zoom, which Fit shows by its middle.
    bool ShowsWholeDrawing() const;
    bool CanRealSize() const;
    bool RubberBandMode() const { return m_rubberBandMode; }

    // Drawing options the window uses for the scene (also for exports of what it shows).
    render::DrawOptions SceneDrawOptions() const;

public slots:
    void ZoomIn();
    void ZoomOut();
    void ZoomToFit();
    void RealSize();
    // While on, a left drag zooms to the dragged rectangle; it turns itself off
    // after one zoom.
    void SetRubberBandMode(bool on);

signals:
    // The window painted, scrolled or zoomed: the mini-map repaints.
    void viewChanged();
    void zoomChanged(double zoom);
    void rubberBandModeChanged(bool on);
    // Right click: the view shows its Edit popup menu at `globalPos`.
    void contextMenuRequested(QPoint globalPos);
    // A double click with the left button at a point of the drawing (in
    // drawing units) where a node lies.
    void nodeDoubleClicked(QPoint drawingPoint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    enum class Drag { None, Pan, RubberBand };
    void UpdateScrollBars();
    QSize ContentSize() const;  // device pixels at the current zoom
    void StartRubberBand(QPoint at);
    // Zooms so that the whole drawing shows, at most `largestZoom`.
    void FitUpTo(double largestZoom);

    GraphScene m_scene;
    SelectHandler m_selectHandler;
    double m_zoom = 100;
    bool m_rubberBandMode = false;
    Drag m_drag = Drag::None;
    QPoint m_dragStart;
    QPoint m_dragScroll;
    QRubberBand* m_rubberBand = nullptr;
    std::optional<QImage> m_minimap;
    std::optional<render::TypeColours> m_typeColours;
    // Big drawings only: where the nodes lie, and a picture of the whole, both
    // made again with the mini-map (FrameAids()).
    std::optional<render::DrawingIndex> m_index;
    std::optional<render::Overview> m_overview;
    // Frames of dots of a big drawing, kept while panning; dropped with every
    // change of the scene.
    render::FrameTiles m_tiles;
    // Sets the index and the overview of a big drawing into `options`.
    void FrameAids(render::DrawOptions& options);
    // Big drawings with a task runner: the aids come from a worker.
    bool PreparesOnWorker() const;
    // Starts the worker when none runs and nothing else of the window's key
    // does; false while they are not there.
    bool AidsReadyOrStarted();
    // What the worker makes the aids of: the scene as it is now.
    DrawingAidsInput AidsInput() const;
    void TakeAids(DrawingAids aids);
    // A selection or highlight changes how boxes look in the pictures of the
    // whole too: they are made again, a big drawing's on the worker (the old
    // ones shown meanwhile) once a burst of changes has settled.
    void RefreshPictures();
    void StartPicturesRefresh();
    QTimer m_picturesTimer;
    void DrawNotice(QPainter& painter, const QString& text);
    // What the window says instead of the drawing while it is not ready.
    QString PreparingNotice() const;

    QPointer<TaskRunner> m_tasks;
    QString m_taskKey;
    std::shared_ptr<DrawingAidsJob> m_aidsJob;
    bool m_aidsCancelled = false;  // by the user: prepared again on a click
};

}  // namespace ui
