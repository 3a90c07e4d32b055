/*
 * Turns plain subject and statement records into an RDF/XML document in two passes. WriteRdfXml
 * builds one Declarations from the prefix table, resolves every predicate to an element name and
 * checks every text for bytes XML 1.0 cannot carry. It returns the first failure before anything
 * is appended. A Writer then emits the DOCTYPE entities, the namespace declarations and one
 * rdf:Description per subject. Naming a predicate can add a generated ns<n> namespace, so the
 * header can be written only after every predicate has been named.
 */
#include "rdf/RdfXmlWriter.h"

#include <set>
#include <unordered_map>

#include "rdf/BlankNodeLabel.h"
#include "rdf/Namespaces.h"
#include "rdf/UriText.h"
#include "rdf/XmlEscape.h"
#include "rdf/XmlName.h"

namespace rdf {
namespace {

// Namespace of xmlns attributes; like the XML namespace, a table entry for it is neither declared
// nor made an entity.
constexpr std::string_view kXmlnsNs = "http://www.w3.org/2000/xmlns/";

// rdf: names that RDF/XML reads as syntax, never as a property element.
bool IsRdfSyntaxName(std::string_view local) {
    // Local names after kRdfNs that a reader takes as syntax, so a predicate such as rdf:about
    // fails instead of being written.
    static const std::set<std::string_view> names = {
        "RDF",    "Description", "ID", "about",     "parseType",       "resource",
        "nodeID", "datatype",    "li", "aboutEach", "aboutEachPrefix", "bagID"};
    return names.count(local) > 0;
}

// The first byte an XML 1.0 file cannot carry (a control character other than
// tab, line feed and carriage return), or npos.
size_t FindNonXmlByte(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Example: 0x01 fails and 0x09 passes; 0x7F and every byte from 0x80 up pass.
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return i;
    }
    return std::string_view::npos;
}

std::string ByteText(std::string_view text, size_t at) {
    std::string out = "0x";
    // Shows the failing byte in error messages as 0x followed by AppendHexByte's digits.
    AppendHexByte(out, static_cast<unsigned char>(text[at]));
    return out;
}

struct Namespace {
    std::string uri;
    std::string prefix;  // empty: the default namespace
};

// The namespaces the document declares, their entities, the prefix of the
// RDF syntax names and the element name of each predicate.
class Declarations {
public:
    explicit Declarations(const PrefixTable& table) {
        // The RDF namespace is always declared as "rdf": readers expect the
        // conventional prefix, and the syntax names need one.
        m_prefixes.insert("rdf");
        bool haveRdf = false;
        std::set<std::string, std::less<>> entityNames;
        bool haveDefault = false;
        // Entries come in namespace byte order, so when namespaces share a prefix, or several are
        // default, the one sorting first wins.
        for (const auto& [uri, prefix] : table) {
            if (uri.empty() || uri == kXmlNs || uri == kXmlnsNs ||
                FindNonXmlByte(uri) != std::string::npos)
                continue;
            const bool reserved = prefix == "xml" || prefix == "xmlns";
            // Entity and declaration are decided separately: a prefix names an entity only for the
            // first namespace using it. A namespace holding markup characters gets a declaration
            // but no entity.
            if (!prefix.empty() && !reserved && IsNcName(prefix) &&
                entityNames.insert(prefix).second &&
                uri.find_first_of("&<>\"'") == std::string::npos) {
                // An entity's text is read again as markup where it is used, so a
                // namespace holding markup characters is written in full instead.
                m_entities.emplace(uri, prefix);
            }
            // Declared as rdf whatever its table prefix; that prefix may still name its entity.
            if (uri == kRdfNs) {
                m_declared.push_back({uri, "rdf"});
                haveRdf = true;
                continue;
            }
            if (prefix.empty()) {
                // Only the first default namespace in table order becomes xmlns="...".
                if (haveDefault)
                    continue;
                haveDefault = true;
            } else if (reserved || !IsNcName(prefix) || !m_prefixes.insert(prefix).second) {
                continue;
            }
            m_declared.push_back({uri, prefix});
        }
        // The generated list is written after the declared one, so rdf then comes after the
        // table's namespaces.
        if (!haveRdf)
            m_generated.push_back({std::string(kRdfNs), "rdf"});
    }

    const std::string& RdfPrefix() const { return m_rdfPrefix; }
    const std::vector<Namespace>& Declared() const { return m_declared; }
    const PrefixTable& Entities() const { return m_entities; }
    const std::vector<Namespace>& Generated() const { return m_generated; }

