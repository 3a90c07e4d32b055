/*
 * Accumulates the canonical text of an XML literal in m_out as the caller feeds it tags, text,
 * comments and processing instructions in document order, with matching EndElement calls.
 * m_rendered is a stack of the namespace declarations already written, each tagged with the level
 * that wrote it. Clear is needed between literals, since both the output and the stack persist.
 */
#include "rdf/XmlLiteralWriter.h"

#include <algorithm>

namespace rdf {

void XmlLiteralWriter::Clear() {
    m_out.clear();
    m_rendered.clear();
}

// Searches from the innermost declaration outward and returns an empty view when the prefix has
// none. So a prefix whose in-scope URI is empty is never declared.
std::string_view XmlLiteralWriter::RenderedUri(std::string_view prefix) const {
    for (auto it = m_rendered.rbegin(); it != m_rendered.rend(); ++it) {
        if (it->prefix == prefix)
            return it->uri;
    }
    return {};
}

// Copies unescaped runs whole and appends a replacement for each special byte. In content, &, <, >
// and carriage return are escaped; in attribute values, &, <, ", tab, line feed and carriage
// return are escaped, and > is left as it is.
void XmlLiteralWriter::Escaped(std::string_view text, bool attribute) {
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char* replacement = nullptr;
        switch (text[i]) {
            case '&':
                replacement = "&amp;";
                break;
            case '<':
                replacement = "&lt;";
                break;
            case '>':
                replacement = attribute ? nullptr : "&gt;";
                break;
            case '"':
                replacement = attribute ? "&quot;" : nullptr;
                break;
            case '\t':
                replacement = attribute ? "&#x9;" : nullptr;
                break;
            case '\n':
                replacement = attribute ? "&#xA;" : nullptr;
                break;
            case '\r':
                replacement = "&#xD;";
                break;
            default:
                break;
        }
        if (!replacement)
            continue;
        m_out.append(text.substr(start, i - start));
        m_out += replacement;
        start = i + 1;
    }
    m_out.append(text.substr(start));
}

void XmlLiteralWriter::StartElement(int level, std::string_view qname, std::vector<Namespace>& used,
                                    std::vector<Attribute>& attributes) {
    m_out += '<';
    m_out += qname;
    // Sorts the caller's vectors in place. After sorting, equal prefixes sit next to each other,
    // so a comparison with the previous prefix drops duplicates.
    std::sort(used.begin(), used.end(),
              [](const Namespace& a, const Namespace& b) { return a.prefix < b.prefix; });
    std::string_view previous;
    bool first = true;
    for (const Namespace& ns : used) {
        if (!first && ns.prefix == previous)
            continue;
        first = false;
        previous = ns.prefix;
        // Skips a prefix whose innermost written declaration has the same URI. Example: a level-2
        // child using a prefix that its level-1 parent declared with the same URI writes nothing
        // for it.
        if (RenderedUri(ns.prefix) == ns.uri)
            continue;
        m_rendered.push_back({level, std::string(ns.prefix), std::string(ns.uri)});
        m_out += ns.prefix.empty() ? " xmlns" : " xmlns:";
        m_out += ns.prefix;
        m_out += "=\"";
        Escaped(ns.uri, true);
        m_out += '"';
    }
    const auto localName = [](std::string_view q) {
        const size_t colon = q.find(':');
        return colon == std::string_view::npos ? q : q.substr(colon + 1);
    };
    // Unprefixed attributes have an empty namespace URI, so they come first; the rest are ordered
    // by URI, then by local name.
    std::sort(attributes.begin(), attributes.end(), [&](const Attribute& a, const Attribute& b) {
        if (a.namespaceUri != b.namespaceUri)
            return a.namespaceUri < b.namespaceUri;
        return localName(a.qname) < localName(b.qname);
    });
    for (const Attribute& attribute : attributes) {
        m_out += ' ';
        m_out += attribute.qname;
        m_out += "=\"";
        Escaped(attribute.value, true);
        m_out += '"';
    }
    m_out += '>';
}

void XmlLiteralWriter::EndElement(int level, std::string_view qname) {
    m_out += "</";
    m_out += qname;
    m_out += '>';
    // Pops the declarations written at this level, and any deeper ones still left.
    while (!m_rendered.empty() && m_rendered.back().level >= level)
        m_rendered.pop_back();
}

void XmlLiteralWriter::Text(std::string_view text) {
    Escaped(text, false);
}

void XmlLiteralWriter::Comment(std::string_view text) {
    // Comment and instruction text is written unescaped.
    m_out += "<!--";
    m_out += text;
    m_out += "-->";
}

void XmlLiteralWriter::ProcessingInstruction(std::string_view target, std::string_view data) {
    m_out += "<?";
    m_out += target;
    if (!data.empty()) {
        m_out += ' ';
        m_out += data;
    }
    m_out += "?>";
}

}  // namespace rdf
