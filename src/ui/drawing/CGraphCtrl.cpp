/*
 * Draws a document's graph scene in a scroll area whose range is the drawing's extent at the
 * current zoom, where 100 means one drawing unit per device pixel and Origin() maps window points
 * onto the drawing. Drawings of at least kIndexedNodes nodes use aids: an index, an overview
 * picture, a mini-map image and type colours. With a task runner, a DrawingAidsJob started from
 * paintEvent makes them while a notice shows; otherwise they are made on the UI thread at the
 * first frame that asks. SetScene decides whether every aid is dropped or only the pictures are
 * remade after a 200 ms pause. The mouse handlers share m_drag, which a press sets and a release
 * clears.
 */
#include "ui/drawing/CGraphCtrl.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "layout/LayoutKind.h"
#include "layout/VisualGraphBuilder.h"
#include "render/Minimap.h"
#include "render/Tooltip.h"
#include "render/ZoomRules.h"
#include "ui/common/TaskRunner.h"

namespace ui {

CGraphCtrl::CGraphCtrl(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);  // DrawGraph clears the window itself
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    setFrameShape(QFrame::NoFrame);
    // Each RefreshPictures call restarts this single-shot timer, so a burst of changes gives one
    // StartPicturesRefresh, 200 ms after the last change.
    m_picturesTimer.setSingleShot(true);
    m_picturesTimer.setInterval(200);
    connect(&m_picturesTimer, &QTimer::timeout, this, &CGraphCtrl::StartPicturesRefresh);
}

CGraphCtrl::~CGraphCtrl() {
    // Stops the timer and any worker job while the members their callbacks use still exist.
    StopPreparing();
}

void CGraphCtrl::SetTaskRunner(TaskRunner* tasks, const QString& key) {
    m_tasks = tasks;
    m_taskKey = key;
    // A drawing waiting for the window's layouts (or a stopped worker) to end
    // is prepared once they have.
    if (tasks)
        connect(tasks, &TaskRunner::tasksChanged, this, [this] {
            // The repaint runs paintEvent, which calls AidsReadyOrStarted and so starts the job
            // once the key is idle; a drawing that is already ready needs nothing.
            if (!DrawingReady())
                viewport()->update();
        });
}

void CGraphCtrl::StopPreparing() {
    m_picturesTimer.stop();
    if (m_aidsJob)
        m_aidsJob->Stop();
    // With no job left, the next paint may start a new one through AidsReadyOrStarted.
    m_aidsJob.reset();
}

void CGraphCtrl::SetScene(const GraphScene& scene) {
    // A new generation, graph, objects or extent drops every aid; the same scene with a new
    // selection, highlight or style only refreshes the pictures.
    const bool extentChanged = scene.extent != m_scene.extent;
    if (scene.generation != m_scene.generation || scene.graph != m_scene.graph ||
        scene.objects != m_scene.objects || extentChanged) {
        InvalidateMinimap();
    } else {
        RefreshPictures();
    }
    // Assigned only after the comparisons have read the old scene, and before UpdateScrollBars,
    // whose ContentSize reads the new extent.
    m_scene = scene;
    m_tiles.Clear();  // a selection, highlight or style shows at once
    if (extentChanged)
        UpdateScrollBars();
    viewport()->update();
}

void CGraphCtrl::LayoutApplied() {
    // A layout moves the nodes, so every aid and the scroll range are made again before the view
    // goes to the top-left corner.
    InvalidateMinimap();
    UpdateScrollBars();
    ScrollTo(QPoint(0, 0));
    viewport()->update();
    emit viewChanged();
}

void CGraphCtrl::ShowFirstView() {
    if (Is3D() || !m_scene.graph)
        return;
    // A small drawing is not blown up past real size.
    FitUpTo(100);
    viewport()->update();
    emit viewChanged();
}

