#pragma once
// The triples of loaded RDF documents, grouped by subject. A plain container
// with a few storing rules: a triple stored twice is kept once, rdf:type is
// kept apart (every value once, never in `properties`), literal values are
// UTF-8 (the code-page conversion of the original system is the identity here).
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rdf/PrefixTable.h"
#include "rdf/PropertyMap.h"
#include "rdf/StringObj.h"

namespace rdf {

// Raised by AddTriple for a literal object of rdf:type; the parser turns it
// into a "Semantic error at line N" message.
struct RdfModelError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class CDOMRDFitem {
public:
    // Predicate to object, by predicate bytes then insertion order; reads
    // like std::multimap<std::string, StringObj> (see PropertyMap).
    using Properties = PropertyMap;

    CDOMRDFitem() = default;
    explicit CDOMRDFitem(std::shared_ptr<StringPool> pool) : properties(std::move(pool)) {}
    CDOMRDFitem(const CDOMRDFitem&) = default;
    CDOMRDFitem(CDOMRDFitem&&) = default;
    CDOMRDFitem& operator=(const CDOMRDFitem&) = default;
    CDOMRDFitem& operator=(CDOMRDFitem&&) = default;
    virtual ~CDOMRDFitem() = default;

    // Adds the pair unless an equal pair (all four fields) is already present;
    // new pairs go after the last entry with the same predicate.
    void AddProperty(std::string_view predicate, const StringObj& object);

    // Records one rdf:type value: kept once in `types`, and as `type`.
    void AddType(std::string_view uri);

    Properties properties;
    // Every rdf:type value, once each, in order of first appearance, kept in
    // the pool of `properties`.
    std::vector<InternedString> types;
    InternedString type;  // the last rdf:type value read; empty if none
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
    void AddTriple(std::string_view subject, std::string_view predicate, const StringObj& object);
    // First non-empty prefix declared for a namespace wins.
    void AddNamespace(std::string_view prefix, std::string_view uri);

    // Number of stored statements, rdf:type included.
    size_t TripleCount() const;

    // The named graph a statement came in (N-Quads, TriG), so that exports
    // keep it: the first one when it came in several. Null for the default
    // graph and for documents without named graphs.
    void SetStatementGraph(std::string_view subject, std::string_view predicate,
                           const StringObj& object, std::string_view graph);
    std::shared_ptr<const std::string> StatementGraph(std::string_view subject,
                                                      std::string_view predicate,
                                                      const StringObj& object) const;

    Items items;
    std::string baseUri;
    std::string sourceUrl;
    PrefixTable prefixes;

private:
    // The item of the last subject stored. Readers give a subject's
    // statements one after another, so most statements skip the search of
    // `items` (string comparisons along a long path). Map nodes stay where
    // they are; a copied or moved graph starts without it.
    struct LastItem {
        LastItem() = default;
        LastItem(const LastItem&) {}
        LastItem& operator=(const LastItem&) {
            item = nullptr;
            return *this;
        }
        const std::string* subject = nullptr;
        CDOMRDFitem* item = nullptr;
    };
    LastItem m_last;
    // The predicate, datatype and language tag of the last statement stored,
    // interned: statements in a row mostly repeat them, and comparing the
    // bytes is cheaper than looking them up in the pool.
    struct RecentTerms {
        InternedString predicate;
        InternedString datatype;
        InternedString lang;
    };
    RecentTerms m_recent;
    // Statement key (subject, predicate, object joined by NUL bytes) to its
    // graph name, one shared string per name.
    std::unordered_map<std::string, std::shared_ptr<const std::string>> m_statementGraphs;
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> m_graphNames;
    // Text shared by the items of this graph; a new pool for every load.
    std::shared_ptr<StringPool> m_pool = std::make_shared<StringPool>();
};

}  // namespace rdf
