#include "rdf/CDOMRDFgraph.h"

#include <algorithm>

#include "rdf/Namespaces.h"

namespace rdf {

void CDOMRDFitem::AddProperty(std::string_view predicate, const StringObj& object) {
    properties.Add(predicate, object);
}

void CDOMRDFitem::AddType(std::string_view uri) {
    type = uri;
    if (std::find(types.begin(), types.end(), uri) == types.end())
        types.push_back(type);
}

void CDOMRDFgraph::Reset() {
    m_last = {};
    items.clear();
    m_pool = std::make_shared<StringPool>();
    baseUri.clear();
    sourceUrl.clear();
    AddStandardPrefixes(prefixes);
}

void CDOMRDFgraph::BeginLoad(std::string_view url, std::string_view base) {
    m_last = {};
    items.clear();
    m_pool = std::make_shared<StringPool>();
    sourceUrl = url;
    baseUri = base;
}

CDOMRDFitem& CDOMRDFgraph::Item(std::string_view subject) {
    if (m_last.item != nullptr && *m_last.subject == subject)
        return *m_last.item;
    auto it = items.find(subject);
    if (it == items.end())
        it = items.emplace(std::string(subject), CDOMRDFitem(m_pool)).first;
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
    if (predicate == kRdfType) {
        if (object.IsLiteral())
            throw RdfModelError("rdf:type is not a resource");
        Item(subject).AddType(object.uri);
        return;
    }
    Item(subject).AddProperty(predicate, object);
}

void CDOMRDFgraph::AddNamespace(std::string_view prefix, std::string_view uri) {
    auto it = prefixes.find(uri);
    if (it == prefixes.end()) {
        prefixes.emplace(std::string(uri), std::string(prefix));
    } else if (it->second.empty()) {
        it->second = prefix;
    }
}

size_t CDOMRDFgraph::TripleCount() const {
    size_t count = 0;
    for (const auto& [subject, item] : items) {
        count += item.properties.size() + item.types.size();
    }
    return count;
}

}  // namespace rdf
