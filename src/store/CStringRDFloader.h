#pragma once
// Loads RDF from a URL: fetches it through HttpGet and reads it as its
// Content-Type says. RDF/XML (and a reply without a content type) goes to the
// streaming parser piece by piece as it arrives; Turtle and N-Triples are read
// whole once they are in; a local file is told by its name's ending. Triples
// and namespace declarations reach the parser's hooks (OnTriple,
// OnNamespace), which a derived class implements. A loader object serves one
// load.
#include <string>
#include <string_view>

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
    // How the transfer of the last Load ended.
    TransferResult transfer;

protected:
    StoreConnection& m_connection;

private:
    bool ReadTurtle(std::string_view body, ReplyFormat format, std::string_view base);
};

// True for an empty base or an absolute URI without blanks or control bytes.
bool IsUsableBaseUri(std::string_view base);

}  // namespace store
