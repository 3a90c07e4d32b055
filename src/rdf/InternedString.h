#pragma once
// Text kept once per graph. The model stores each distinct predicate, URI,
// datatype, language tag and literal value once, in a pool that the items
// share, and hands out InternedString: a pointer-sized, read-only view that
// reads like a std::string_view and gives a std::string (a copy) where one is
// asked for. Two interned strings of one pool are equal exactly when they
// point to the same text.
//
// An InternedString stays valid while the graph or an item that holds it
// lives; copy the text (std::string(s)) to keep it longer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace rdf {

class InternedString {
public:
    InternedString() : m_text(kEmpty + sizeof(uint32_t)) {}

    operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(m_text, size()); }
    std::string_view view() const { return {m_text, size()}; }
    std::string str() const { return std::string(m_text, size()); }
    // The text ends with a NUL byte.
    const char* c_str() const { return m_text; }
    const char* data() const { return m_text; }
    size_t size() const {
        uint32_t length;
        std::memcpy(&length, m_text - sizeof length, sizeof length);
        return length;
    }
    size_t length() const { return size(); }
    bool empty() const { return size() == 0; }
    char operator[](size_t i) const { return m_text[i]; }
    const char* begin() const { return m_text; }
    const char* end() const { return m_text + size(); }
    bool starts_with(std::string_view s) const { return view().starts_with(s); }
    bool ends_with(std::string_view s) const { return view().ends_with(s); }
    size_t find(std::string_view s, size_t pos = 0) const { return view().find(s, pos); }
    size_t find(char c, size_t pos = 0) const { return view().find(c, pos); }
    size_t rfind(char c, size_t pos = std::string_view::npos) const { return view().rfind(c, pos); }
    std::string substr(size_t pos, size_t n = std::string::npos) const {
        return std::string(view().substr(pos, n));
    }

    // Same pool: same text exactly when same pointer.
    bool SameAs(const InternedString& other) const { return m_text == other.m_text; }

    friend bool operator==(const InternedString& a, const InternedString& b) {
        return a.m_text == b.m_text || a.view() == b.view();
    }
    friend bool operator==(const InternedString& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const InternedString& a, const std::string& b) { return a.view() == b; }
    friend bool operator==(const InternedString& a, const char* b) { return a.view() == b; }
    friend auto operator<=>(const InternedString& a, const InternedString& b) {
        return a.view().compare(b.view()) <=> 0;
    }
    friend auto operator<=>(const InternedString& a, std::string_view b) {
        return a.view().compare(b) <=> 0;
    }
    friend std::string operator+(const InternedString& a, std::string_view b) {
        std::string out(a.view());
        out += b;
        return out;
    }
    friend std::string operator+(std::string_view a, const InternedString& b) {
        std::string out(a);
        out += b.view();
        return out;
    }
    friend std::string operator+(const InternedString& a, const char* b) {
        return a + std::string_view(b);
    }
    friend std::string operator+(const char* a, const InternedString& b) {
        return std::string_view(a) + b;
    }
    friend std::string operator+(const InternedString& a, char b) {
        std::string out(a.view());
        out += b;
        return out;
    }
    friend std::ostream& operator<<(std::ostream& out, const InternedString& s) {
        return out << s.view();
    }

private:
    friend class StringPool;
    // Points to the text of a record: its length (4 bytes, native order),
    // the bytes, a NUL.
    explicit InternedString(const char* text) : m_text(text) {}
    static constexpr char kEmpty[sizeof(uint32_t) + 1] = {};
    const char* m_text;
};

// The pool behind a graph's interned strings: records laid one after another
// in large blocks (no allocation per string) and found by an open-addressing
// table of their addresses. Strings are never removed; the pool goes with the
// last graph or item that shares it.
class StringPool {
public:
    StringPool();
    ~StringPool();
    StringPool(const StringPool&) = delete;
    StringPool& operator=(const StringPool&) = delete;

    InternedString Intern(std::string_view text);
    // Distinct non-empty strings held.
    size_t size() const;
    // Bytes of blocks and table.
    size_t BytesHeld() const;

private:
    struct Records;  // see StringPool.cpp
    std::unique_ptr<Records> m_records;
};

}  // namespace rdf
