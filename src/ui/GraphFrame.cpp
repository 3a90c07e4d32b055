/*
 * A graph window widget that pairs a shared document with a 2D graph control and, when first
 * needed, a 3D page, stacked so only one shows at a time. The frame owns the drawing objects and
 * text measurer built from the document's current style, and the layout engine. It lends the
 * measurer and the engine to the document as raw pointers and withdraws them in its destructor.
 * SceneChanged is the common path: it packs the document's graph, extent, layout kind and
 * highlight mode into a scene for the 2D control and brings the right page to the front. Clicks,
 * the neighbour command, style changes and finished layouts all end there, and selection changes
 * also emit selectionChanged.
 */
#include "ui/GraphFrame.h"

#include <QLabel>
#include <QMenu>
#include <QStackedLayout>

#include "ui/GraphView3D.h"

#include "document/UrlTitle.h"
#include "store/UrlParts.h"

namespace ui {

namespace {
// Numbers frames 1, 2, 3… in creation order and never reuses a number, so LayoutTaskKey gives each
// frame its own task key.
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
      m_stack(new QStackedLayout(this)) {
    // Closing the window deletes the frame, which runs the destructor that detaches the measurer
    // and the engine from the document.
    setAttribute(Qt::WA_DeleteOnClose);
    // The measurer reads m_objects, so the objects are built first. The document keeps only the
    // raw pointer, which stays valid while m_measurer owns it.
    m_objects = render::RebuildDrawingObjects(m_doc->CurrentStyle());
    m_measurer = std::make_unique<render::QtTextMeasurer>(m_objects);
    m_doc->SetTextMeasurer(m_measurer.get());
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_ctrl);
    connect(m_ctrl, &ui::CGraphCtrl::contextMenuRequested, this, &CGraphFrame::ShowEditPopup);
    // A click selects the node under it, Ctrl+click toggles it.
    m_ctrl->SetSelectHandler([this](QPoint at, bool toggle) {
        const float x = static_cast<float>(at.x()), y = static_cast<float>(at.y());
        // The document reports whether the click changed anything. Only a change rebuilds the
        // scene and emits the signal, and the returned false tells the control that the click
        // selected nothing.
        if (!(toggle ? m_doc->ToggleAt(x, y) : m_doc->SelectAt(x, y)))
            return false;
        SceneChanged();
        emit selectionChanged();
        return true;
    });
    // Pushes the first scene, so the control can draw the document as soon as the frame exists.
    SceneChanged();
}

void CGraphFrame::ShowEditPopup(QPoint at) {
    // Cut, Copy and Paste have no handler in the view; Select neighbours grows
    // the selection along the highlighted links.
    QMenu menu(this);
    // These three entries are shown disabled.
    for (const char* text : {"Cu&t", "&Copy", "&Paste"})
        menu.addAction(QString::fromLatin1(text))->setEnabled(false);
    menu.addSeparator();
    QAction* neighbours = menu.addAction(QStringLiteral("Select &neighbours"));
    neighbours->setObjectName(QStringLiteral("selectNeighbours"));
    const size_t selected = document::SelectedCount(m_doc->m_graph);
    // Enabled only when some, but not all, nodes are selected. With none selected there is nothing
    // to grow from, and with all selected there is nothing to add. For example, 3 of 10 selected
    // enables it; 10 of 10 disables it.
    neighbours->setEnabled(selected > 0 && selected < m_doc->m_graph.size());
    connect(neighbours, &QAction::triggered, this, [this] {
        if (m_doc->SelectNeighbours()) {
            SceneChanged();
            emit selectionChanged();
        }
    });
    // exec blocks until the menu closes. The menu, and the connection it owns, end with this stack
    // object.
    menu.exec(at);
}

// The document is shared and can outlive this frame. Clearing both pointers keeps it from reaching
// the frame's freed measurer and engine.
CGraphFrame::~CGraphFrame() {
    m_doc->SetTextMeasurer(nullptr);
    m_doc->SetLayoutEngine(nullptr);
}

QString CGraphFrame::LayoutTaskKey() const {
    return QStringLiteral("layout:%1").arg(m_serial);
}

bool CGraphFrame::Has3DScene() const {
    // A stored scene counts only while it holds one position per node. For example, a scene with
    // 40 positions against a graph that now has 42 nodes gives false, and Show3D lays the graph
    // out again.
    return m_scene3d && m_scene3d->positions.size() == m_doc->m_graph.size();
}

void CGraphFrame::Set3DScene(render::Scene3D scene) {
    m_scene3d = std::move(scene);
    // The view keeps a pointer into m_scene3d, so it is given that pointer again after each
    // replacement.
    if (m_view3d)
        m_view3d->SetScene(&*m_scene3d);
}

// Built once, and only when SceneChanged first needs the 3D page.
void CGraphFrame::Make3DPage() {
    if (m_page3d)
        return;
    // Without OpenGL widgets, a label takes the page's place, so the stack still has a 3D page to
    // bring forward.
    if (PlatformHasOpenGLWidgets()) {
        m_view3d = new CGraphView3D;
        m_view3d->SetScene(Scene3D());
        connect(m_view3d, &CGraphView3D::contextMenuRequested, this, &CGraphFrame::ShowEditPopup);
        // The middle-button rectangle zooms the hidden 2D window.
        connect(m_view3d, &CGraphView3D::rubberBandDragged, this,
                [this](QRect rect) { m_ctrl->ZoomDrawingToWindowRect(rect); });
        m_page3d = m_view3d->Container(this);
    } else {
        auto* notice = new QLabel(QStringLiteral("The 3D view needs an OpenGL display."), this);
        notice->setAlignment(Qt::AlignCenter);
        m_page3d = notice;
    }
    m_stack->addWidget(m_page3d);
}

void CGraphFrame::SetLayoutEngine(std::unique_ptr<layout::LayoutEngine> engine) {
    m_engine = std::move(engine);
    // The frame owns the engine, and the document only borrows it.
    m_doc->SetLayoutEngine(m_engine.get());
}

QString CGraphFrame::TabTitle() const {
    // Any password in a store URL is removed before the title reaches a tab.
    return QString::fromStdString(document::TabTitleFor(store::StripUrlPassword(m_doc->Title())));
}

QString CGraphFrame::TabToolTip() {
    return QString::fromStdString(store::StripUrlPassword(m_doc->DisplayName()));
}

void CGraphFrame::StyleChanged(bool remeasure) {
    // Same order as in the constructor: objects, then the measurer over them, then the document's
    // pointer to it.
    m_objects = render::RebuildDrawingObjects(m_doc->CurrentStyle());
    m_measurer = std::make_unique<render::QtTextMeasurer>(m_objects);
    m_doc->SetTextMeasurer(m_measurer.get());
    // Only when the caller asks are the nodes measured again and the drawing invalidated.
    // Otherwise the existing sizes are kept.
    if (remeasure) {
        m_doc->MeasureNodes();
        m_doc->InvalidateDrawing();
    }
    m_ctrl->InvalidateMinimap();
    SceneChanged();
}

void CGraphFrame::SceneChanged() {
    ui::GraphScene scene;
    scene.graph = &m_doc->m_graph;
    scene.objects = &m_objects;
    scene.extent = QSize(m_doc->m_extent.width, m_doc->m_extent.height);
    scene.layoutKind = m_doc->m_layoutKind;
    scene.highlightMode = m_doc->m_highlightMode;
    m_ctrl->SetScene(scene);
    // The 3D page is created before it is made current, because it may not exist yet.
    if (Is3D()) {
        Make3DPage();
        m_stack->setCurrentWidget(m_page3d);
    } else {
        m_stack->setCurrentWidget(m_ctrl);
    }
}

void CGraphFrame::LayoutApplied() {
    SceneChanged();
    // The scene is rebuilt first, so the control's follow-up steps see the new layout.
    m_ctrl->LayoutApplied();
    m_ctrl->ShowFirstView();
}

}  // namespace ui
