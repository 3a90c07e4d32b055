#include "ui/RequestExecution.h"

#include "document/COrbDoc.h"
#include "rdf/MessageSink.h"
#include "ui/GraphFrame.h"
#include "ui/MainFrame.h"
#include "ui/OrbApp.h"
#include "ui/RequestPanel.h"
#include "ui/SparqlEditorDialog.h"

namespace ui {

bool ExecuteRequest(COrbApp& app, CRequestPanel& pane) {
    std::string url;
    bool refusalShown = false;
    if (!pane.BuildQueryUrl(url, &refusalShown)) {
        // A refusal the pane explained is not followed by a second, empty box.
        if (!refusalShown)
            app.Messages().ShowMessage("error:\n" + url);
        return false;
    }
    // The name as it is now: the pane may show another request by the time
    // the graph has come.
    app.OpenNewDocument(QString::fromStdString(url),
                        [&app, name = pane.EntryName()](CGraphFrame* frame) {
                            if (!frame || name.empty())
                                return;
                            frame->Document().SetTitleText("request='" + name + "'");
                            if (CMainFrame* main = app.MainFrame())
                                main->UpdateFrameTitles();
                        });
    return true;
}

bool SparqlEntryEditor::EditEntry(QWidget* parent, catalog::CSparqlStruct& entry) {
    return EditCatalogEntry(parent, m_catalog, entry, m_messages,
                            m_firstGraph ? m_firstGraph() : std::string());
}

}  // namespace ui
