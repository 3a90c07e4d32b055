// libFuzzer target: any bytes, read as Turtle or as N-Triples (the first byte
// chooses), must end in success or in one error text, never in a crash, a hang
// or unbounded memory. Triples go into a model so the storing rules run too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rdf/CDOMRDFgraph.h"
#include "rdf/TurtleParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const rdf::TurtleSyntax syntax =
        (data[0] & 1) != 0 ? rdf::TurtleSyntax::NTriples : rdf::TurtleSyntax::Turtle;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    rdf::CDOMRDFgraph graph;
    rdf::TurtleHandlers handlers;
    handlers.onTriple = [&graph](const std::string& s, const std::string& p,
                                 const rdf::StringObj& o) { graph.AddTriple(s, p, o); };
    handlers.onNamespace = [&graph](const std::string& prefix, const std::string& uri) {
        graph.AddNamespace(prefix, uri);
    };
    std::string error;
    if (!rdf::ParseTurtle(text, syntax, "http://example.org/base/doc.ttl", handlers, error) &&
        error.empty())
        __builtin_trap();  // a failure always says why
    return 0;
}
