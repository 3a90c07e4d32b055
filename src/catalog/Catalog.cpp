/*
 * Keeps the catalog's content together with its file state. Entries are added and removed as owned
 * pointers, and edits and style saves set the modified mark, which reading and writing clear.
 * Reading parses into a staged copy and swaps it in only after a complete parse. Writing builds
 * the text with CatalogText; when that text equals what the last read or write produced, the
 * remembered bytes are written instead. Opening and closing save a modified catalog before going
 * on.
 */
#include "catalog/Catalog.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "catalog/AtomicFile.h"
#include "catalog/CatalogReader.h"
#include "catalog/CatalogWriter.h"

namespace catalog {

namespace {
std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}
}  // namespace

Catalog::Catalog(rdf::MessageSink& sink, CatalogHost& host) : m_sink(sink), m_host(host) {
    rdf::AddStandardPrefixes(g_globalPrefixes);
}

void Catalog::ClearRequests() {
    g_catalogRequests.clear();
}

CSparqlStruct* Catalog::AddRequest(std::unique_ptr<CSparqlStruct> entry) {
    g_catalogRequests.push_back(std::move(entry));
    // The pointer stays valid while the entry is in the list, even when the vector grows, since
    // only the owning pointers move.
    return g_catalogRequests.back().get();
}

bool Catalog::RemoveRequest(const CSparqlStruct* entry) {
    const auto it = std::find_if(g_catalogRequests.begin(), g_catalogRequests.end(),
                                 [&](const auto& owned) { return owned.get() == entry; });
    if (it == g_catalogRequests.end())
        return false;
    // Erasing destroys the entry, so a pane must drop any pointer it holds to it.
    g_catalogRequests.erase(it);
    return true;
}

void Catalog::AcceptEditedEntry(const CSparqlStruct& edited, CSparqlStruct& entry) {
    // Compared before the copy, because after CopyEntry the name, comment and text are equal.
    const bool differs = EntryDiffers(edited, entry);
    CopyEntry(edited, entry);
    if (differs)
        SetCatalogModified();
}

bool Catalog::SaveStyleAs(style::CDrawStyle& current, const std::string& name) {
    if (name.empty())
        return false;
    // The current style is renamed too; the map keeps a copy, so later changes to `current` do not
    // reach the catalog.
    current.name = name;
    g_drawStyles[name] = current;
    SetCatalogModified();
    return true;
}

bool Catalog::ReadCatalog(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        m_sink.ShowMessage("error in opening file " + path);
        return false;
    }
    // The file is read into a copy; only a complete reading replaces the catalog.
    CatalogContent staged;
    // The staged copy starts with the present namespaces and styles, so the file adds to them, and
    // with no entries, so the entries are replaced.
    staged.g_globalPrefixes = g_globalPrefixes;
    staged.g_drawStyles = g_drawStyles;
    CCatalogReader reader(staged);
    std::vector<char> block(64 * 1024);  // the block size only changes the speed
    std::string bytes;
    bool ok = true;
    for (;;) {
        const size_t n = std::fread(block.data(), 1, block.size(), file);
        // The raw bytes are kept whole so an unchanged catalog can be written back byte for byte.
        bytes.append(block.data(), n);
        // A zero count without a stream error is the end of the file and goes on to the final call
        // below.
        if (n == 0 && std::ferror(file)) {
            m_sink.ShowMessage("File read error " + path);
            ok = false;
            break;
        }
        // At end of file an empty block is passed with `final` set, which ends the document for
        // the parser.
        if (!reader.Parse(std::string_view(block.data(), n), n == 0)) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
    }
    std::fclose(file);
    if (reader.failure() == CCatalogReader::Failure::Syntax) {
        m_sink.ShowMessage("Parse error at line " + std::to_string(reader.ErrorLine()) + "\n" +
                           reader.ErrorText());
    } else if (reader.failure() == CCatalogReader::Failure::Definition) {
        m_sink.ShowError("ERROR in definition file", "in file '" + path + "'\nat line " +
                                                         std::to_string(reader.ErrorLine()) + "\n" +
                                                         reader.ErrorText());
    }
    if (!ok)
        return false;
    // Only the CatalogContent base is replaced; sink, host, path and the modified mark are members
    // outside it.
    static_cast<CatalogContent&>(*this) = std::move(staged);
    m_catalogModified = false;
    m_fileBytes = std::move(bytes);
    // The text this writer makes of the content just read; WriteCatalog compares its own output
    // against it. Example: saving a freshly read file with comments gives the same text, so the
    // original bytes, comments included, are written back.
    m_fileContentText = CatalogText(*this);
    return true;
}

bool Catalog::WriteCatalog(std::optional<std::string> path) {
    if (!path || path->empty()) {
        path = m_host.AskSavePath(m_catalogPath);
        if (!path || path->empty())
            return false;
    }
    std::string text = CatalogText(*this);
    // With no remembered bytes there is nothing to reuse, so the newly made text is written.
    const bool unchanged = !m_fileBytes.empty() && text == m_fileContentText;
    const std::string error = WriteFileAtomically(*path, unchanged ? m_fileBytes : text);
    if (!error.empty()) {
        m_sink.ShowMessage("error in writing file " + *path + "\n" + error);
        return false;
    }
    // When unchanged, the remembered bytes and text already match the file and stay.
    if (!unchanged) {
        m_fileBytes = text;
        m_fileContentText = std::move(text);
    }
    m_catalogPath = *path;
    m_lastDefinition = *path;
    m_host.WriteLastDefinition(*path);
    m_catalogModified = false;
    return true;
}

bool Catalog::OpenCatalogFile(const std::string& path) {
    if (m_catalogModified) {
        // Saved to the current path; with none, WriteCatalog asks the host. A failed or cancelled
        // save stops the open.
        if (!WriteCatalog(m_catalogPath))
            return false;
        // Saved without a question: the user is told, so an open that fails
        // next does not hide that the file was written.
        m_host.ShowStatus("Saved " + FileName(m_catalogPath) + " before opening " + FileName(path));
    }
    if (!ReadCatalog(path))
        return false;
    m_catalogModified = false;
    std::error_code ec;
    // The setting gets an absolute path so it still names the file from another working directory;
    // if it cannot be made, path and setting are left as they were.
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (!ec) {
        m_catalogPath = full.string();
        m_lastDefinition = m_catalogPath;
        m_host.WriteLastDefinition(m_catalogPath);
    }
    return true;
}

bool Catalog::OpenAtStartup(const std::string& lastDefinition) {
    m_lastDefinition = lastDefinition;
    if (lastDefinition.empty())
        return true;
    if (OpenCatalogFile(lastDefinition))
        return true;
    m_sink.ShowWarning("The catalog " + lastDefinition +
                       " could not be read; Orb starts with an empty catalog.");
    return false;
}

bool Catalog::ConfirmClose() {
    if (!m_catalogModified)
        return true;
    // No closes without saving; with Yes, a failed or cancelled save keeps the window open.
    if (!m_host.AskYesNo("Catalog is Modified\nDo you want to save changes ?"))
        return true;
    return WriteCatalog();
}

}  // namespace catalog
