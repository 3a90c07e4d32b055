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
    // Edits `entry` (a new full SPARQL entry, or the working copy of one);
    // true when the user accepted with OK, false on Cancel.
    virtual bool EditEntry(QWidget* parent, catalog::CSparqlStruct& entry) = 0;
};

}  // namespace ui