void CGraphCtrl::FitUpTo(double largestZoom) {
    // Example: FitZoom 250 for a small drawing with largestZoom 100 gives 100; the anchor (0, 0)
    // leaves the top-left in place until the scroll below.
    SetZoom(std::min(largestZoom, render::FitZoom(viewport()->size(), m_scene.extent)),
            QPoint(0, 0));
    // A drawing too large even at the smallest zoom shows its middle.
    const QSize spare = ContentSize() - viewport()->size();
    // Example: content of 3000 x 800 in a 1000 x 600 window scrolls to (1000, 100); a drawing that
    // fits gives (0, 0), and Margin() centres it.
    ScrollTo(QPoint(std::max(0, spare.width() / 2), std::max(0, spare.height() / 2)));
}

void CGraphCtrl::InvalidateMinimap() {
    // Stopped first: a refresh job reads m_index and m_typeColours through pointers, which the
    // resets below would otherwise pull from under it.
    StopPreparing();
    // A new scene clears a user's cancel, so it is prepared again rather than showing the
    // cancelled notice.
    m_aidsCancelled = false;
    m_minimap.reset();
    m_tiles.Clear();
    m_typeColours.reset();
    m_index.reset();
    m_overview.reset();
}

namespace {

// From this many nodes on, frames and hit tests go through the drawing's
// index and far-out frames show its overview picture.
constexpr size_t kIndexedNodes = 20000;

}  // namespace

bool CGraphCtrl::PreparesOnWorker() const {
    // Needs the runner, a 2D scene and at least kIndexedNodes nodes; smaller drawings, or drawings
    // without a runner, make their aids on the UI thread.
    return m_tasks && m_scene.graph && m_scene.objects && !Is3D() &&
           m_scene.graph->size() >= kIndexedNodes;
}

bool CGraphCtrl::DrawingReady() const {
    // Small drawings are always ready; big ones on a worker are ready only once all four aids are
    // there.
    return !PreparesOnWorker() || (m_index && m_overview && m_minimap && m_typeColours);
}

DrawingAidsInput CGraphCtrl::AidsInput() const {
    DrawingAidsInput input;
    input.graph = m_scene.graph;
    input.objects = ObjectsForWorker(*m_scene.objects);
    input.extent = m_scene.extent;
    input.options = SceneDrawOptions();
    // index and typeColours are left unset here; StartPicturesRefresh points them at the window's
    // own.
    input.indexed = true;
    return input;
}

bool CGraphCtrl::AidsReadyOrStarted() {
    if (DrawingReady())
        return true;
    // A job dropped from the runner's queue (Cancel all) never reports.
    if (m_aidsJob && !m_aidsJob->Ended() && !m_tasks->Busy(m_taskKey)) {
        m_aidsJob.reset();
        // Marked as cancelled, so the notice asks for a click instead of the next paint restarting
        // the job at once.
        m_aidsCancelled = true;
    }
    // A layout of the window runs or waits: its end brings a new drawing.
    // Nothing laid out yet (the first layout was cancelled): nothing to prepare.
    if (m_aidsJob || m_aidsCancelled || m_tasks->Busy(m_taskKey) || !m_scene.laidOut)
        return false;
    // Returns false even after starting: the notice stays until the callback below repaints.
    m_aidsJob = DrawingAidsJob::Start(*m_tasks, m_taskKey, this, AidsInput(),
                                      [this](std::optional<DrawingAids> aids, bool userCancelled) {
                                          m_aidsJob.reset();
                                          if (aids)
                                              TakeAids(std::move(*aids));
                                          else
                                              m_aidsCancelled = userCancelled;
                                          viewport()->update();
                                          emit viewChanged();
                                      });
    return false;
}

void CGraphCtrl::TakeAids(DrawingAids aids) {
    m_typeColours = std::move(aids.typeColours);
    m_index = std::move(aids.index);
    m_overview = std::move(aids.overview);
    m_minimap = std::move(aids.minimap);
    m_tiles.Clear();  // drawn before the type colours came
}

void CGraphCtrl::RefreshPictures() {
    if (!PreparesOnWorker()) {  // made again at the next frame that needs them
        m_overview.reset();
        m_minimap.reset();
        return;
    }
    // Only existing pictures are refreshed; without them a preparation is pending and brings
    // current ones. Five changes 100 ms apart give one refresh, 200 ms after the last.
    if (m_overview || m_minimap)
        m_picturesTimer.start();
}

