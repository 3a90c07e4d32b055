#pragma once
// Text kept once per graph. The model stores each distinct predicate, URI,
// datatype, language tag and literal value once, in a pool that the items
// share, and hands out InternedString: a pointer-sized, read-only view that
// reads like a `const std::string&`. Two interned strings of one pool are
// equal exactly when they point to the same text.
//
// An InternedString stays valid while the graph or an item that holds it
// lives; copy the text (std::string(s)) to keep it longer.
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_set>

namespace rdf {

class InternedString {
public:
    InternedString() : m_text(&Empty()) {}

    operator const std::string&() const { return *m_text; }
    operator std::string_view() const { return *m_text; }
    const std::string& str() const { return *m_text; }
    const char* c_str() const { return m_text->c_str(); }
    const char* data() const { return m_text->data(); }
    size_t size() const { return m_text->size(); }
    size_t length() const { return m_text->size(); }
    bool empty() const { return m_text->empty(); }
    char operator[](size_t i) const { return (*m_text)[i]; }
    std::string::const_iterator begin() const { return m_text->begin(); }
    std::string::const_iterator end() const { return m_text->end(); }
    bool starts_with(std::string_view s) const { return std::string_view(*m_text).starts_with(s); }
    size_t find(std::string_view s, size_t pos = 0) const { return m_text->find(s, pos); }
    size_t find(char c, size_t pos = 0) const { return m_text->find(c, pos); }
    std::string substr(size_t pos, size_t n = std::string::npos) const {
        return m_text->substr(pos, n);
    }

    // Same pool: same text exactly when same pointer.
    bool SameAs(const InternedString& other) const { return m_text == other.m_text; }

    friend bool operator==(const InternedString& a, const InternedString& b) {
        return a.m_text == b.m_text || *a.m_text == *b.m_text;
    }
    friend bool operator==(const InternedString& a, std::string_view b) { return *a.m_text == b; }
    friend bool operator==(const InternedString& a, const std::string& b) { return *a.m_text == b; }
    friend bool operator==(const InternedString& a, const char* b) { return *a.m_text == b; }
    friend auto operator<=>(const InternedString& a, const InternedString& b) {
        return a.m_text->compare(*b.m_text) <=> 0;
    }
    friend auto operator<=>(const InternedString& a, std::string_view b) {
        return std::string_view(*a.m_text).compare(b) <=> 0;
    }
    friend std::string operator+(const InternedString& a, std::string_view b) {
        std::string out = *a.m_text;
        out += b;
        return out;
    }
    friend std::string operator+(std::string_view a, const InternedString& b) {
        std::string out(a);
        out += *b.m_text;
        return out;
    }
    friend std::string operator+(const InternedString& a, const char* b) { return *a.m_text + b; }
    friend std::string operator+(const char* a, const InternedString& b) { return a + *b.m_text; }
    friend std::string operator+(const InternedString& a, char b) { return *a.m_text + b; }
    friend std::ostream& operator<<(std::ostream& out, const InternedString& s) {
        return out << *s.m_text;
    }

private:
    friend class StringPool;
    explicit InternedString(const std::string* text) : m_text(text) {}
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }
    const std::string* m_text;
};

// The pool behind a graph's interned strings. Strings are never removed; the
// pool goes with the last graph or item that shares it.
class StringPool {
public:
    InternedString Intern(std::string_view text) {
        if (text.empty())
            return {};
        auto it = m_strings.find(text);
        if (it == m_strings.end())
            it = m_strings.emplace(text).first;
        return InternedString(&*it);
    }
    size_t size() const { return m_strings.size(); }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_set<std::string, Hash, std::equal_to<>> m_strings;
};

}  // namespace rdf
