// The commands the main frame runs, and the routing of view, document and
// style commands to the active graph window.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

#include "render/ZoomRules.h"
#include "ui/common/UserPrompts.h"
#include "ui/dialogs/AboutBox.h"
#include "ui/drawing/CGraphCtrl.h"
#include "ui/drawing/CMiniMap.h"
#include "ui/drawing/DrawingController.h"
#include "ui/drawing/GraphFrame.h"
#include "ui/drawing/GraphView3D.h"
#include "ui/frame/CommandRegistry.h"
#include "ui/frame/CommandTable.h"
#include "ui/frame/KeyboardShortcuts.h"
#include "ui/frame/MainFrame.h"
#include "ui/frame/OrbApp.h"
#include "ui/style/StyleCommands.h"

namespace ui {

// Binds the frame's own commands to the registry: what each one runs, and the enable and check
// rules the registry checks again on every state update.
void CMainFrame::WireFrameCommands() {
    CommandRegistry& c = *m_commands;
    // Shared by the Close and Save As rules and captured by the Save rule. It is false while the
    // front window is a results window, because ActiveGraphFrame returns null for any widget that
    // is not a graph frame.
    auto hasGraph = [this] { return ActiveGraphFrame() != nullptr; };

    c.SetHandler(cmd::Connect, [this] { OnConnect(); });
    // The prompt returns an empty optional when the user cancels, and then nothing is opened.
    c.SetHandler(cmd::Open, [this] {
        if (auto path = m_app.Prompts().AskOpenPath(this))
            m_app.OpenDocumentFile(*path);
    });
    c.SetHandler(cmd::OpenRdfFile, [this] {
        if (auto path = m_app.Prompts().AskOpenRdfPath(this))
            m_app.OpenRdfFile(*path);
    });
    // This closes whatever sub-window is current, but the rule below enables Close only while that
    // window is a graph frame.
    c.SetHandler(cmd::Close, [this] {
        if (QMdiSubWindow* window = m_mdi->currentSubWindow())
            window->close();
    });
    c.SetEnableRule(cmd::Close, hasGraph);
    c.SetHandler(cmd::Exit, [this] { close(); });
    c.SetHandler(cmd::About, [this] { ShowAboutBox(this); });
    // The dialog is parented to the frame but held by unique_ptr, so it is deleted when exec
    // returns. Its rows are built when it is made, so they show the keys as they are now.
    c.SetHandler(cmd::KeyboardShortcuts, [this] {
        std::unique_ptr<QDialog> dialog(MakeShortcutsDialog(*m_commands, this));
        dialog->exec();
    });
    c.SetHandler(cmd::Preferences, [this] { OnPreferences(); });

    // Save and Save As of a graph window save the catalog.
    c.SetHandler(cmd::Save,
                 [this] { m_app.Catalog().WriteCatalog(m_app.Catalog().CatalogPath()); });
    // Save needs both an open graph window and unsaved catalog changes. Save Style only marks the
    // catalog modified, which is enough to turn Save on at the next update.
    c.SetEnableRule(cmd::Save,
                    [this, hasGraph] { return hasGraph() && m_app.Catalog().IsCatalogModified(); });
    c.SetHandler(cmd::SaveAs, [this] { m_app.Catalog().WriteCatalog(); });
    c.SetEnableRule(cmd::SaveAs, hasGraph);
    c.SetHandler(cmd::SaveStyle, [this] { m_app.Catalog().SetCatalogModified(); });

    // The check rule reads isFullScreen(), so the mark follows the window's state however that
    // state changed.
    c.SetHandler(cmd::FullScreen, [this] {
        if (isFullScreen())
            showNormal();
        else
            showFullScreen();
    });
    c.SetCheckRule(cmd::FullScreen, [this] { return isFullScreen(); });

    // setVisible(isHidden()) flips the dock: a hidden map is shown and a shown one is hidden. The
    // check rule reads the same state.
    c.SetHandler(cmd::MiniMap, [this] { m_miniMapDock->setVisible(m_miniMapDock->isHidden()); });
    c.SetCheckRule(cmd::MiniMap, [this] { return !m_miniMapDock->isHidden(); });

    c.SetHandler(cmd::WindowsManager, [this] { ShowWindowsManager(); });
    // The step is +1 or -1, and FocusNextPane wraps it around the ring of panes.
    c.SetHandler(cmd::NextPane, [this] { FocusNextPane(1); });
    c.SetHandler(cmd::PreviousPane, [this] { FocusNextPane(-1); });
    c.SetHandler(cmd::WebLink,
                 [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kWebSite))); });

    // The request pane's owner gives Execute request its handler; until then it is off.
    c.SetEnableRule(cmd::ExecuteRequest, [] { return false; });
    c.SetHandler(cmd::RequestSave, [] {});

    // Each look id in the inclusive range gets its own handler and check rule. The id is captured
    // by value so that each lambda keeps its own id. Only the id equal to m_look shows a check
    // mark.
    for (int id = cmd::LookFirst; id <= cmd::LookLast; ++id) {
        c.SetHandler(id, [this, id] { OnApplicationLook(id); });
        c.SetCheckRule(id, [this, id] { return m_look == id; });
    }
}

