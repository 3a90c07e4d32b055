#include "document/TextRdfExport.h"

#include <deque>
#include <set>

#include "document/RdfXmlExport.h"
#include "rdf/Namespaces.h"
#include "store/NTriples.h"

namespace document {

namespace {

bool IsNameStartByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

bool IsNameByte(unsigned char c) {
    return IsNameStartByte(c) || (c >= '0' && c <= '9') || c == '-';
}

// A local name Turtle reads back unchanged without escapes: letters, digits,
// '_' and '-' (any UTF-8 character above ASCII too), not starting with a
// digit or '-'. Empty is allowed ("ex:").
bool IsPlainLocalName(std::string_view local) {
    if (local.empty())
        return true;
    if (!IsNameStartByte(static_cast<unsigned char>(local.front())))
        return false;
    for (char c : local) {
        if (!IsNameByte(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

bool IsPrefixName(std::string_view prefix) {
    if (prefix.empty())
        return true;
    if (!((prefix.front() >= 'a' && prefix.front() <= 'z') ||
          (prefix.front() >= 'A' && prefix.front() <= 'Z')))
        return false;
    for (char c : prefix) {
        if (!IsNameByte(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return prefix.back() != '.';
}

class TurtleNames {
public:
    explicit TurtleNames(const rdf::PrefixTable& prefixes) {
        for (const auto& [uri, prefix] : prefixes) {
            if (IsPrefixName(prefix) && !uri.empty() && m_taken.insert(prefix).second)
                m_usable.emplace(uri, prefix);
        }
    }
    // The longest namespace that leaves a plain local name, else the IRI whole.
    std::string Iri(std::string_view iri) const {
        std::string best;
        size_t bestLength = 0;
        for (const auto& [uri, prefix] : m_usable) {
            if (uri.size() > bestLength && iri.starts_with(uri) &&
                IsPlainLocalName(iri.substr(uri.size()))) {
                best = prefix + ":" + std::string(iri.substr(uri.size()));
                bestLength = uri.size();
            }
        }
        return bestLength > 0 ? best : store::NTriplesResource(iri);
    }
    std::string Term(const rdf::StringObj& term) const {
        if (!term.IsLiteral())
            return store::IsBlankNodeLabel(term.uri) ? store::NTriplesResource(term.uri)
                                                     : Iri(term.uri);
        std::string text = store::NTriplesTerm(term);
        // A datatype written whole at the end ("^^<...>") is shortened too.
        const size_t typed = text.rfind("^^<");
        if (typed != std::string::npos && term.lang.empty() && term.datatype != rdf::kXsdString)
            text = text.substr(0, typed + 2) + Iri(term.datatype);
        return text;
    }
    void WritePrefixes(std::string& out) const {
        for (const auto& [uri, prefix] : m_usable)
            out += "@prefix " + prefix + ": " + store::NTriplesResource(uri) + " .\n";
        if (!m_usable.empty())
            out += '\n';
    }

private:
    std::set<std::string> m_taken;
    rdf::PrefixTable m_usable;  // namespace to prefix, each prefix once
};

}  // namespace

void ExportGraphText(const layout::VisualGraph& graph, const rdf::PrefixTable& prefixes,
                     GraphTextSyntax syntax, std::string& out) {
    const TurtleNames names(prefixes);
    if (syntax == GraphTextSyntax::Turtle)
        names.WritePrefixes(out);
    std::deque<std::string> spelt;  // predicates of links made without one
    for (const layout::CGraphNode& node : graph) {
        if (node.IsLiteral() || node.IsMore() || node.links.empty())
            continue;
        const std::string subject = syntax == GraphTextSyntax::Turtle
                                        ? names.Term(rdf::StringObj::Resource(node.term.uri))
                                        : store::NTriplesResource(node.term.uri);
        bool first = true;
        for (const layout::CGraphLink& link : node.links) {
            if (link.target->IsMore())
                continue;  // a drawing aid, no statement
            const std::string_view predicate = LinkPredicate(link, prefixes, spelt);
            if (syntax == GraphTextSyntax::NTriples) {
                out += subject + " " + store::NTriplesResource(predicate) + " " +
                       store::NTriplesTerm(link.target->term) + " .\n";
                continue;
            }
            out += first ? subject + "\n    " : " ;\n    ";
            out += predicate == rdf::kRdfType ? std::string("a") : names.Iri(predicate);
            out += ' ';
            out += names.Term(link.target->term);
            first = false;
        }
        if (syntax == GraphTextSyntax::Turtle && !first)
            out += " .\n";
    }
}

bool GraphTextSyntaxOfPath(std::string_view path, GraphTextSyntax& syntax) {
    std::string tail(path.substr(path.size() >= 4 ? path.size() - 4 : 0));
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail.ends_with(".ttl")) {
        syntax = GraphTextSyntax::Turtle;
        return true;
    }
    if (tail.ends_with(".nt")) {
        syntax = GraphTextSyntax::NTriples;
        return true;
    }
    return false;
}

}  // namespace document
