#pragma once
// What the document needs of the network and the parser: fill a triple model
// from a URL (the URL is also the base URI) or say why not.
#include <string>

#include "rdf/CDOMRDFgraph.h"

namespace document {

class GraphLoader {
public:
    virtual ~GraphLoader() = default;
    // Loads `url` into `graph` (already reset). On failure returns false with
    // the text to show in `errorText` (may be empty when it was shown already).
    virtual bool Load(const std::string& url, rdf::CDOMRDFgraph& graph, std::string& errorText) = 0;
};

}  // namespace document
