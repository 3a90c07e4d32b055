// libFuzzer target: any bytes, fed to the RDF/XML parser in two chunks split
// at a position taken from the input, must end in success or in one error
// text, never in a crash, a hang or unbounded memory. Triples go into a model
// so the storing rules run too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "rdf/CDOMRDFgraph.h"
#include "rdf/CStringRDFparser.h"

namespace {

class FuzzLoader : public rdf::CStringRDFparser {
public:
    rdf::CDOMRDFgraph graph;

protected:
    void OnTriple(const std::string& s, const std::string& p, const rdf::StringObj& o) override {
        graph.AddTriple(s, p, o);
    }
    void OnNamespace(const std::string& prefix, const std::string& uri) override {
        graph.AddNamespace(prefix, uri);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    const size_t split = size > 0 ? data[0] % (size + 1) : 0;
    FuzzLoader loader;
    loader.Begin("http://example.org/base/doc.rdf");
    bool ok = loader.Feed(text, split, false);
    ok = ok && loader.Feed(text + split, size - split, false);
    ok = ok && loader.Feed(nullptr, 0, true);
    if (!ok && loader.ErrorText().empty())
        __builtin_trap();  // a failure always says why
    return 0;
}
