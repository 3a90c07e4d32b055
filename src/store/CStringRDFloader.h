#pragma once
// Loads RDF/XML from a URL: fetches it through HttpGet and feeds each piece of
// the reply to the streaming parser as it arrives. Triples and namespace
// declarations reach the parser's hooks (OnTriple, OnNamespace), which a
// derived class implements. A loader object serves one load.
#include <string>
#include <string_view>

#include "rdf/CStringRDFparser.h"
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
    // "transfer cancelled". Bad base, bad URL, parse errors and failed
    // transfers are also shown through the connection's message sink.
    virtual bool Load(std::string_view url, std::string_view base);

    // The collected error text; read it after a failed Load.
    std::string errorBuffer;
    // How the transfer of the last Load ended.
    TransferResult transfer;

protected:
    StoreConnection& m_connection;
};

// True for an empty base or an absolute URI without blanks or control bytes.
bool IsUsableBaseUri(std::string_view base);

}  // namespace store
