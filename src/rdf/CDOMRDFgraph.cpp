/*
 * Stores triples grouped by subject in a sorted map of items, with one string pool shared by all
 * items of a load. AddTriple sends rdf:type values to an item's type list and every other
 * predicate to its PropertyMap, interning the text through the graph's pool. Item remembers the
 * last subject so that a run of statements about one subject skips the map search. Reset and
 * BeginLoad drop that cache, the named-graph tables and the pool together, so no cached pointer
 * outlives the items it points into.
 */
#include "rdf/CDOMRDFgraph.h"

#include <algorithm>

#include "rdf/Namespaces.h"

namespace rdf {

void CDOMRDFitem::AddProperty(std::string_view predicate, const StringObj& object) {
    properties.Add(predicate, object);
}

void CDOMRDFitem::AddType(std::string_view uri) {
    // `type` is set on every call, repeats included, so it always holds the latest value, while
    // `types` gets each value only once.
    type = properties.Pool().Intern(uri);
    if (std::find(types.begin(), types.end(), type) == types.end())
        types.push_back(type);
}

namespace {

std::string StatementKey(std::string_view subject, std::string_view predicate,
                         const StringObj& object) {
    std::string key;
    // A size estimate only: datatype and language are left out of it, and the string simply grows
    // past it when they are long.
    key.reserve(subject.size() + predicate.size() + object.uri.size() + object.value.size() + 8);
    // A NUL byte ends each part, so ("ab","c") and ("a","bc") give different keys. Datatype and
    // language are part of the key, so "1" typed as an integer and "1" as a string are separate
    // statements.
    for (std::string_view part :
         {subject, predicate, std::string_view(object.uri), std::string_view(object.datatype),
          std::string_view(object.lang), std::string_view(object.value)}) {
        key += part;
        key += '\0';
    }
    return key;
}

}  // namespace

void CDOMRDFgraph::SetStatementGraph(std::string_view subject, std::string_view predicate,
                                     const StringObj& object, std::string_view graph) {
    // An empty name is the default graph: nothing is stored, and StatementGraph answers null for
    // it.
    if (graph.empty())
        return;
    auto name = m_graphNames.find(graph);
    if (name == m_graphNames.end())
        name = m_graphNames.emplace(std::string(graph), std::make_shared<const std::string>(graph))
                   .first;
    // try_emplace leaves an existing entry alone, so a statement that comes in again keeps the
    // first graph it was given.
    m_statementGraphs.try_emplace(StatementKey(subject, predicate, object), name->second);
}

std::shared_ptr<const std::string> CDOMRDFgraph::StatementGraph(std::string_view subject,
                                                                std::string_view predicate,
                                                                const StringObj& object) const {
    // Documents without named graphs skip building the key.
    if (m_statementGraphs.empty())
        return nullptr;
    const auto found = m_statementGraphs.find(StatementKey(subject, predicate, object));
    return found == m_statementGraphs.end() ? nullptr : found->second;
}

void CDOMRDFgraph::Reset() {
    m_last = {};
    m_recent = {};
    items.clear();
    m_statementGraphs.clear();
    m_graphNames.clear();
    // Items already handed out keep their old pool alive through their own shared pointer.
    m_pool = std::make_shared<StringPool>();
    baseUri.clear();
    sourceUrl.clear();
    // Only Reset puts the standard prefixes back; BeginLoad leaves the prefix table as it is.
    AddStandardPrefixes(prefixes);
}

void CDOMRDFgraph::BeginLoad(std::string_view url, std::string_view base) {
    m_last = {};
    m_recent = {};
    items.clear();
    m_statementGraphs.clear();
    m_graphNames.clear();
    m_pool = std::make_shared<StringPool>();
    sourceUrl = url;
    baseUri = base;
}

CDOMRDFitem& CDOMRDFgraph::Item(std::string_view subject) {
    // The cache hit compares the subject's text, not its address, so any string with the same
    // bytes matches.
    if (m_last.item != nullptr && *m_last.subject == subject)
        return *m_last.item;
    // One descent of the tree finds the item or where a new one goes.
    auto it = items.lower_bound(subject);
    // lower_bound both finds an existing item and gives the insertion hint, so a new subject costs
    // one search of the tree, not two.
    if (it == items.end() || it->first != subject)
        it = items.emplace_hint(it, std::string(subject), CDOMRDFitem(m_pool));
    // Map nodes never move, so these pointers stay valid until `items` is cleared; every place
    // that clears it also resets m_last first.
    m_last.subject = &it->first;
    m_last.item = &it->second;
    return it->second;
}

CDOMRDFgraph::Items::iterator CDOMRDFgraph::FindItem(std::string_view subject) {
    return items.find(subject);
}

CDOMRDFgraph::Items::const_iterator CDOMRDFgraph::FindItem(std::string_view subject) const {
    return items.find(subject);
}

void CDOMRDFgraph::AddTriple(std::string_view subject, std::string_view predicate,
                             const StringObj& object) {
    // rdf:type never reaches `properties`: a resource value goes to the type list and a literal is
    // refused.
    if (predicate == kRdfType) {
        if (object.IsLiteral())
            throw RdfModelError("rdf:type is not a resource");
        Item(subject).AddType(object.uri);
        return;
    }
    CDOMRDFitem& item = Item(subject);
    // An item put in from elsewhere keeps the pool it came with.
    if (item.properties.SharedPool() != m_pool) {
        item.AddProperty(predicate, object);
        return;
    }
    StringPool& pool = *m_pool;
    // Returns the remembered interned string when the bytes match, and otherwise interns the text
    // and remembers it for the next statement.
    const auto recent = [&pool](InternedString& last, std::string_view text) {
        if (last.view() != text)
            last = pool.Intern(text);
        return last;
    };
    const InternedString key = recent(m_recent.predicate, predicate);
    // The URI and the value change from statement to statement, so they are interned every time
    // rather than cached.
    const PropertyObject stored{pool.Intern(object.uri), recent(m_recent.datatype, object.datatype),
                                recent(m_recent.lang, object.lang), pool.Intern(object.value)};
    item.properties.Add(key, stored);
}

void CDOMRDFgraph::AddNamespace(std::string_view prefix, std::string_view uri) {
    auto it = prefixes.find(uri);
    if (it == prefixes.end()) {
        // A namespace seen for the first time takes this prefix; a later declaration only replaces
        // an empty prefix, so the first non-empty one stays.
        prefixes.emplace(std::string(uri), std::string(prefix));
    } else if (it->second.empty()) {
        it->second = prefix;
    }
}

size_t CDOMRDFgraph::TripleCount() const {
    size_t count = 0;
    for (const auto& [subject, item] : items) {
        // Types are counted as statements too, since they are stored apart from `properties`.
        count += item.properties.size() + item.types.size();
    }
    return count;
}

}  // namespace rdf
