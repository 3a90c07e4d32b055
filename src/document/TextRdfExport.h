#pragma once
// The graph on screen as Turtle or N-Triples, with the same statements as the
// RDF/XML export (every link of a resource box, an "a" link as rdf:type).
// Turtle writes the prefixes of the document's table and uses them for
// IRIs whose rest is a plain local name; N-Triples writes every IRI whole.
#include <string>
#include <string_view>

#include "layout/VisualGraph.h"
#include "rdf/PrefixTable.h"

namespace document {

enum class GraphTextSyntax { Turtle, NTriples };

// Appends the document to `out`.
void ExportGraphText(const layout::VisualGraph& graph, const rdf::PrefixTable& prefixes,
                     GraphTextSyntax syntax, std::string& out);

// The syntax a file name asks for: ".ttl" Turtle, ".nt" N-Triples; nothing else.
bool GraphTextSyntaxOfPath(std::string_view path, GraphTextSyntax& syntax);

// The file dialog of the graph export: RDF/XML, Turtle and N-Triples.
inline constexpr const char* kGraphFileFilter =
    "XML/RDF (*.rdf)|*.rdf|Turtle (*.ttl)|*.ttl|N-Triples (*.nt)|*.nt|XML/RDF (*.xml)|*.xml|"
    "All Files (*.*)|*.*||";

}  // namespace document
