/*
 * Inserts statements into a subject's vector, which is kept sorted by predicate. The string
 * overload interns all four object fields and the predicate in the map's pool. The interned
 * overload compares every field with SameAs inside the predicate's range and rejects an exact
 * duplicate. Otherwise it inserts after that range, so objects keep their arrival order.
 */
#include "rdf/PropertyMap.h"

namespace rdf {

bool PropertyMap::Add(std::string_view predicate, const StringObj& object) {
    StringPool& pool = Pool();
    return Add(pool.Intern(predicate),
               PropertyObject{pool.Intern(object.uri), pool.Intern(object.datatype),
                              pool.Intern(object.lang), pool.Intern(object.value)});
}

bool PropertyMap::Add(InternedString predicate, const PropertyObject& object) {
    auto [first, last] = Range(predicate);
    for (size_t i = first; i < last; ++i) {
        const PropertyObject& o = m_entries[i].second;
        if (o.uri.SameAs(object.uri) && o.datatype.SameAs(object.datatype) &&
            o.lang.SameAs(object.lang) && o.value.SameAs(object.value))
            return false;
    }
    if (m_entries.size() == m_entries.capacity())  // grow by half: big graphs stay small
        m_entries.reserve(std::max<size_t>(2, m_entries.size() + m_entries.size() / 2));
    m_entries.insert(m_entries.begin() + last, value_type{predicate, object});
    return true;
}

}  // namespace rdf
