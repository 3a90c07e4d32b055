#include "ui/GraphFrame.h"

#include <QMenu>
#include <QVBoxLayout>

#include "document/UrlTitle.h"
#include "store/UrlParts.h"

namespace ui {

CGraphFrame::CGraphFrame(std::unique_ptr<document::COrbDoc> doc, QWidget* parent)
    : QWidget(parent), m_doc(std::move(doc)), m_ctrl(new render::CGraphCtrl(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    m_objects = render::RebuildDrawingObjects(m_doc->CurrentStyle());
    m_measurer = std::make_unique<render::QtTextMeasurer>(m_objects);
    m_doc->SetTextMeasurer(m_measurer.get());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_ctrl);
    // The Edit popup: the view handles none of its commands.
    connect(m_ctrl, &render::CGraphCtrl::contextMenuRequested, this, [this](QPoint at) {
        QMenu menu(this);
        for (const char* text : {"Cu&t", "&Copy", "&Paste"})
            menu.addAction(QString::fromLatin1(text))->setEnabled(false);
        menu.exec(at);
    });
    SceneChanged();
}

CGraphFrame::~CGraphFrame() {
    m_doc->SetTextMeasurer(nullptr);
    m_doc->SetLayoutEngine(nullptr);
}

void CGraphFrame::SetLayoutEngine(std::unique_ptr<layout::LayoutEngine> engine) {
    m_engine = std::move(engine);
    m_doc->SetLayoutEngine(m_engine.get());
}

QString CGraphFrame::TabTitle() const {
    return QString::fromStdString(document::TabTitleFor(store::StripUrlPassword(m_doc->Title())));
}

QString CGraphFrame::TabToolTip() {
    return QString::fromStdString(store::StripUrlPassword(m_doc->DisplayName()));
}

void CGraphFrame::StyleChanged(bool remeasure) {
    m_objects = render::RebuildDrawingObjects(m_doc->CurrentStyle());
    m_measurer = std::make_unique<render::QtTextMeasurer>(m_objects);
    m_doc->SetTextMeasurer(m_measurer.get());
    if (remeasure) {
        m_doc->MeasureNodes();
        m_doc->InvalidateDrawing();
    }
    m_ctrl->InvalidateMinimap();
    SceneChanged();
}

void CGraphFrame::SceneChanged() {
    render::GraphScene scene;
    scene.graph = &m_doc->m_graph;
    scene.objects = &m_objects;
    scene.extent = QSize(m_doc->m_extent.width, m_doc->m_extent.height);
    scene.layoutKind = m_doc->m_layoutKind;
    scene.highlightMode = m_doc->m_highlightMode;
    m_ctrl->SetScene(scene);
}

void CGraphFrame::LayoutApplied() {
    SceneChanged();
    m_ctrl->LayoutApplied();
    m_ctrl->ShowFirstView();
}

}  // namespace ui