// Binds the layout, view-filter, 3D and zoom commands to whichever graph frame is active when the
// command runs, not when it is wired.
void CMainFrame::WireViewCommands() {
    CommandRegistry& c = *m_commands;
    // Returns the active frame only while it shows its 2D view. Commands using it do nothing, and
    // are greyed, while the 3D view is shown.
    auto graph2D = [this] {
        CGraphFrame* frame = ActiveGraphFrame();
        return frame && !frame->Is3D() ? frame : nullptr;
    };

    // Layouts: the check mark shows the current one; the hierarchical layout is
    // offered below 500 nodes, the orthogonal one below 100.
    for (const layout::LayoutKind kind : layout::kPlaneLayoutKinds) {
        // Each plane layout kind maps to its command id, so one loop wires every layout button.
        const int id = layout::CommandId(kind);
        c.SetHandler(id, [this, kind] {
            if (CGraphFrame* frame = ActiveGraphFrame())
                frame->Controller().RunLayout(kind);
        });
        // The check mark follows the document's current layout kind, whichever command or code set
        // it.
        c.SetCheckRule(id, [this, kind] {
            CGraphFrame* frame = ActiveGraphFrame();
            return frame && frame->Document().LayoutKind() == kind;
        });
        // A layout greyed for the graph's size says why in its description
        // (the ribbon's tool-tip), and what it said before once it is back.
        QAction* action = c.Action(id);
        // Captured once, at wiring time, so that the table's own description can be put back after
        // a size warning.
        const QString usual = action->statusTip();
        // The tip is set only when it differs, so the enable rule can call this on every update
        // without touching an unchanged action.
        const auto sayWhy = [action, usual](bool tooBig, int limit) {
            const QString tip = tooBig ? QStringLiteral(
                                             "Off for graphs of %1 nodes or more: use Force "
                                             "Directed, Circular or Energy.")
                                             .arg(limit)
                                       : usual;
            if (action->statusTip() != tip)
                action->setStatusTip(tip);
        };
        // Besides returning the state, this rule rewrites the tip on every update. With a limit of
        // 500, a graph showing 499 nodes may use the layout and one showing 500 may not, because
        // the test is nodes >= limit.
        c.SetEnableRule(id, [this, kind, sayWhy] {
            CGraphFrame* frame = ActiveGraphFrame();
            // With no frame the count is 0, so tooBig stays false, and the missing frame alone
            // disables the command.
            const size_t nodes = frame ? frame->Document().ShownNodeCount() : 0;
            // A limit of 0 means the kind has no size cap. For those kinds the tip is never
            // touched.
            const int limit = kind == layout::kHierarchical ? layout::kHierarchicalMaxNodes
                              : kind == layout::kOrthogonal ? layout::kOrthogonalMaxNodes
                                                            : 0;
            const bool tooBig = limit > 0 && nodes >= static_cast<size_t>(limit);
            if (limit > 0)
                sayWhy(tooBig, limit);
            // Every layout is also greyed while another layout is running on the same frame.
            return frame && !frame->Controller().LayoutRunning() && !tooBig;
        });
    }
    // Refresh runs the current layout again, for boxes grown by a style change.
    c.SetHandler(cmd::RefreshLayout, [this, graph2D] {
        if (CGraphFrame* frame = graph2D())
            frame->Controller().RunLayout(frame->Document().LayoutKind());
    });
    c.SetEnableRule(cmd::RefreshLayout, [this, graph2D] {
        CGraphFrame* frame = graph2D();
        return frame && !frame->Controller().LayoutRunning();
    });
    // The view toggles hide literal boxes or type links and lay out what is left.
    struct Toggle {
        int id;
        bool layout::ViewFilter::*flag;
    };
    for (const Toggle toggle : {Toggle{cmd::HideLiterals, &layout::ViewFilter::hideLiterals},
                                Toggle{cmd::HideTypeLinks, &layout::ViewFilter::hideTypeLinks}}) {
        c.SetHandler(toggle.id, [this, graph2D, toggle] {
            if (CGraphFrame* frame = graph2D())
                frame->Controller().ToggleViewFilter(toggle.flag);
        });
        // The check uses ActiveGraphFrame, so a 3D frame still shows its filter state. The enable
        // rule below uses graph2D, so the same command is greyed in 3D.
        c.SetCheckRule(toggle.id, [this, toggle] {
            CGraphFrame* frame = ActiveGraphFrame();
            return frame && frame->Document().ViewFilter().*toggle.flag;
        });
        c.SetEnableRule(toggle.id, [this, graph2D] {
            CGraphFrame* frame = graph2D();
            return frame && !frame->Controller().LayoutRunning();
        });
    }
    // The 3D command stays outside the plane-layout loop. Its mark comes from Is3D(), and it has
    // no node limit.
    c.SetCheckRule(cmd::Layout3D, [this] {
        CGraphFrame* frame = ActiveGraphFrame();
        return frame && frame->Is3D();
    });
    c.SetEnableRule(cmd::Layout3D, [this] {
        CGraphFrame* frame = ActiveGraphFrame();
        return frame && !frame->Controller().LayoutRunning();
    });
    c.SetHandler(cmd::Layout3D, [this] {
        if (CGraphFrame* frame = ActiveGraphFrame())
            frame->Controller().Show3D();
    });

    // Zoom: in, out and real size do nothing while the 3D view is shown.
    struct Zoom {
        // Each entry pairs a CGraphCtrl action with its matching can-do test, so the three zoom
        // commands share one handler and one rule shape.
        int id;
        void (ui::CGraphCtrl::*run)();
        bool (ui::CGraphCtrl::*enabled)() const;
    };
    const Zoom zooms[] = {
        {cmd::ZoomIn, &ui::CGraphCtrl::ZoomIn, &ui::CGraphCtrl::CanZoomIn},
        {cmd::ZoomOut, &ui::CGraphCtrl::ZoomOut, &ui::CGraphCtrl::CanZoomOut},
        {cmd::ZoomRealSize, &ui::CGraphCtrl::RealSize, &ui::CGraphCtrl::CanRealSize},
    };
    for (const Zoom& zoom : zooms) {
        // graph2D and the table entry are captured by value, so the lambdas stay valid after this
        // function returns.
        c.SetHandler(zoom.id, [graph2D, zoom] {
            if (CGraphFrame* frame = graph2D())
                (frame->GraphCtrl()->*zoom.run)();
        });
        c.SetEnableRule(zoom.id, [graph2D, zoom] {
            CGraphFrame* frame = graph2D();
            return frame && (frame->GraphCtrl()->*zoom.enabled)();
        });
    }
    // Fit also shows the whole 3D scene in the window's middle.
    c.SetHandler(cmd::ZoomFit, [this, graph2D] {
        if (CGraphFrame* frame = graph2D()) {
            frame->GraphCtrl()->ZoomToFit();
            if (!frame->GraphCtrl()->ShowsWholeDrawing())
                statusBar()->showMessage(QStringLiteral("The drawing is larger than the window "
                                                        "even at %1 %: its middle is shown.")
                                             .arg(render::kMinZoom));
        } else if (CGraphFrame* frame3D = ActiveGraphFrame(); frame3D && frame3D->View3D())
            frame3D->View3D()->FitScene();
    });
    c.SetEnableRule(cmd::ZoomFit, [this] { return ActiveGraphFrame() != nullptr; });

    // Commands that need a graph window to act on.
    // (The Exploration and Export commands have their own rules: ExplorationCommands,
    // ExportCommands.)
    for (int id :
         {cmd::GraphPrefixes, cmd::SaveStyleAs, cmd::QuickPrint, cmd::Print, cmd::NewWindow})
        c.SetEnableRule(id, [this] { return ActiveGraphFrame() != nullptr; });
}

