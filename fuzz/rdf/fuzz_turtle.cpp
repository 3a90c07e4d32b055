// libFuzzer target: any bytes, read as Turtle, N-Triples, N-Quads or TriG (the
// first byte chooses) and fed in two pieces split at a position the second
// byte chooses, must end in success or in one error text, never in a crash, a
// hang or unbounded memory. Triples go into a model so the storing rules run too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "rdf/CDOMRDFgraph.h"
#include "rdf/TurtleParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    constexpr rdf::TurtleSyntax kSyntaxes[] = {rdf::TurtleSyntax::Turtle,
                                               rdf::TurtleSyntax::NTriples,
                                               rdf::TurtleSyntax::NQuads, rdf::TurtleSyntax::TriG};
    const rdf::TurtleSyntax syntax = kSyntaxes[data[0] % 4];
    const char* text = reinterpret_cast<const char*>(data) + 2;
    const size_t length = size - 2;
    const size_t split = data[1] % (length + 1);
    rdf::CDOMRDFgraph graph;
    rdf::TurtleHandlers handlers;
    handlers.onTriple = [&graph](const std::string& s, const std::string& p,
                                 const rdf::StringObj& o) { graph.AddTriple(s, p, o); };
    handlers.onNamespace = [&graph](const std::string& prefix, const std::string& uri) {
        graph.AddNamespace(prefix, uri);
    };
    rdf::TurtleReader reader(syntax, "http://example.org/base/doc.ttl", handlers);
    const bool ok =
        reader.Feed(text, split) && reader.Feed(text + split, length - split) && reader.Finish();
    if (!ok && reader.ErrorText().empty())
        __builtin_trap();  // a failure always says why
    return 0;
}
