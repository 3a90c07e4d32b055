#pragma once
// What the catalog tree hands to the request pane: a graph name for its FROM
// list, a full SPARQL entry to show, a catalog request to load with its graphs.
// The request pane implements it; tests record the calls.
#include <string>

namespace catalog {
class CSparqlStruct;
class CSparqlRequest;
}  // namespace catalog

namespace ui {

class RequestTarget {
public:
    virtual ~RequestTarget() = default;
    // A graph item double-clicked or dropped on the FROM list: added unless
    // the list holds it already.
    virtual void AddFromGraph(const std::string& graphName) = 0;
    // A full SPARQL entry (kind 1) double-clicked or dropped on the pane; null
    // empties the pane.
    virtual void ShowEntry(catalog::CSparqlStruct* entry) = 0;
    // A catalog request (kind 3) double-clicked or dropped: shown, and the
    // FROM list replaced by its graphs; null empties the pane.
    virtual void LoadRequest(catalog::CSparqlRequest* entry) = 0;
    // The entry is about to be deleted from the catalog: a pane that shows it
    // lets go of it (it must not keep the pointer).
    virtual void EntryDeleted(const catalog::CSparqlStruct* entry) = 0;
};

}  // namespace ui