void CGraphCtrl::StartPicturesRefresh() {
    // Not prepared yet: the preparation brings pictures of the present scene.
    if (!DrawingReady() || !m_index || !m_typeColours)
        return;
    if (m_aidsJob)
        StopPreparing();  // an older refresh: its pictures would be stale
    if (m_tasks->Busy(m_taskKey)) {
        m_picturesTimer.start();  // a layout or an edit runs: ask again later
        return;
    }
    DrawingAidsInput input = AidsInput();
    input.index = &*m_index;  // kept alive: every reset of them stops the job first
    input.typeColours = &*m_typeColours;
    m_aidsJob = DrawingAidsJob::Start(*m_tasks, m_taskKey, this, std::move(input),
                                      [this](std::optional<DrawingAids> aids, bool) {
                                          m_aidsJob.reset();
                                          if (!aids)
                                              return;  // the old pictures stay
                                          m_overview = std::move(aids->overview);
                                          m_minimap = std::move(aids->minimap);
                                          m_tiles.Clear();
                                          viewport()->update();
                                          emit viewChanged();
                                      });
}

QString CGraphCtrl::PreparingNotice() const {
    // Only called while PreparesOnWorker holds, so the graph and the runner are both there.
    const qulonglong nodes = m_scene.graph->size();
    // Checked in this order: a user's cancel, the job running, another task of the key, and lastly
    // a scene not yet laid out.
    if (m_aidsCancelled)
        return QStringLiteral(
                   "Preparing the drawing of %1 nodes was cancelled.\nClick here to prepare it "
                   "again.")
            .arg(nodes);
    if (m_aidsJob)
        return QStringLiteral("Preparing the drawing of %1 nodes...").arg(nodes);
    if (m_tasks->Busy(m_taskKey))
        return QStringLiteral("Laying out %1 nodes...").arg(nodes);
    return QStringLiteral("The %1 nodes are not laid out yet: choose a layout.").arg(nodes);
}

void CGraphCtrl::DrawNotice(QPainter& painter, const QString& text) {
    painter.fillRect(viewport()->rect(), palette().base());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // A 20-pixel inset on each side keeps the wrapped text off the window's edges.
    painter.drawText(viewport()->rect().adjusted(20, 20, -20, -20),
                     Qt::AlignCenter | Qt::TextWordWrap, text);
}

void CGraphCtrl::FrameAids(render::DrawOptions& options) {
    // Below kIndexedNodes nodes, frames are drawn without aids.
    if (!m_scene.graph || !m_scene.objects || m_scene.graph->size() < kIndexedNodes)
        return;
    if (PreparesOnWorker()) {
        // On the worker path nothing is made here: a frame gets the aids only when both have
        // arrived.
        if (m_index && m_overview) {
            options.index = &*m_index;
            options.overview = &*m_overview;
        }
        return;
    }
    // Without a runner, the index and the overview are made on the UI thread at the first frame
    // that needs them; the overview is drawn through the index and the type colours.
    if (!m_index)
        m_index = render::DrawingIndex::Of(*m_scene.graph);
    if (!m_overview) {
        render::DrawOptions overviewOptions = SceneDrawOptions();
        overviewOptions.typeColours = &SceneTypeColours();
        overviewOptions.index = &*m_index;
        m_overview =
            render::Overview::Of(*m_scene.graph, *m_scene.objects, m_scene.extent, overviewOptions);
    }
    options.index = &*m_index;
    options.overview = &*m_overview;
}

bool CGraphCtrl::ShowsDots() const {
    // m_zoom is a percentage, so m_zoom / 100.0 is the scale that is compared with
    // kDotsBelowScale.
    return !Is3D() && m_scene.graph && m_zoom / 100.0 < render::kDotsBelowScale &&
           m_scene.graph->size() > render::kDotsAboveNodes;
}

const render::TypeColours& CGraphCtrl::SceneTypeColours() {
    // Until the worker brings them: no colours rather than a frozen window.
    static const render::TypeColours none;
    // The empty set is static, so the reference returned stays valid.
    if (!m_typeColours && PreparesOnWorker())
        return none;
    // Made once and kept until InvalidateMinimap resets it.
    if (!m_typeColours)
        m_typeColours =
            m_scene.graph ? render::TypeColours::Of(*m_scene.graph) : render::TypeColours{};
    return *m_typeColours;
}