    // The element name of `predicate`, made once per predicate; empty with
    // `error` set when it cannot have one.
    const std::string& ElementName(std::string_view predicate, std::string& error) {
        // The cache is keyed by string_view into the caller's predicate text, which must outlive
        // this object. A failed name is cached as empty, and a later lookup returns it without
        // setting `error`.
        auto found = m_elementNames.find(predicate);
        if (found != m_elementNames.end())
            return found->second;
        std::string& name = m_elementNames[predicate];
        name = MakeElementName(predicate, error);
        return name;
    }

private:
    std::string MakeElementName(std::string_view predicate, std::string& error) {
        // Checked before the declared namespaces, so rdf:Description fails as a predicate even
        // though rdf is declared.
        if (predicate.starts_with(kRdfNs) && IsRdfSyntaxName(predicate.substr(kRdfNs.size()))) {
            error = "The predicate '" + std::string(predicate) +
                    "' is a name of the RDF/XML syntax and cannot be written as a property.";
            return {};
        }
        // The first declared namespace whose remainder is a whole NCName wins. For namespace N
        // with prefix ex, N+"name" gives ex:name; with a default namespace it gives name.
        for (const Namespace& ns : m_declared) {
            if (!predicate.starts_with(ns.uri) || !IsNcName(predicate.substr(ns.uri.size())))
                continue;
            const std::string local(predicate.substr(ns.uri.size()));
            return ns.prefix.empty() ? local : ns.prefix + ":" + local;
        }
        const size_t split = NcNameTailStart(predicate);
        // split == 0 would leave no namespace to declare, and split == size would leave no local
        // name.
        if (split == 0 || split == predicate.size() ||
            FindNonXmlByte(predicate) != std::string_view::npos) {
            error = "The predicate '" + std::string(predicate) +
                    "' does not end with an XML name, so RDF/XML cannot write it.";
            return {};
        }
        const std::string uri(predicate.substr(0, split));
        std::string prefix;
        // When the table lacks the RDF namespace, kRdfNs+"type" splits before type, finds the
        // generated rdf entry and becomes rdf:type.
        for (const Namespace& ns : m_generated)
            if (ns.uri == uri)
                prefix = ns.prefix;
        if (prefix.empty()) {
            // If the table already declared ns0, the first generated namespace gets ns1.
            prefix = FreePrefix("ns");
            m_generated.push_back({uri, prefix});
        }
        return prefix + ":" + std::string(predicate.substr(split));
    }

    // base0, base1, ...: the first not taken.
    std::string FreePrefix(const std::string& base) {
        for (int n = 0;; ++n) {
            std::string prefix = base + std::to_string(n);
            if (m_prefixes.insert(prefix).second)
                return prefix;
        }
    }

    std::vector<Namespace> m_declared;
    PrefixTable m_entities;  // the namespaces an entity can stand for
    std::vector<Namespace> m_generated;
    std::set<std::string, std::less<>> m_prefixes;
    std::string m_rdfPrefix = "rdf";
    std::unordered_map<std::string_view, std::string> m_elementNames;
};

// A checked text: empty when every text of the record can be written.
std::string CheckTexts(const RdfXmlDescription& d, const RdfXmlProperty& p) {
    // All four fields are checked, even empty ones, which cannot fail.
    const StringObj& o = *p.object;
    const auto where = [&] {
        return " of subject '" + std::string(d.subject) + "' and predicate '" +
               std::string(p.predicate) + "'";
    };
    for (std::string_view text : {std::string_view(o.uri), std::string_view(o.datatype),
                                  std::string_view(o.lang), std::string_view(o.value)}) {
        const size_t at = FindNonXmlByte(text);
        if (at != std::string_view::npos)
            return "The " + std::string(o.IsLiteral() ? "literal" : "object") + where() +
                   " holds the control character " + ByteText(text, at) +
                   ", which an XML file cannot hold.";
    }
    return {};
}

class Writer {
public:
    Writer(Declarations& declarations, std::string& out) : m_d(declarations), m_out(out) {}