// Lists the MDI windows in creation order. A list row is an index into that snapshot. The lambdas
// capture by reference, which holds because exec blocks until the dialog closes within this
// function.
void CMainFrame::ShowWindowsManager() {
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Windows"));
    auto* list = new QListWidget(&dialog);
    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* window : windows)
        list->addItem(window->windowTitle());
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* activate =
        buttons->addButton(QStringLiteral("&Activate"), QDialogButtonBox::AcceptRole);
    QPushButton* closeWindow =
        buttons->addButton(QStringLiteral("&Close Window"), QDialogButtonBox::ActionRole);
    // The standard Close button has the reject role, so it ends the dialog through the rejected
    // connection below.
    buttons->addButton(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(activate, &QPushButton::clicked, &dialog, [&] {
        // currentRow is -1 when no row is selected. Then the button only closes the dialog.
        const int row = list->currentRow();
        if (row >= 0 && row < windows.size())
            m_mdi->setActiveSubWindow(windows[row]);
        dialog.accept();
    });
    connect(closeWindow, &QPushButton::clicked, &dialog, [&] {
        const int row = list->currentRow();
        if (row >= 0 && row < windows.size())
            windows[row]->close();
        dialog.accept();
    });
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog.exec();
}

// Builds a ring of the document area plus each visible dock that has a widget. It finds the pane
// holding the focus; if several match, the last wins, and if none does, index 0 is used. Then it
// moves by step. For example, with 3 panes, current 0 and step -1: (0 - 1 + 3) % 3 = 2.
void CMainFrame::FocusNextPane(int step) {
    QList<QWidget*> panes;
    panes.push_back(m_mdi);
    for (QDockWidget* dock : {m_requestDock, m_catalogDock, m_miniMapDock}) {
        if (dock->isVisible() && dock->widget())
            panes.push_back(dock->widget());
    }
    int current = 0;
    QWidget* focus = QApplication::focusWidget();
    for (int i = 0; i < panes.size(); ++i) {
        if (focus && (focus == panes[i] || panes[i]->isAncestorOf(focus)))
            current = i;
    }
    QWidget* next = panes[(current + step + panes.size()) % panes.size()];
    // For the document area the focus goes into the current sub-window's widget, so the keyboard
    // reaches the graph rather than the area itself.
    if (next == m_mdi && m_mdi->currentSubWindow())
        m_mdi->currentSubWindow()->widget()->setFocus();
    else
        next->setFocus();
}

}  // namespace ui
