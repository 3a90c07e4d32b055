/*
 * Writes the links of a drawn graph as RDF text in one of four syntaxes, and picks the syntax from
 * a file name. N-Triples and N-Quads go one statement per line with every term written whole.
 * Turtle and TriG build a TurtleNames from the prefix table, print its @prefix lines first, then
 * pass each graph to WriteTurtleGroup, which writes subject blocks and shortens names where a
 * prefix fits. Every path gets each link's predicate from LinkPredicate and shares one spelt deque
 * with it for the whole export.
 */
#include "document/TextRdfExport.h"

#include <deque>
#include <set>
#include <vector>

#include "document/RdfXmlExport.h"
#include "rdf/Namespaces.h"
#include "store/NTriples.h"

namespace document {

namespace {

// A byte that may open a name: an ASCII letter, '_' or any byte of 0x80 and above, so UTF-8 names
// pass byte by byte without decoding.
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

// Stricter than local names: empty, or an ASCII letter followed by ASCII letters, digits, '_' or
// '-'.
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
    // The first use of a prefix name wins, later ones are dropped. Empty namespaces are skipped,
    // so the bestLength > 0 test in Iri means a match was found.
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

namespace {

// The graph name of a link; empty for the default graph.
std::string_view GraphOf(const layout::CGraphLink& link) {
    return link.GraphName();
}

// The graphs the links came in, in the order first met; the default graph ("") first.
std::vector<std::string_view> GraphsOf(const layout::VisualGraph& graph) {
    // The default graph is listed even when no link is in it. The set drops repeats, so each named
    // graph appears once, in the order its first link is met.
    std::vector<std::string_view> graphs{""};
    std::set<std::string_view> seen{""};
    for (const layout::CGraphNode& node : graph)
        for (const layout::CGraphLink& link : node.links)
            if (seen.insert(GraphOf(link)).second)
                graphs.push_back(GraphOf(link));
    return graphs;
}

// The links of one graph in Turtle, grouped by subject, each line indented by `indent`;
// false when the graph has none.
bool WriteTurtleGroup(const layout::VisualGraph& graph, const rdf::PrefixTable& prefixes,
                      const TurtleNames& names, std::string_view graphName, std::string_view indent,
                      std::deque<std::string>& spelt, std::string& out) {
    bool any = false;
    for (const layout::CGraphNode& node : graph) {
        // Literals and "N more" nodes never start a statement. A resource with no link in this
        // graph writes nothing, so no empty block appears.
        if (node.IsLiteral() || node.IsMore())
            continue;
        bool first = true;
        for (const layout::CGraphLink& link : node.links) {
            if (link.target->IsMore() || GraphOf(link) != graphName)
                continue;  // a "N more" node is a drawing aid, no statement
            const std::string_view predicate = LinkPredicate(link, prefixes, spelt);
            // The first link opens the block with the subject on its own line, and each later link
            // ends the pair before it with " ;". Two links give "ex:s", "    a ex:C ;", "    ex:p
            // "x" .", each line led by indent.
            if (first) {
                out += indent;
                out += names.Term(rdf::StringObj::Resource(node.Term().Uri()));
                out += "\n";
            } else {
                out += " ;\n";
            }
            out += indent;
            out += "    ";
            out += predicate == rdf::kRdfType ? std::string("a") : names.Iri(predicate);
            out += ' ';
            out += names.Term(link.target->Term());
            first = false;
        }
        if (!first) {
            out += " .\n";
            any = true;
        }
    }
    return any;
}

}  // namespace

void ExportGraphText(const layout::VisualGraph& graph, const rdf::PrefixTable& prefixes,
                     GraphTextSyntax syntax, std::string& out) {
    // A deque keeps earlier elements in place when more are appended, so a predicate view into it
    // stays readable until the text is written.
    std::deque<std::string> spelt;  // predicates of links made without one
    if (syntax == GraphTextSyntax::NTriples || syntax == GraphTextSyntax::NQuads) {
        for (const layout::CGraphNode& node : graph) {
            if (node.IsLiteral() || node.IsMore() || node.links.empty())
                continue;
            const std::string subject = store::NTriplesResource(node.Term().Uri());
            for (const layout::CGraphLink& link : node.links) {
                if (link.target->IsMore())
                    continue;
                out += subject + " " +
                       store::NTriplesResource(LinkPredicate(link, prefixes, spelt)) + " " +
                       store::NTriplesTerm(link.target->Term());
                // N-Triples never writes the graph, which merges the graphs. N-Quads leaves it out
                // only for the default graph.
                if (syntax == GraphTextSyntax::NQuads && !GraphOf(link).empty())
                    out += " " + store::NTriplesResource(GraphOf(link));
                out += " .\n";
            }
        }
        return;
    }
    const TurtleNames names(prefixes);
    names.WritePrefixes(out);
    if (syntax == GraphTextSyntax::Turtle) {
        // Turtle has no graphs: every statement, whichever graph it came in.
        for (const std::string_view each : GraphsOf(graph))
            WriteTurtleGroup(graph, prefixes, names, each, "", spelt, out);
        return;
    }
    // In TriG the default graph stands bare, with a blank line after it only if it wrote anything.
    // A named graph is wrapped in "name {" … "}" with its statements indented four spaces.
    for (const std::string_view each : GraphsOf(graph)) {
        if (each.empty()) {
            if (WriteTurtleGroup(graph, prefixes, names, each, "", spelt, out))
                out += '\n';
            continue;
        }
        out += names.Term(rdf::StringObj::Resource(std::string(each))) + " {\n";
        WriteTurtleGroup(graph, prefixes, names, each, "    ", spelt, out);
        out += "}\n\n";
    }
}

bool GraphTextSyntaxOfPath(std::string_view path, GraphTextSyntax& syntax) {
    // Only the last four characters count, lowered, so "Data.TTL" gives Turtle. A shorter path is
    // taken whole, and on false syntax is left untouched.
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
    if (tail.ends_with(".nq")) {
        syntax = GraphTextSyntax::NQuads;
        return true;
    }
    if (tail.ends_with("trig")) {
        syntax = GraphTextSyntax::TriG;
        return true;
    }
    return false;
}

}  // namespace document
