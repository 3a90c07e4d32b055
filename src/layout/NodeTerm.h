#pragma once
// The RDF term a node stands for, kept small: its text once (a resource's URI
// or a literal's lexical form) beside the literal's datatype and language
// tag, which are interned for the whole process (a drawing has a handful of
// them, and a million literals then share one copy of xsd:string).
#include <string>
#include <string_view>

#include "rdf/InternedString.h"
#include "rdf/PropertyMap.h"
#include "rdf/StringObj.h"

namespace layout {

class NodeTerm {
public:
    NodeTerm() = default;
    // Implicit, so that a term read from a model or a file sets a node's term.
    NodeTerm(const rdf::StringObj& term);
    NodeTerm(const rdf::PropertyObject& term);
    static NodeTerm Resource(std::string uri);
    static NodeTerm Literal(std::string value, std::string_view datatype,
                            std::string_view lang = {});

    // A term is a literal exactly when it has a datatype (a plain literal carries xsd:string).
    bool IsLiteral() const { return !m_datatype.empty(); }
    // The URI of a resource; empty for a literal.
    const std::string& Uri() const { return IsLiteral() ? Empty() : m_text; }
    // The lexical form of a literal; empty for a resource.
    const std::string& Value() const { return IsLiteral() ? m_text : Empty(); }
    // The URI of a resource or the lexical form of a literal.
    const std::string& Text() const { return m_text; }
    rdf::InternedString Datatype() const { return m_datatype; }
    rdf::InternedString Lang() const { return m_lang; }

    rdf::StringObj ToStringObj() const;
    operator rdf::StringObj() const { return ToStringObj(); }

    friend bool operator==(const NodeTerm& a, const NodeTerm& b) {
        return a.m_text == b.m_text && a.m_datatype == b.m_datatype && a.m_lang == b.m_lang;
    }
    friend bool operator==(const NodeTerm& a, const rdf::StringObj& b);

private:
    static const std::string& Empty();
    std::string m_text;
    rdf::InternedString m_datatype;
    rdf::InternedString m_lang;
};

}  // namespace layout
