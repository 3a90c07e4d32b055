#pragma once
// Builds the lexical form of an rdf:parseType="Literal" value: the element
// content written as exclusive canonical XML (with comments). Namespace
// declarations appear where a prefix is first used, attributes and
// declarations are sorted, text and attribute values are escaped, empty
// elements get an end tag.
#include <string>
#include <string_view>
#include <vector>

namespace rdf {

class XmlLiteralWriter {
public:
    struct Attribute {
        std::string_view qname;         // as written, e.g. "xml:lang" or "a:b"
        std::string_view namespaceUri;  // empty for an unprefixed attribute
        std::string_view value;
    };
    struct Namespace {
        std::string_view prefix;  // empty for the default namespace
        std::string_view uri;     // in-scope URI (empty: none)
    };

    void Clear();
    // Start tag at nesting level `level` (1 = a top element of the literal).
    // `used` holds the prefixes the element and its attributes use, with their
    // in-scope URIs.
    void StartElement(int level, std::string_view qname, std::vector<Namespace>& used,
                      std::vector<Attribute>& attributes);
    void EndElement(int level, std::string_view qname);
    void Text(std::string_view text);
    void Comment(std::string_view text);
    void ProcessingInstruction(std::string_view target, std::string_view data);

    const std::string& Value() const { return m_out; }
    std::string& Value() { return m_out; }

private:
    struct Rendered {
        int level;
        std::string prefix;
        std::string uri;
    };
    std::string_view RenderedUri(std::string_view prefix) const;
    void Escaped(std::string_view text, bool attribute);

    std::string m_out;
    std::vector<Rendered> m_rendered;
};

}  // namespace rdf