    void Header() {
        const std::string& rdf = m_d.RdfPrefix();
        // The DOCTYPE name and the root element use the same rdf prefix, as the DOCTYPE must name
        // the root.
        m_out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE " + rdf + ":RDF [\n";
        for (const auto& [uri, prefix] : m_d.Entities()) {
            m_out += "\t<!ENTITY " + prefix + " \"";
            // The entity value is quoted literal text, so quotes and markup would break it; those
            // namespaces got no entity.
            for (char c : uri) {
                if (c == '%')  // would start a parameter-entity reference
                    m_out += "&#37;";
                else
                    m_out += c;
            }
            m_out += "\" >\n";
        }
        m_out += "]>\n<" + rdf + ":RDF\n";
        // Declared namespaces first, then those generated while the first pass named the
        // predicates.
        for (const std::vector<Namespace>* list : {&m_d.Declared(), &m_d.Generated()}) {
            for (const Namespace& ns : *list) {
                m_out += ns.prefix.empty() ? "\txmlns=\"" : "\txmlns:" + ns.prefix + "=\"";
                AppendXmlEscaped(m_out, ns.uri, true);
                m_out += "\"\n";
            }
        }
        m_out += "\t>\n\n";
    }

    // rdf:about="..." or rdf:nodeID="..." for a subject or resource object.
    void NodeAttribute(const char* uriAttribute, std::string_view node) {
        m_out += m_d.RdfPrefix();
        // Blank-node labels become rdf:nodeID via ExportedBlankNodeName; anything else is a URI,
        // shortened through an entity where one fits.
        if (IsBlankNodeLabel(node)) {
            m_out += ":nodeID=\"";
            m_out += ExportedBlankNodeName(node, true);
        } else {
            m_out += uriAttribute;
            Shortened(node, true);
        }
        m_out += '"';
    }

    // `text` with the entity of its namespace in front, the rest escaped.
    void Shortened(std::string_view text, bool attribute) {
        // Picks the first entity in table order whose namespace begins the text; the remainder is
        // escaped as attribute or element text.
        if (const PrefixTable::value_type* entity = EntityFor(text, m_d.Entities())) {
            m_out += '&';
            m_out += entity->second;
            m_out += ';';
            text.remove_prefix(entity->first.size());
        }
        AppendXmlEscaped(m_out, text, attribute);
    }

    void Property(const std::string& name, const StringObj& object) {
        m_out += "\t<";
        m_out += name;
        // An object without a datatype is a resource and becomes an empty element carrying
        // rdf:resource or rdf:nodeID.
        if (!object.IsLiteral()) {
            m_out += ' ';
            NodeAttribute(":resource=\"", object.uri);
            m_out += "/>\n";
            return;
        }
        // A language tag takes precedence over the datatype, and xsd:string gets no attribute, so
        // plain and xsd:string literals are written alike.
        if (!object.lang.empty()) {
            m_out += " xml:lang=\"";
            AppendXmlEscaped(m_out, object.lang, true);
            m_out += '"';
        } else if (object.datatype != kXsdString) {
            m_out += ' ' + m_d.RdfPrefix() + ":datatype=\"";
            AppendXmlEscaped(m_out, object.datatype, true);
            m_out += '"';
        }
        m_out += '>';
        // Literal text is shortened too: text beginning with an entity's namespace is written as
        // &prefix;rest, which a reader expands back.
        Shortened(object.value, false);
        m_out += "</";
        m_out += name;
        m_out += ">\n";
    }

private:
    Declarations& m_d;
    std::string& m_out;
};

}  // namespace

std::string WriteRdfXml(const std::vector<RdfXmlDescription>& descriptions,
                        const PrefixTable& prefixes, std::string& out) {
    Declarations declarations(prefixes);
    // First pass: every element name and every text, so that a failure writes nothing.
    std::string error;
    for (const RdfXmlDescription& d : descriptions) {
        // The subject is checked even when it has no statements and is later skipped.
        if (FindNonXmlByte(d.subject) != std::string_view::npos)
            return "The subject '" + std::string(d.subject) +
                   "' holds a control character, which an XML file cannot hold.";
        for (const RdfXmlProperty& p : d.properties) {
            // `error` starts empty and only a failure sets it, so testing it right after is
            // enough.
            declarations.ElementName(p.predicate, error);
            if (!error.empty())
                return error;
            // Reassigning here also clears `error` for the next predicate.
            error = CheckTexts(d, p);
            if (!error.empty())
                return error;
        }
    }

    // Second pass: nothing can fail any more.
    Writer writer(declarations, out);
    // Only now are the generated namespaces complete, so the header can declare them all.
    writer.Header();
    const std::string& rdf = declarations.RdfPrefix();
    for (const RdfXmlDescription& d : descriptions) {
        // A subject without statements gets no rdf:Description.
        if (d.properties.empty())
            continue;
        out += '<';
        out += rdf;
        out += ":Description ";
        writer.NodeAttribute(":about=\"", d.subject);
        out += ">\n";
        for (const RdfXmlProperty& p : d.properties)
            writer.Property(declarations.ElementName(p.predicate, error), *p.object);
        out += "</";
        out += rdf;
        out += ":Description>\n\n";
    }
    out += "</" + rdf + ":RDF>\n";
    // Success: `out` holds its earlier text followed by the whole document.
    return {};
}

}  // namespace rdf
