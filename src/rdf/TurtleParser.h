#pragma once
// Turtle and N-Triples read through libserd: the whole text in, triples and
// prefix declarations out, in the same terms as the RDF/XML parser gives them
// (blank nodes as "_" and their label, plain and language-tagged literals
// with the xsd:string datatype, IRIs resolved against the base). No I/O.
#include <functional>
#include <string>
#include <string_view>

#include "rdf/StringObj.h"

namespace rdf {

enum class TurtleSyntax { Turtle, NTriples };

struct TurtleHandlers {
    // One triple; may throw (a std::exception), which ends the reading with
    // "Semantic error WHAT".
    std::function<void(const std::string& subject, const std::string& predicate,
                       const StringObj& object)>
        onTriple;
    // One @prefix (or PREFIX) declaration; an empty prefix is the default one.
    std::function<void(const std::string& prefix, const std::string& uri)> onNamespace;
};

// Reads `text` with `base` as the base IRI (empty: none). True when the whole
// text was read without error; otherwise `errorText` is "Parse error at line
// N WHAT" for the first error, and the triples before it were given.
bool ParseTurtle(std::string_view text, TurtleSyntax syntax, std::string_view base,
                 const TurtleHandlers& handlers, std::string& errorText);

}  // namespace rdf
