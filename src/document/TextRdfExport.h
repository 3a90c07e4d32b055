#pragma once
// The graph on screen as Turtle, N-Triples, N-Quads or TriG, with the same
// statements as the RDF/XML export (every link of a resource box, an "a" link
// as rdf:type). Turtle and TriG write the prefixes of the document's table and
// use them for IRIs whose rest is a plain local name; N-Triples and N-Quads
// write every IRI whole. N-Quads and TriG keep the graph each statement came
// in (a file of several graphs drawn whole); Turtle and N-Triples merge them.
#include <string>
#include <string_view>

#include "layout/VisualGraph.h"
#include "rdf/PrefixTable.h"

namespace document {

enum class GraphTextSyntax { Turtle, NTriples, NQuads, TriG };

// Appends the document to `out`.
void ExportGraphText(const layout::VisualGraph& graph, const rdf::PrefixTable& prefixes,
                     GraphTextSyntax syntax, std::string& out);

// The syntax a file name asks for: ".ttl" Turtle, ".nt" N-Triples, ".nq"
// N-Quads, ".trig" TriG; nothing else.
bool GraphTextSyntaxOfPath(std::string_view path, GraphTextSyntax& syntax);

// The file dialog of the graph export: RDF/XML, Turtle, N-Triples, N-Quads and TriG.
inline constexpr const char* kGraphFileFilter =
    "XML/RDF (*.rdf)|*.rdf|Turtle (*.ttl)|*.ttl|N-Triples (*.nt)|*.nt|N-Quads (*.nq)|*.nq|"
    "TriG (*.trig)|*.trig|XML/RDF (*.xml)|*.xml|All Files (*.*)|*.*||";

}  // namespace document
