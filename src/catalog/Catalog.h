#pragma once
// The application's one catalog: the entries, the global namespaces and the
// named styles, with the file they were read from or written to and whether
// they changed since. The application owns it for the life of the program;
// panes and dialogs hold plain pointers into it.
//
// Who marks it modified: adding or deleting an entry from the catalog panel,
// accepting the SPARQL editor when EntryDiffers, accepting the form
// definition, saving a document's style under a name. Only a successful read
// or write clears the mark.
#include <optional>
#include <string>

#include "catalog/CatalogContent.h"
#include "catalog/CatalogHost.h"
#include "rdf/MessageSink.h"

namespace catalog {

class Catalog : public CatalogContent {
public:
    // Empty, except for the standard prefixes in the global table.
    Catalog(rdf::MessageSink& sink, CatalogHost& host);

    // Deletes every entry.
    void ClearRequests();
    // Appends `entry`, which the catalog owns from now on; returns it.
    CSparqlStruct* AddRequest(std::unique_ptr<CSparqlStruct> entry);
    // Deletes `entry` if it is in the list; false otherwise.
    bool RemoveRequest(const CSparqlStruct* entry);

    // The SPARQL editor was accepted on `entry` with its working copy `edited`
    // (made by CopyEntry): the copy goes back, and the catalog is marked
    // modified only when name, comment or text changed.
    void AcceptEditedEntry(const CSparqlStruct& edited, CSparqlStruct& entry);
    // Save As of a document's style: with a non-empty name the current style
    // takes that name and a copy of it is stored under it (created or
    // replaced), and the catalog is marked modified. False for an empty name.
    bool SaveStyleAs(style::CDrawStyle& current, const std::string& name);

    void SetCatalogModified() { m_catalogModified = true; }
    bool IsCatalogModified() const { return m_catalogModified; }
    const std::string& CatalogPath() const { return m_catalogPath; }
    // The last catalog file read or written (the setting lastDefinition).
    const std::string& LastDefinition() const { return m_lastDefinition; }

    // Reads a catalog file: the entries are replaced, its namespaces added,
    // its styles added or replaced by name. On any error the message is shown
    // and the catalog stays exactly as it was.
    bool ReadCatalog(const std::string& path);
    // Writes the catalog to `path`; without a path, or with an empty one, the
    // host is asked for one. The old file is replaced only by a complete new
    // one; a failure is shown and the catalog stays modified. A catalog whose
    // content did not change since the last read or write is written with the
    // same bytes.
    bool WriteCatalog(std::optional<std::string> path = std::nullopt);
    // Open of a catalog file: saves a modified catalog first (to its file, or
    // where the host says when it has none), then reads `path` and remembers
    // it. After true the catalog panel refills its folders.
    bool OpenCatalogFile(const std::string& path);
    // Start-up with the setting lastDefinition: an empty setting does nothing;
    // a file that cannot be read is reported and the catalog stays empty.
    bool OpenAtStartup(const std::string& lastDefinition);
    // Closing the main window: a modified catalog asks whether to save; true
    // when the window may close.
    bool ConfirmClose();

private:
    rdf::MessageSink& m_sink;
    CatalogHost& m_host;
    std::string m_catalogPath;
    std::string m_lastDefinition;
    bool m_catalogModified = false;
    // The bytes last read or written, and the text this writer makes of what
    // they hold: a save that changes nothing writes those bytes again, so the
    // file keeps its layout, its comments and every byte.
    std::string m_fileBytes;
    std::string m_fileContentText;
};

}  // namespace catalog
