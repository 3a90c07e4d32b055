#pragma once
// An RDF object term as four byte strings. A term is a literal exactly when
// `datatype` is non-empty (a plain literal carries xsd:string).
#include <string>

namespace rdf {

struct StringObj {
    std::string uri;       // resource URI or blank-node label; empty for a literal
    std::string datatype;  // datatype URI of a literal; empty for a resource
    std::string lang;      // language tag of an xsd:string literal
    std::string value;     // lexical form of a literal

    bool IsLiteral() const { return !datatype.empty(); }

    static StringObj Resource(std::string u) { return StringObj{std::move(u), {}, {}, {}}; }
    static StringObj Literal(std::string v, std::string dt, std::string lg = {}) {
        return StringObj{{}, std::move(dt), std::move(lg), std::move(v)};
    }
    friend bool operator==(const StringObj&, const StringObj&) = default;
};

}  // namespace rdf
