#pragma once
// Turtle, TriG, N-Triples and N-Quads read through libserd: text in (whole,
// or piece by piece as it arrives), triples and prefix declarations out, in
// the same terms as the RDF/XML parser gives them (blank nodes as "_" and
// their label, plain and language-tagged literals with the xsd:string
// datatype, IRIs resolved against the base). No I/O.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "rdf/StringObj.h"

namespace rdf {

enum class TurtleSyntax { Turtle, NTriples, NQuads, TriG };

struct TurtleHandlers {
    // One triple; may throw (a std::exception), which ends the reading with
    // "Semantic error WHAT".
    std::function<void(const std::string& subject, const std::string& predicate,
                       const StringObj& object)>
        onTriple;
    // When set, called for every statement instead of onTriple, with the name
    // of the graph it belongs to (empty: the default graph).
    std::function<void(const std::string& graph, const std::string& subject,
                       const std::string& predicate, const StringObj& object)>
        onQuad;
    // One @prefix (or PREFIX) declaration; an empty prefix is the default one.
    std::function<void(const std::string& prefix, const std::string& uri)> onNamespace;
};

// Reads a document given piece by piece. Only the end of the text that does
// not yet make a whole statement is kept between pieces, so a long reply is
// never held whole.
class TurtleReader {
public:
    // `base` is the base IRI (empty: none). The handlers must outlive the reader.
    TurtleReader(TurtleSyntax syntax, std::string_view base, const TurtleHandlers& handlers);
    ~TurtleReader();
    TurtleReader(const TurtleReader&) = delete;
    TurtleReader& operator=(const TurtleReader&) = delete;

    // The next piece (it may end anywhere, inside a character too). False
    // once the document is in error.
    bool Feed(const char* data, size_t size);
    // The end of the document. True when all of it was read without error.
    bool Finish();
    // "Parse error at line N WHAT" for the first error (or "Semantic error
    // WHAT" from a handler); empty while all is well. The triples before the
    // error were given.
    const std::string& ErrorText() const;

    struct State;  // serd's callbacks reach it

private:
    std::unique_ptr<State> m_state;
};

// Reads the whole of `text` at once; see TurtleReader.
bool ParseTurtle(std::string_view text, TurtleSyntax syntax, std::string_view base,
                 const TurtleHandlers& handlers, std::string& errorText);

}  // namespace rdf
