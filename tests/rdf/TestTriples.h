#pragma once
// Helpers shared by the rdf tests: a parser that records what it reads, a
// loader into the model, a small N-Triples reader and a graph isomorphism test.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "rdf/CDOMRDFgraph.h"
#include "rdf/CStringRDFparser.h"

namespace rdf::test {

// A term as the tests compare it. Blank nodes carry their label in `text`.
struct Term {
    enum Kind { Iri, Blank, Literal } kind = Iri;
    std::string text;      // IRI, blank label or lexical form
    std::string datatype;  // literals
    std::string lang;      // literals, lower case
    auto Key() const { return std::tie(kind, text, datatype, lang); }
    friend bool operator<(const Term& a, const Term& b) { return a.Key() < b.Key(); }
    friend bool operator==(const Term& a, const Term& b) { return a.Key() == b.Key(); }
};

struct Triple {
    Term s, p, o;
    auto Key() const { return std::tie(s, p, o); }
    friend bool operator<(const Triple& a, const Triple& b) { return a.Key() < b.Key(); }
    friend bool operator==(const Triple& a, const Triple& b) { return a.Key() == b.Key(); }
};

using Graph = std::set<Triple>;
// Graphs by name: "" is the default graph, "_:" every graph named by a blank node.
using Dataset = std::map<std::string, Graph>;

// The parser's way of naming nodes: "genid<N>" and "_<nodeID>" are blank nodes.
bool IsBlankLabel(std::string_view label);
Term SubjectTerm(const std::string& label);
Term ObjectTerm(const StringObj& object);

// Records every triple in the order the parser gives them.
class RecordingParser : public CStringRDFparser {
public:
    struct Statement {
        std::string subject, predicate;
        StringObj object;
        friend bool operator==(const Statement&, const Statement&) = default;
    };
    std::vector<Statement> statements;
    std::vector<std::pair<std::string, std::string>> namespaces;

    // Parses `document` fed in pieces of `chunk` bytes (0: all at once).
    bool Parse(std::string_view document, std::string_view base, size_t chunk = 0);
    Graph ToGraph() const;

protected:
    void OnTriple(const std::string& subject, const std::string& predicate,
                  const StringObj& object) override;
    void OnNamespace(const std::string& prefix, const std::string& uri) override;
};

// Stores what it reads into a CDOMRDFgraph, as the loaders do.
class GraphParser : public CStringRDFparser {
public:
    explicit GraphParser(CDOMRDFgraph& graph) : m_graph(graph) {}
    bool Parse(std::string_view document, std::string_view base, size_t chunk = 0);

protected:
    void OnTriple(const std::string& subject, const std::string& predicate,
                  const StringObj& object) override {
        m_graph.AddTriple(subject, predicate, object);
    }
    void OnNamespace(const std::string& prefix, const std::string& uri) override {
        m_graph.AddNamespace(prefix, uri);
    }

private:
    CDOMRDFgraph& m_graph;
};

// The statements a model holds, as a graph.
Graph ModelGraph(const CDOMRDFgraph& graph);

// Reads N-Triples; throws std::runtime_error on a malformed line.
Graph ReadNTriples(std::string_view text);

// Reads N-Quads (N-Triples lines are statements of the default graph).
Dataset ReadNQuads(std::string_view text);

// True when the graphs are equal up to a renaming of blank nodes.
bool Isomorphic(const Graph& a, const Graph& b);
// The same graph by graph (blank nodes renamed within each graph).
bool Isomorphic(const Dataset& a, const Dataset& b);

std::string ReadFile(const std::string& path);
std::string ToString(const Triple& t);

}  // namespace rdf::test