const QImage* CGraphCtrl::MinimapImage() {
    if (Is3D() || !m_scene.graph || !m_scene.objects)
        return nullptr;
    // On the worker path this may start the job, and it returns null until the job has delivered.
    if (PreparesOnWorker() && !AidsReadyOrStarted())
        return nullptr;
    if (!m_minimap) {
        render::DrawOptions options = SceneDrawOptions();
        options.typeColours = &SceneTypeColours();
        FrameAids(options);
        m_minimap = MakeMinimapImage(*m_scene.graph, *m_scene.objects, m_scene.extent, options);
    }
    // A null image from MakeMinimapImage is kept, so it is not made again, and it is reported as
    // no image.
    return m_minimap->isNull() ? nullptr : &*m_minimap;
}

bool CGraphCtrl::Is3D() const {
    return m_scene.layoutKind == layout::k3D;
}

QPoint CGraphCtrl::ScrollPosition() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QPoint CGraphCtrl::Margin() const {
    // Example: an 800 x 600 window over 400 x 200 of content gives (200, 200); content wider than
    // the window gives 0 on that axis.
    const QSize spare = viewport()->size() - ContentSize();
    return QPoint(std::max(0, spare.width() / 2), std::max(0, spare.height() / 2));
}

QPoint CGraphCtrl::Origin() const {
    // With that margin and scroll (0, 0) the origin is (-200, -200), so the drawing's top-left
    // sits 200 pixels into the window.
    return ScrollPosition() - Margin();
}

QSize CGraphCtrl::ClientSize() const {
    return viewport()->size();
}

QPoint CGraphCtrl::WindowToDrawing(QPoint window) const {
    return render::WindowToDrawing(window, Origin(), m_zoom);
}

const layout::CGraphNode* CGraphCtrl::NodeAtWindow(QPoint window) const {
    if (!m_scene.graph || Is3D())
        return nullptr;
    const QPoint p = WindowToDrawing(window);
    // The index is used when there is one; otherwise layout::NodeAt searches the graph.
    if (m_index)
        return m_index->NodeAt(QPointF(p));
    return layout::NodeAt(*static_cast<const layout::VisualGraph*>(m_scene.graph),
                          static_cast<float>(p.x()), static_cast<float>(p.y()));
}

QString CGraphCtrl::ToolTipAt(QPoint window) const {
    return QString::fromStdString(render::TooltipText(NodeAtWindow(window)));
}

render::DrawOptions CGraphCtrl::SceneDrawOptions() const {
    render::DrawOptions options;
    options.highlightMode = m_scene.highlightMode;
    options.curvedLinks = render::CurvedLinksFor(m_scene.layoutKind);
    return options;
}

QSize CGraphCtrl::ContentSize() const {
    // Truncated to whole pixels: an extent of 1000 x 500 at zoom 25 gives 250 x 125.
    return QSize(static_cast<int>(m_scene.extent.width() * m_zoom / 100),
                 static_cast<int>(m_scene.extent.height() * m_zoom / 100));
}

void CGraphCtrl::UpdateScrollBars() {
    const QSize content = ContentSize();
    const QSize client = viewport()->size();
    horizontalScrollBar()->setPageStep(client.width());
    verticalScrollBar()->setPageStep(client.height());
    // A drawing smaller than the window gets a range from 0 to 0 and is centred by Margin()
    // instead.
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - client.width()));
    verticalScrollBar()->setRange(0, std::max(0, content.height() - client.height()));
}

void CGraphCtrl::ScrollTo(QPoint devicePosition) {
    horizontalScrollBar()->setValue(devicePosition.x());
    verticalScrollBar()->setValue(devicePosition.y());
}

