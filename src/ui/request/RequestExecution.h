#pragma once
// What ties the request pane and the SPARQL editor to the application:
// Execute request (the URL the pane builds, opened as a new graph window
// titled after the request) and the editor behind the catalog panel's New
// and Edit.
#include <functional>
#include <string>

#include "ui/request/EntryEditor.h"

namespace catalog {
class Catalog;
}
namespace rdf {
class MessageSink;
}

namespace ui {

class COrbApp;
class CRequestPanel;

// Execute request: the pane builds the URL (asking the form's values); on
// failure "error:\n" and what was built so far is shown and nothing opens.
// Otherwise the URL opens in a new window (a request is run again each time),
// titled "request='NAME'" after the pane's name box. True when the load started.
bool ExecuteRequest(COrbApp& app, CRequestPanel& pane);

// The SPARQL editor as the catalog panel's entry editor.
class SparqlEntryEditor : public EntryEditor {
public:
    // `firstGraph` gives the first graph of the store's list (may be empty).
    SparqlEntryEditor(catalog::Catalog& catalog, rdf::MessageSink& messages,
                      std::function<std::string()> firstGraph)
        : m_catalog(catalog), m_messages(messages), m_firstGraph(std::move(firstGraph)) {}
    bool EditEntry(QWidget* parent, catalog::CSparqlStruct& entry) override;

private:
    catalog::Catalog& m_catalog;
    rdf::MessageSink& m_messages;
    std::function<std::string()> m_firstGraph;
};

}  // namespace ui
