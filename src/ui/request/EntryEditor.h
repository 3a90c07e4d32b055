#pragma once
// The SPARQL editor as the catalog panel uses it: New and Edit hand it an
// entry to edit in place. The request pane's SPARQL editor implements it.
class QWidget;

namespace catalog {
class CSparqlStruct;
}

namespace ui {

class EntryEditor {
public:
    virtual ~EntryEditor() = default;
    // Edits `entry` (a new full SPARQL entry, or one of the catalog) on a
    // copy that OK puts back; form variables a Check merged stay merged on
    // Cancel too. True when the user accepted with OK, false on Cancel.
    virtual bool EditEntry(QWidget* parent, catalog::CSparqlStruct& entry) = 0;
};

}  // namespace ui