void CGraphCtrl::ScrollToDrawing(QPointF drawingPoint) {
    // Puts drawingPoint at the window's top-left corner; for example (300, 40) at zoom 50 scrolls
    // to (150, 20).
    ScrollTo(QPoint(static_cast<int>(std::lround(drawingPoint.x() * m_zoom / 100.0)),
                    static_cast<int>(std::lround(drawingPoint.y() * m_zoom / 100.0))));
}

void CGraphCtrl::SetZoom(double zoom, QPoint anchor) {
    zoom = render::ClampZoom(zoom);
    // An unchanged zoom emits no signals.
    if (zoom == m_zoom)
        return;
    const QPointF scroll = Origin();
    // Example: zoom 100 to 200, anchor (100, 100), origin (0, 0): drawing point (100, 100) becomes
    // device (200, 200), so the scroll goes to (100, 100) and the point stays under the anchor.
    const QPointF drawing = (QPointF(anchor) + scroll) * 100.0 / m_zoom;
    m_zoom = zoom;
    // The range is widened before ScrollTo, since the scroll bars clamp a value to their range.
    UpdateScrollBars();
    const QPointF device = drawing * m_zoom / 100.0 - QPointF(anchor);
    ScrollTo(QPoint(static_cast<int>(std::lround(device.x())),
                    static_cast<int>(std::lround(device.y()))));
    viewport()->update();
    emit zoomChanged(m_zoom);
    emit viewChanged();
}

bool CGraphCtrl::ShowsWholeDrawing() const {
    const QSize content = ContentSize();
    return content.width() <= viewport()->width() && content.height() <= viewport()->height();
}

bool CGraphCtrl::CanZoomIn() const {
    return render::CanZoomIn(m_zoom);
}
bool CGraphCtrl::CanZoomOut() const {
    return render::CanZoomOut(m_zoom);
}
bool CGraphCtrl::CanRealSize() const {
    return render::CanRealSize(m_zoom);
}

void CGraphCtrl::ZoomIn() {
    if (Is3D() || !CanZoomIn())
        return;
    // Anchored at the window's centre, so the middle of the view stays put.
    SetZoom(render::ZoomInStep(m_zoom), viewport()->rect().center());
}

void CGraphCtrl::ZoomOut() {
    if (Is3D() || !CanZoomOut())
        return;
    SetZoom(render::ZoomOutStep(m_zoom), viewport()->rect().center());
}

void CGraphCtrl::ZoomToFit() {
    if (Is3D())
        return;
    FitUpTo(render::kMaxZoom);
}

void CGraphCtrl::RealSize() {
    if (Is3D())
        return;
    // Anchored at the window's top-left corner.
    SetZoom(100, QPoint(0, 0));
}

void CGraphCtrl::SetRubberBandMode(bool on) {
    if (on == m_rubberBandMode)
        return;
    // Emits only when the mode actually changes.
    m_rubberBandMode = on;
    emit rubberBandModeChanged(on);
}

bool CGraphCtrl::ZoomToWindowRect(const QRect& windowRect) {
    return !Is3D() && ZoomDrawingToWindowRect(windowRect);
}

bool CGraphCtrl::ZoomDrawingToWindowRect(const QRect& windowRect) {
    const QRect r = windowRect.normalized();
    // Rectangles narrower or lower than kMinRubberBand pixels count as a stray drag, not a zoom.
    if (r.width() < render::kMinRubberBand || r.height() < render::kMinRubberBand)
        return false;
    const QPointF scroll = Origin();
    // The rectangle in drawing units: at zoom 200 with origin (0, 0), a window rectangle at (100,
    // 50) of 200 x 100 becomes (50, 25) of 100 x 50.
    const QRectF drawing((QPointF(r.topLeft()) + scroll) * 100.0 / m_zoom,
                         QSizeF(r.size()) * 100.0 / m_zoom);
    const double zoom = render::RubberBandZoom(
        viewport()->size(), QSize(std::max(1, static_cast<int>(std::ceil(drawing.width()))),
                                  std::max(1, static_cast<int>(std::ceil(drawing.height())))));
    // A zoom that is not positive is refused; m_zoom is then set directly, not through SetZoom.
    if (zoom <= 0)
        return false;
    const double old = m_zoom;
    m_zoom = zoom;
    UpdateScrollBars();
    // The rectangle's centre goes to the window's centre.
    const QPointF centre = drawing.center() * m_zoom / 100.0 - QPointF(viewport()->rect().center());
    ScrollTo(QPoint(static_cast<int>(std::lround(centre.x())),
                    static_cast<int>(std::lround(centre.y()))));
    viewport()->update();
    if (old != m_zoom)
        emit zoomChanged(m_zoom);
    emit viewChanged();
    return true;
}

void CGraphCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    // With no scene, or in 3D, the 2D window shows plain white.
    if (!m_scene.graph || !m_scene.objects || Is3D()) {
        painter.fillRect(viewport()->rect(), Qt::white);
        return;
    }
    // A big drawing that is still being prepared shows the notice instead of a frame.
    if (PreparesOnWorker() && !AidsReadyOrStarted()) {
        DrawNotice(painter, PreparingNotice());
        return;
    }
    const QPoint scroll = Origin();
    render::DrawOptions options = SceneDrawOptions();
    // Limits the frame to the part of the drawing under the window.
    options.visible = render::VisibleDrawingRect(scroll, viewport()->size(), m_zoom);
    options.typeColours = &SceneTypeColours();
    FrameAids(options);
    render::DrawFrame(painter, *m_scene.graph, *m_scene.objects, options, scroll,
                      viewport()->size(), m_zoom / 100.0, m_tiles);
    // Painting ends before viewChanged, so its slots run with no painter open on the viewport.
    painter.end();
    emit viewChanged();
}

void CGraphCtrl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A new window size changes the page steps and the scroll ranges.
    UpdateScrollBars();
    emit viewChanged();
}

void CGraphCtrl::scrollContentsBy(int, int) {
    // The viewport is redrawn from Origin() rather than shifted, so dx and dy are not needed.
    viewport()->update();
    emit viewChanged();
}

namespace {

// The rectangle spanned by a drag from `a` to `b`, as wide as the mouse moved.
QRect DragRect(QPoint a, QPoint b) {
    // Unlike QRect(a, b), whose size includes both corners, the size is the bare difference: (10,
    // 10) to (30, 40) gives 20 x 30.
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QSize(std::abs(a.x() - b.x()), std::abs(a.y() - b.y())));
}

}  // namespace

void CGraphCtrl::StartRubberBand(QPoint at) {
    m_drag = Drag::RubberBand;
    m_dragStart = at;
    // Made once as a child of the viewport and reused for every drag.
    if (!m_rubberBand)
        m_rubberBand = new QRubberBand(QRubberBand::Rectangle, viewport());
    m_rubberBand->setGeometry(QRect(at, QSize()));
    m_rubberBand->show();
}

void CGraphCtrl::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // A press outside the viewport, or while another drag runs, is ignored.
    if (!viewport()->rect().contains(at) || Is3D() || m_drag != Drag::None)
        return;
    // Nothing to click on while the drawing is prepared; after a cancel a
    // click prepares it again.
    if (!DrawingReady()) {
        // The click only clears the cancel; the repaint then restarts the preparation.
        if (m_aidsCancelled && event->button() == Qt::LeftButton) {
            m_aidsCancelled = false;
            viewport()->update();
        }
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    switch (event->button()) {
        case Qt::MiddleButton:
            StartRubberBand(at);
            return;
        case Qt::RightButton:
            emit contextMenuRequested(event->globalPosition().toPoint());
            return;
        case Qt::LeftButton:
            break;
        default:
            return;
    }
    // Rubber-band mode or Shift turns a left press into a rubber band before any selection is
    // tried.
    if (m_rubberBandMode || (mods & Qt::ShiftModifier)) {
        StartRubberBand(at);
        return;
    }
    const bool toggle = mods & Qt::ControlModifier;
    bool changed = false;
    // The handler gets the point in drawing units; without a handler nothing is selected and the
    // press pans.
    if (m_selectHandler && m_scene.graph)
        changed = m_selectHandler(WindowToDrawing(at), toggle);
    if (changed) {
        viewport()->update();
        return;
    }
    if (!toggle) {  // nothing to select here: drag the drawing
        m_drag = Drag::Pan;
        m_dragStart = at;
        // The scroll position at the press is kept, so the pan is measured from where it began.
        m_dragScroll = ScrollPosition();
        viewport()->setCursor(Qt::ClosedHandCursor);
    }
}

void CGraphCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click has selected the node; the second opens it. Anywhere
    // else a double click is two clicks, as it always was.
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier && !Is3D() &&
        m_drag == Drag::None && m_scene.graph && DrawingReady() &&
        viewport()->rect().contains(at)) {
        const QPoint drawing = WindowToDrawing(at);
        // Hit-tests the graph directly, not through the index that NodeAtWindow uses.
        if (layout::NodeAt(*m_scene.graph, static_cast<float>(drawing.x()),
                           static_cast<float>(drawing.y())) != nullptr) {
            emit nodeDoubleClicked(drawing);
            return;
        }
    }
    // Any other double click acts as a press.
    mousePressEvent(event);
}

void CGraphCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (m_drag == Drag::Pan) {
        // Example: from scroll (100, 0), a drag 30 pixels to the right scrolls to (70, 0), so the
        // drawing follows the pointer.
        ScrollTo(m_dragScroll - (at - m_dragStart));
    } else if (m_drag == Drag::RubberBand && m_rubberBand) {
        m_rubberBand->setGeometry(DragRect(m_dragStart, at));
    }
}

void CGraphCtrl::mouseReleaseEvent(QMouseEvent* event) {
    const Drag drag = m_drag;
    // A release of any button ends the drag, whichever button began it.
    m_drag = Drag::None;
    if (drag == Drag::Pan) {
        viewport()->unsetCursor();
    } else if (drag == Drag::RubberBand) {
        if (m_rubberBand)
            m_rubberBand->hide();
        // The mode ends only after a real zoom; a rectangle too small to zoom leaves it on.
        if (ZoomToWindowRect(DragRect(m_dragStart, event->position().toPoint())))
            SetRubberBandMode(false);
    }
}

void CGraphCtrl::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // Zoom around the pointer: the drawing point under it stays put.
        event->accept();
        if (Is3D() || !m_scene.graph)
            return;
        // The fit zoom is passed to WheelZoom along with the wheel delta.
        const double fit = render::FitZoom(viewport()->size(), m_scene.extent);
        SetZoom(render::WheelZoom(m_zoom, event->angleDelta().y(), fit),
                event->position().toPoint());
        return;
    }
    if (event->modifiers() & Qt::ShiftModifier) {
        // Shift with the wheel is accepted, so the scroll area does not scroll.
        event->accept();
        return;
    }
    // Without these modifiers the scroll area scrolls as usual.
    QAbstractScrollArea::wheelEvent(event);
}

bool CGraphCtrl::viewportEvent(QEvent* event) {
    // No tool-tips are shown while the drawing is being prepared.
    if (event->type() == QEvent::ToolTip && DrawingReady()) {
        auto* help = static_cast<QHelpEvent*>(event);
        const layout::CGraphNode* node = NodeAtWindow(help->pos());
        const QString text = QString::fromStdString(render::TooltipText(node));
        if (text.isEmpty()) {
            // An empty text hides any tool-tip that is still shown.
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        // Shown as plain text: a literal may hold markup.
        const QString shown = QStringLiteral("<p style='white-space:pre'>") +
                              text.toHtmlEscaped().replace('\n', "<br>") + QStringLiteral("</p>");
        const QPoint scroll = Origin();
        // The node's box in window pixels: left 200 at zoom 50 with origin x 20 gives x 80; the
        // tip hides once the pointer leaves this box.
        const QRect area(QPoint(static_cast<int>(node->left * m_zoom / 100) - scroll.x(),
                                static_cast<int>(node->top * m_zoom / 100) - scroll.y()),
                         QSize(static_cast<int>(std::ceil(node->width * m_zoom / 100)),
                               static_cast<int>(std::ceil(node->height * m_zoom / 100))));
        // Shown for up to 10 000 ms.
        QToolTip::showText(help->globalPos(), shown, viewport(), area, 10000);
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace ui
