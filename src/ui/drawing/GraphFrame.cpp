/*
 * Builds one graph window around a shared document. The constructor makes the drawing objects and
 * text measurer from the document's style, puts the 2D drawing window in a stacked layout, and
 * wires its clicks to the document's selection and to expandRequested. SceneChanged is the one
 * path by which document state reaches the screen: it hands the 2D window a fresh GraphScene, and
 * when the layout kind is 3D it switches the stack to the 3D page, which Make3DPage makes on first
 * need. The right-click menu, from either view, comes from MakeEditMenu and AddNodeEdits, whose
 * actions find their node again by index.
 */
#include "ui/drawing/GraphFrame.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QStackedLayout>

#include "ui/drawing/DrawingController.h"
#include "ui/drawing/GraphView3D.h"

#include "document/UrlTitle.h"
#include "store/UrlParts.h"

namespace ui {

namespace {
// Serials start at 1 and only grow, so the first window's layout key is "layout:1".
unsigned NextFrameSerial() {
    static unsigned serial = 0;
    return ++serial;
}
}  // namespace

CGraphFrame::CGraphFrame(std::shared_ptr<document::COrbDoc> doc, QWidget* parent)
    : QWidget(parent),
      m_doc(std::move(doc)),
      m_serial(NextFrameSerial()),
      m_ctrl(new ui::CGraphCtrl(this)),
      m_stack(new QStackedLayout(this)),
      m_controller(new DrawingController(*this)) {
    // Closing the tab deletes the window, so the destructor runs and detaches it from the
    // document.
    setAttribute(Qt::WA_DeleteOnClose);
    // The measurer is made from the rebuilt objects, so they come first; the document gets only
    // the raw pointer while m_measurer keeps ownership.
    m_objects = render::RebuildDrawingObjects(m_doc->CurrentStyle());
    m_measurer = std::make_unique<render::QtTextMeasurer>(m_objects);
    m_doc->SetTextMeasurer(m_measurer.get());
    m_stack->setContentsMargins(0, 0, 0, 0);
    // The 2D window is the stack's first page; the 3D page joins only when a 3D layout is first
    // shown.
    m_stack->addWidget(m_ctrl);
    connect(m_ctrl, &ui::CGraphCtrl::contextMenuRequested, this, &CGraphFrame::ShowEditPopup);
    // A click selects the node under it, Ctrl+click toggles it.
    m_ctrl->SetSelectHandler([this](QPoint at, bool toggle) {
        const float x = static_cast<float>(at.x()), y = static_cast<float>(at.y());
        // When the document reports no change, the handler returns false and neither repaints nor
        // signals.
        if (!(toggle ? m_doc->ToggleAt(x, y) : m_doc->SelectAt(x, y)))
            return false;
        SceneChanged();
        emit selectionChanged();
        return true;
    });
    // A double click on a resource opens it: its neighbourhood joins the drawing.
    connect(m_ctrl, &ui::CGraphCtrl::nodeDoubleClicked, this, [this](QPoint at) {
        const layout::CGraphNode* node =
            m_doc->NodeAt(static_cast<float>(at.x()), static_cast<float>(at.y()));
        // Literals cannot be expanded; the index is taken unchecked because the node was just
        // found in the same graph.
        if (node && !node->IsLiteral())
            emit expandRequested(static_cast<qsizetype>(*document::IndexOf(m_doc->m_graph, node)));
    });
    // Paints the document's initial state.
    SceneChanged();
}

QMenu* CGraphFrame::MakeEditMenu(QPoint globalAt) {
    // Copy takes the node under the mouse (its IRI or literal), or the
    // selection's statements; the drawing cannot be edited, so there is no Cut
    // or Paste. Select neighbours grows the selection along the highlighted links.
    auto* menu = new QMenu(this);
    // In the 3D view no 2D hit test is made, so node is null and every node action stays disabled.
    const layout::CGraphNode* node = Is3D() ? nullptr : NodeAtGlobal(globalAt);
    QAction* copy = menu->addAction(node && node->IsLiteral() ? QStringLiteral("&Copy Literal")
                                                              : QStringLiteral("&Copy IRI"));
    copy->setObjectName(QStringLiteral("copyNode"));
    copy->setEnabled(node != nullptr);
    if (node) {
        // The text is taken now, by value, so the clipboard gets what was under the mouse when the
        // menu opened.
        const QString text = QString::fromStdString(document::NodeClipboardText(*node));
        connect(copy, &QAction::triggered, this,
                [text] { QGuiApplication::clipboard()->setText(text); });
    }
    const size_t selected = document::SelectedCount(m_doc->m_graph);
    // With 3 of 10 nodes selected both selection actions are enabled; with 0 or all 10 they are
    // disabled.
    const bool partial = selected > 0 && selected < m_doc->m_graph.size();
    QAction* statements = menu->addAction(QStringLiteral("Copy Selection as &N-Triples"));
    statements->setObjectName(QStringLiteral("copySelection"));
    statements->setEnabled(partial);
    connect(statements, &QAction::triggered, this, [this] {
        QGuiApplication::clipboard()->setText(
            QString::fromStdString(document::SelectionNTriples(m_doc->m_graph)));
    });
    menu->addSeparator();
    QAction* neighbours = menu->addAction(QStringLiteral("Select &neighbours"));
    neighbours->setObjectName(QStringLiteral("selectNeighbours"));
    neighbours->setEnabled(partial);
    connect(neighbours, &QAction::triggered, this, [this] {
        // Repaints and signals only when SelectNeighbours reports that the selection grew.
        if (m_doc->SelectNeighbours()) {
            SceneChanged();
            emit selectionChanged();
        }
    });
    AddNodeEdits(*menu, node);
    return menu;
}

void CGraphFrame::ShowEditPopup(QPoint at) {
    // The caller owns the menu from MakeEditMenu, so it is deleted once exec returns.
    std::unique_ptr<QMenu> menu(MakeEditMenu(at));
    menu->exec(at);
}

const layout::CGraphNode* CGraphFrame::NodeAtGlobal(QPoint globalPos) const {
    // Two steps: global screen position to viewport pixels, then to the drawing coordinates that
    // NodeAt tests against.
    const QPoint drawing = m_ctrl->WindowToDrawing(m_ctrl->viewport()->mapFromGlobal(globalPos));
    return m_doc->NodeAt(static_cast<float>(drawing.x()), static_cast<float>(drawing.y()));
}

void CGraphFrame::AddNodeEdits(QMenu& menu, const layout::CGraphNode* node) {
    menu.addSeparator();
    QAction* expand = menu.addAction(node && node->IsMore() ? QStringLiteral("&Expand (next page)")
                                                            : QStringLiteral("&Expand"));
    expand->setObjectName(QStringLiteral("expandNode"));
    // Expand needs a non-literal node and a controller that allows edits.
    expand->setEnabled(node && !node->IsLiteral() && m_controller->CanEdit());
    QAction* collapse = menu.addAction(QStringLiteral("Co&llapse"));
    collapse->setObjectName(QStringLiteral("collapseNode"));
    collapse->setEnabled(node && m_controller->CanCollapse(*node));
    QAction* remove = menu.addAction(QStringLiteral("&Remove from drawing"));
    remove->setObjectName(QStringLiteral("removeFromDrawing"));
    remove->setEnabled(node && m_controller->CanEdit());
    // With no node the three actions stay in the menu, disabled and unconnected.
    if (!node)
        return;
    // The menu runs its own loop: the node is found again by its place when chosen.
    const size_t index = *document::IndexOf(m_doc->m_graph, node);
    connect(expand, &QAction::triggered, this, [this, index] {
        // The index is checked again when the action fires, since the graph may have shrunk while
        // the menu was open.
        if (index < m_doc->m_graph.size())
            emit expandRequested(static_cast<qsizetype>(index));
    });
    connect(collapse, &QAction::triggered, this, [this, index] {
        if (index < m_doc->m_graph.size())
            m_controller->Collapse(m_doc->m_graph[index]);
    });
    connect(remove, &QAction::triggered, this, [this, index] {
        if (index < m_doc->m_graph.size())
            m_controller->RemoveFromDrawing(m_doc->m_graph[index]);
    });
}

CGraphFrame::~CGraphFrame() {
    // The document can outlive the window through DocumentHandle, so each pointer it holds into
    // this window is cleared here.
    m_doc->SetBeforeChange(nullptr);
    m_ctrl->StopPreparing();
    m_doc->SetTextMeasurer(nullptr);
    m_doc->SetLayoutEngine(nullptr);
}

QString CGraphFrame::LayoutTaskKey() const {
    // Serial 3 gives "layout:3".
    return QStringLiteral("layout:%1").arg(m_serial);
}

bool CGraphFrame::Has3DScene() const {
    // A scene with 12 positions for a graph of 13 nodes counts as stale and returns false.
    return m_scene3d && m_scene3d->positions.size() == m_doc->m_graph.size();
}

void CGraphFrame::Set3DScene(render::Scene3D scene) {
    m_scene3d = std::move(scene);
    if (m_view3d) {
        // The view keeps a pointer into m_scene3d; assigning to the optional keeps its storage, so
        // the pointer stays valid.
        m_view3d->SetScene(&*m_scene3d);
        m_view3d->FitScene();
    }
}

void CGraphFrame::Make3DPage() {
    if (m_page3d)
        return;
    if (PlatformHasOpenGLWidgets()) {
        m_view3d = new CGraphView3D;
        // Scene3D() may be null here; the view then shows an empty scene.
        m_view3d->SetScene(Scene3D());
        m_view3d->FitScene();
        connect(m_view3d, &CGraphView3D::contextMenuRequested, this, &CGraphFrame::ShowEditPopup);
        // The middle-button rectangle zooms the hidden 2D window.
        connect(m_view3d, &CGraphView3D::rubberBandDragged, this,
                [this](QRect rect) { m_ctrl->ZoomDrawingToWindowRect(rect); });
        m_page3d = m_view3d->Container(this);
    } else {
        // On offscreen or minimal platforms a label takes the 3D page's place.
        auto* notice = new QLabel(QStringLiteral("The 3D view needs an OpenGL display."), this);
        notice->setAlignment(Qt::AlignCenter);
        m_page3d = notice;
    }
    // The page joins the stack once; SceneChanged chooses which page shows.
    m_stack->addWidget(m_page3d);
}

void CGraphFrame::SetLayoutEngine(std::unique_ptr<layout::LayoutEngine> engine) {
    // Kept shared so EngineHandle can keep the engine alive for work on another thread; the
    // document gets only the raw pointer.
    m_engine = std::move(engine);
    m_doc->SetLayoutEngine(m_engine.get());
}

QString CGraphFrame::TabTitle() const {
    // The password is stripped before the title is derived, so it cannot reach the tab.
    return QString::fromStdString(document::TabTitleFor(store::StripUrlPassword(m_doc->Title())));
}

QString CGraphFrame::TabToolTip() {
    return QString::fromStdString(store::StripUrlPassword(m_doc->DisplayName()));
}

void CGraphFrame::StyleChanged(bool remeasure) {
    // Same order as the constructor: objects first, then the measurer made from them, then the
    // document's pointer.
    m_objects = render::RebuildDrawingObjects(m_doc->CurrentStyle());
    m_measurer = std::make_unique<render::QtTextMeasurer>(m_objects);
    m_doc->SetTextMeasurer(m_measurer.get());
    // When false only the look changed, so node boxes and the drawing are kept.
    if (remeasure) {
        m_doc->MeasureNodes();
        m_doc->InvalidateDrawing();
    }
    m_ctrl->InvalidateMinimap();
    SceneChanged();
}

void CGraphFrame::SceneChanged() {
    // The scene holds pointers into the document and m_objects rather than copies.
    ui::GraphScene scene;
    scene.graph = &m_doc->m_graph;
    scene.objects = &m_objects;
    scene.extent = QSize(m_doc->m_extent.width, m_doc->m_extent.height);
    scene.layoutKind = m_doc->LayoutKind();
    scene.highlightMode = m_doc->HighlightMode();
    scene.generation = m_doc->DrawingGeneration();
    scene.laidOut = m_doc->LaidOut();
    m_ctrl->SetScene(scene);
    // The 2D window always gets the scene, even in 3D, because the 3D view's middle-button
    // rectangle zooms it.
    if (Is3D()) {
        Make3DPage();
        m_stack->setCurrentWidget(m_page3d);
    } else {
        m_stack->setCurrentWidget(m_ctrl);
    }
}

void CGraphFrame::ShowSavedView(const document::DrawingView& view) {
    SceneChanged();
    m_ctrl->LayoutApplied();
    // The zoom is set before the scroll so the saved offsets are applied at the saved zoom.
    m_ctrl->SetZoom(view.zoom, QPoint(0, 0));
    m_ctrl->ScrollTo(QPoint(view.scrollX, view.scrollY));
}

void CGraphFrame::LayoutApplied() {
    SceneChanged();
    m_ctrl->LayoutApplied();
    // A fresh layout shows its first view, where ShowSavedView restores the saved zoom and scroll.
    m_ctrl->ShowFirstView();
}

}  // namespace ui
