#pragma once
// The triples of loaded RDF documents, grouped by subject. A plain container
// with a few storing rules: a triple stored twice is kept once, rdf:type is
// kept apart (one per subject, never in `properties`), literal values are
// UTF-8 (the code-page conversion of the original system is the identity here).
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "rdf/PrefixTable.h"
#include "rdf/StringObj.h"

namespace rdf {

// Raised by AddTriple for a literal object of rdf:type; the parser turns it
// into a "Semantic error at line N" message.
struct RdfModelError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class CDOMRDFitem {
public:
    using Properties = std::multimap<std::string, StringObj, std::less<>>;

    virtual ~CDOMRDFitem() = default;

    // Adds the pair unless an equal pair (all four fields) is already present;
    // new pairs go after the last entry with the same predicate.
    void AddProperty(std::string_view predicate, StringObj object);

    Properties properties;
    std::string type;  // uri of the last rdf:type object stored; empty if none
};

class CDOMRDFgraph {
public:
    using Items = std::map<std::string, CDOMRDFitem, std::less<>>;

    // Empties items, baseUri and sourceUrl; puts the five standard prefixes in.
    void Reset();
    // Start of a load: empties items (not prefixes), records url and base.
    void BeginLoad(std::string_view url, std::string_view base);

    CDOMRDFitem& Item(std::string_view subject);
    Items::iterator FindItem(std::string_view subject);
    Items::const_iterator FindItem(std::string_view subject) const;

    // Stores one triple (see CDOMRDFitem); throws RdfModelError for a literal rdf:type.
    void AddTriple(std::string_view subject, std::string_view predicate, StringObj object);
    // First non-empty prefix declared for a namespace wins.
    void AddNamespace(std::string_view prefix, std::string_view uri);

    // Number of stored statements, rdf:type included.
    size_t TripleCount() const;

    Items items;
    std::string baseUri;
    std::string sourceUrl;
    PrefixTable prefixes;
};

}  // namespace rdf
