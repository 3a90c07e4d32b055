#pragma once
// Loads RDF from a URL: fetches it through HttpGet and reads it piece by piece
// as it arrives, never holding the whole reply. The syntax (RDF/XML, Turtle,
// TriG, N-Triples, N-Quads) is what the reply's Content-Type says, else what a
// file name's ending says, else what the first bytes look like; gzip data
// (a .gz file, a reply of compressed bytes) is inflated on the way, at most to
// the maxReplyMegabytes setting. Triples and namespace declarations reach the
// parser's hooks (OnQuad, OnTriple, OnNamespace), which a derived class
// implements. A loader object serves one load.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "rdf/CStringRDFparser.h"
#include "store/ReplyContentType.h"
#include "store/StoreConnection.h"

namespace store {

class CStringRDFloader : public rdf::CStringRDFparser {
public:
    explicit CStringRDFloader(StoreConnection& connection);

    // Fetches `url` (http as the scheme when it names none) and parses the reply
    // with `base` as the base URI (empty: none; user information is taken out
    // of it, see StripUrlPassword). True when the whole document
    // was read without error. On failure `errorBuffer` holds the reason: the
    // body of a reply whose status was not 200, the parser's message, or
    // "transfer cancelled", or that the content type is not one Orb reads.
    // Bad base, bad URL, parse errors, unreadable content types and failed
    // transfers are also shown through the connection's message sink.
    virtual bool Load(std::string_view url, std::string_view base);

    // The collected error text; read it after a failed Load.
    std::string errorBuffer;
    // True when the loader showed errorBuffer through the connection's sink
    // already (a caller then need not show it again).
    bool errorShown = false;
    // How the transfer of the last Load ended.
    TransferResult transfer;

    // N-Quads and TriG name the graph of each statement. When set, only the
    // statements of this graph are kept ("" is the default graph); otherwise
    // all graphs are merged.
    std::optional<std::string> graphFilter;
    // The graphs statements came in ("" is the default graph), each once, in
    // the order first seen; filtered-out graphs included.
    std::vector<std::string> graphsSeen;
    // The syntax the last Load read the document as.
    ReplyFormat format = ReplyFormat::None;

protected:
    // One statement and its graph ("" for the default graph). Records the
    // graph, applies graphFilter and passes the triple to OnTriple.
    virtual void OnQuad(const std::string& graph, const std::string& subject,
                        const std::string& predicate, const rdf::StringObj& object);

    StoreConnection& m_connection;

private:
    struct Reading;
    std::unordered_set<std::string> m_graphsSeen;
    std::string m_lastGraph;
};

// True for an empty base or an absolute URI without blanks or control bytes.
bool IsUsableBaseUri(std::string_view base);

}  // namespace store
