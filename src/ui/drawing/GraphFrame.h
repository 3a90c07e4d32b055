#pragma once
// The window of one graph document (a tab of the main frame): it owns the
// document, the drawing objects made from the document's current style, and
// the drawing window that shows them. The style being edited by the ribbon's
// Style category is per window.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "document/COrbDoc.h"
#include "render/DrawingObjects.h"
#include "render/QtTextMeasurer.h"
#include "render/Scene3D.h"
#include "ui/drawing/CGraphCtrl.h"
#include "ui/style/StyleCommands.h"

class QMenu;
class QStackedLayout;

namespace ui {

class CGraphView3D;
class DrawingController;

class CGraphFrame : public QWidget {
    Q_OBJECT
public:
    explicit CGraphFrame(std::shared_ptr<document::COrbDoc> doc, QWidget* parent = nullptr);
    ~CGraphFrame() override;

    document::COrbDoc& Document() { return *m_doc; }
    const document::COrbDoc& Document() const { return *m_doc; }
    // For work on another thread: it keeps the document (and the engine its
    // layouts run on) alive should the window close meanwhile.
    std::shared_ptr<document::COrbDoc> DocumentHandle() const { return m_doc; }
    std::shared_ptr<layout::LayoutEngine> EngineHandle() const { return m_engine; }
    // The key of the tasks that lay this window out (one at a time), unique
    // for the program's life.
    QString LayoutTaskKey() const;
    ui::CGraphCtrl* GraphCtrl() const { return m_ctrl; }
    // Layouts, the 3D view, the view toggles and the undoable drawing edits.
    DrawingController& Controller() const { return *m_controller; }
    const render::DrawingObjects& Objects() const { return m_objects; }

    // The document's title for the tab (a graph name's last path segment), and
    // the tab's tool-tip (the graph name or request text; a password in the
    // URL is never shown).
    QString TabTitle() const;
    QString TabToolTip();

    bool Is3D() const { return m_doc->LayoutKind() == layout::k3D; }
    // The 3D scene, made at the first visit of the 3D view and kept for the
    // window's life (a graph of another size makes it stale).
    bool Has3DScene() const;
    const render::Scene3D* Scene3D() const { return m_scene3d ? &*m_scene3d : nullptr; }
    void Set3DScene(render::Scene3D scene);
    // The OpenGL view while the 3D view has been shown; null before, and on
    // platforms without OpenGL widgets (a notice stands in its place).
    CGraphView3D* View3D() const { return m_view3d; }

    // After the style changed: new drawing objects, boxes measured again when
    // asked, and a repaint.
    void StyleChanged(bool remeasure);
    // After a layout, a selection or a label change: the window shows the
    // document again.
    void SceneChanged();
    void LayoutApplied();
    // A saved drawing's first showing: no layout, the zoom and scroll it was saved with.
    void ShowSavedView(const document::DrawingView& view);
    // The engine the document's layouts run on (kept for the window's life).
    void SetLayoutEngine(std::unique_ptr<layout::LayoutEngine> engine);

    EditedNodes m_edited = EditedNodes::Resources;

    // The Edit popup for a right click at `globalAt` (owned by the caller).
    QMenu* MakeEditMenu(QPoint globalAt);

signals:
    // The document's selection changed (a click, Select neighbours); the
    // window has repainted.
    void selectionChanged();
    // Expand was asked on the resource or "N more" node at `nodeIndex` of the
    // document's graph (a double click, or the node's menu).
    void expandRequested(qsizetype nodeIndex);

private:
    void ShowEditPopup(QPoint at);
    const layout::CGraphNode* NodeAtGlobal(QPoint globalPos) const;
    // Expand, Collapse and Remove from drawing for the node under the pointer (null: none).
    void AddNodeEdits(QMenu& menu, const layout::CGraphNode* node);

    std::shared_ptr<layout::LayoutEngine> m_engine;
    std::shared_ptr<document::COrbDoc> m_doc;
    unsigned m_serial;
    render::DrawingObjects m_objects;
    std::unique_ptr<render::QtTextMeasurer> m_measurer;
    ui::CGraphCtrl* m_ctrl;
    QStackedLayout* m_stack;
    DrawingController* m_controller;  // a child of the window
    QWidget* m_page3d = nullptr;
    CGraphView3D* m_view3d = nullptr;
    std::optional<render::Scene3D> m_scene3d;
    void Make3DPage();
};

}  // namespace ui
