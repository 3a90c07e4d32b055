/*
 * Attaches handlers to the two prefix commands. Each handler opens CDialNamespaces on a table and
 * applies the result only if the dialog was accepted and Result holds a table. The global handler
 * writes the catalog's global table straight back. The graph handler edits the active document's
 * table together with its visual graph, which enables Suggest. It then applies the result through
 * SetGraphPrefixes and refreshes the minimap and the scene. The handlers capture app by reference,
 * so app must outlive the registry.
 */
#include "ui/dialogs/NamespaceCommands.h"

#include "ui/dialogs/NamespacesDialog.h"
#include "ui/drawing/CGraphCtrl.h"
#include "ui/drawing/GraphFrame.h"
#include "ui/frame/CommandRegistry.h"
#include "ui/frame/CommandTable.h"
#include "ui/frame/OrbApp.h"

namespace ui {

void WireNamespaceCommands(CommandRegistry& commands, COrbApp& app,
                           std::function<CGraphFrame*()> activeFrame, QWidget* parent) {
    // Accepting does not mark the catalog modified.
    commands.SetHandler(cmd::GlobalPrefixes, [&app, parent] {
        rdf::PrefixTable& global = app.Catalog().g_globalPrefixes;
        CDialNamespaces dialog(global, nullptr, app.Messages(), app.Prompts(), parent);
        if (dialog.exec() == QDialog::Accepted && dialog.Result())
            global = *dialog.Result();
    });
    commands.SetHandler(cmd::GraphPrefixes, [&app, activeFrame, parent] {
        CGraphFrame* frame = activeFrame();
        // With no active graph frame the command does nothing.
        if (!frame)
            return;
        document::COrbDoc& doc = frame->Document();
        CDialNamespaces dialog(doc.m_graphPrefixes, &doc.m_graph, app.Messages(), app.Prompts(),
                               parent);
        if (dialog.exec() != QDialog::Accepted || !dialog.Result())
            return;
        doc.SetGraphPrefixes(*dialog.Result());
        // Node labels use the prefixes, so the minimap image and the scene are redrawn after the
        // change.
        frame->GraphCtrl()->InvalidateMinimap();
        frame->SceneChanged();
    });
}

}  // namespace ui
