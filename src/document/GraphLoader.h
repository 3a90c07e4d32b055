#pragma once
// What the document needs of the network and the parser: fill a triple model
// from a URL (the URL is also the base URI) or say why not.
#include <string>

#include "layout/VisualGraph.h"
#include "rdf/CDOMRDFgraph.h"
#include "rdf/PrefixTable.h"

namespace document {

class GraphLoader {
public:
    virtual ~GraphLoader() = default;
    // Loads `url` into `graph` (already reset). On failure returns false with
    // the text to show in `errorText` (may be empty when it was shown already).
    virtual bool Load(const std::string& url, rdf::CDOMRDFgraph& graph, std::string& errorText) = 0;
    // Once the drawing of what Load read is built: a loader whose triples stand
    // for something else (a class overview) finishes labels and boxes there.
    // True when it changed something; most loaders change nothing.
    virtual bool Decorate(const std::string& /*url*/, layout::VisualGraph& /*graph*/,
                          const rdf::PrefixTable& /*prefixes*/) {
        return false;
    }
};

}  // namespace document
