#pragma once
// The statements of one subject: predicate to object, ordered by the bytes of
// the predicate; objects of one predicate keep the order they were added in.
// Reads like a std::multimap<std::string, StringObj>: iterate pairs (first =
// predicate, second = object), find, equal_range, count, size. Strings are
// interned in a pool the items of a graph share (see InternedString), which
// keeps a large graph small.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rdf/InternedString.h"
#include "rdf/StringObj.h"

namespace rdf {

// An object term as stored: the four fields of StringObj, interned.
struct PropertyObject {
    InternedString uri;
    InternedString datatype;
    InternedString lang;
    InternedString value;

    bool IsLiteral() const { return !datatype.empty(); }
    StringObj ToStringObj() const { return StringObj{uri, datatype, lang, value}; }
    operator StringObj() const { return ToStringObj(); }

    friend bool operator==(const PropertyObject& a, const PropertyObject& b) {
        return a.uri == b.uri && a.datatype == b.datatype && a.lang == b.lang && a.value == b.value;
    }
    friend bool operator==(const PropertyObject& a, const StringObj& b) {
        return a.uri == b.uri && a.datatype == b.datatype && a.lang == b.lang && a.value == b.value;
    }
};

class PropertyMap {
public:
    using key_type = InternedString;
    using mapped_type = PropertyObject;
    using value_type = std::pair<InternedString, PropertyObject>;
    using Entries = std::vector<value_type>;
    using iterator = Entries::iterator;
    using const_iterator = Entries::const_iterator;
    using size_type = size_t;

    PropertyMap() = default;
    explicit PropertyMap(std::shared_ptr<StringPool> pool) : m_pool(std::move(pool)) {}

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    const_iterator cbegin() const { return m_entries.begin(); }
    const_iterator cend() const { return m_entries.end(); }
    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void clear() { m_entries.clear(); }

    std::pair<iterator, iterator> equal_range(std::string_view predicate) {
        auto [first, last] = Range(predicate);
        return {m_entries.begin() + first, m_entries.begin() + last};
    }
    std::pair<const_iterator, const_iterator> equal_range(std::string_view predicate) const {
        auto [first, last] = Range(predicate);
        return {m_entries.begin() + first, m_entries.begin() + last};
    }
    iterator find(std::string_view predicate) {
        auto [first, last] = equal_range(predicate);
        return first == last ? end() : first;
    }
    const_iterator find(std::string_view predicate) const {
        auto [first, last] = equal_range(predicate);
        return first == last ? end() : first;
    }
    size_t count(std::string_view predicate) const {
        auto [first, last] = Range(predicate);
        return last - first;
    }
    bool contains(std::string_view predicate) const { return count(predicate) > 0; }

    // Adds (predicate, object) after the last entry with that predicate,
    // unless an equal pair is already there. Returns true when added.
    bool Add(std::string_view predicate, const StringObj& object);
    // The same with the terms interned in this map's pool already.
    bool Add(InternedString predicate, const PropertyObject& object);
    // Same as Add; in the shape of std::multimap::emplace for callers that use it so.
    iterator emplace(std::string_view predicate, const StringObj& object) {
        Add(predicate, object);
        auto [first, last] = equal_range(predicate);
        return last - 1;
    }

    StringPool& Pool() {
        if (!m_pool)
            m_pool = std::make_shared<StringPool>();
        return *m_pool;
    }
    const std::shared_ptr<StringPool>& SharedPool() const { return m_pool; }
    void ShrinkToFit() { m_entries.shrink_to_fit(); }

private:
    std::pair<size_t, size_t> Range(std::string_view predicate) const {
        // Entries are few per subject in practice; the range is found by binary search.
        const auto less = [](const value_type& e, std::string_view p) {
            return std::string_view(e.first) < p;
        };
        const auto greater = [](std::string_view p, const value_type& e) {
            return p < std::string_view(e.first);
        };
        const auto first = std::lower_bound(m_entries.begin(), m_entries.end(), predicate, less);
        const auto last = std::upper_bound(first, m_entries.end(), predicate, greater);
        return {static_cast<size_t>(first - m_entries.begin()),
                static_cast<size_t>(last - m_entries.begin())};
    }

    std::shared_ptr<StringPool> m_pool;
    Entries m_entries;
};

}  // namespace rdf
