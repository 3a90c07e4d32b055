#pragma once
// The streaming RDF/XML parser over Expat: bytes in (chunk by chunk), triples
// and namespace declarations out through virtual hooks. No I/O of its own; the
// loaders of the store library fetch a URL and feed the body here.
//
// Contract used by the loaders (keep it stable):
//   parser.Begin(base);                       // fresh Expat parser and state
//   parser.Feed(data, size, /*isFinal=*/false) ...; parser.Feed(nullptr, 0, true);
//   Feed returns false once the document is in error; ErrorText() then holds the
//   message ("Parse error at line N ..." or "Semantic error at line N ...").
#include <cstddef>
#include <string>
#include <string_view>

#include "rdf/StringObj.h"

namespace rdf {

class CStringRDFparser {
public:
    CStringRDFparser();
    virtual ~CStringRDFparser();
    CStringRDFparser(const CStringRDFparser&) = delete;
    CStringRDFparser& operator=(const CStringRDFparser&) = delete;

    // Starts a new document whose base URI is `base` (the retrieval URL unless given).
    void Begin(std::string_view base);
    // Feeds the next chunk; the last call passes isFinal = true (data may be empty).
    bool Feed(const char* data, size_t size, bool isFinal);
    // The error text of a failed document; empty while all is well.
    const std::string& ErrorText() const;
    // Runs of non-blank text found where the grammar allows only blanks (between
    // node or property elements); they are skipped, as other readers do.
    size_t StrayTextCount() const;
    // True once the document element was read as rdf:RDF (under any prefix).
    bool RootIsRdf() const;

protected:
    // One recognised triple. May throw rdf::RdfModelError (reported as a semantic error).
    virtual void OnTriple(const std::string& subject, const std::string& predicate,
                          const StringObj& object) = 0;
    // One namespace declaration seen in the document.
    virtual void OnNamespace(const std::string& prefix, const std::string& uri);

private:
    struct State;
    State* m_state;
};

}  // namespace rdf
