/*
 * Maps each StoreKind to its dialog label and its settings text, and back. Any setting other than
 * "sparql" reads as the TarnDB store.
 */
#include "store/StoreKind.h"

namespace store {

std::string_view StoreKindLabel(StoreKind kind) {
    return kind == StoreKind::SparqlEndpoint ? "SPARQL 1.1 endpoint" : "TarnDB store";
}

std::string_view StoreKindSetting(StoreKind kind) {
    return kind == StoreKind::SparqlEndpoint ? "sparql" : "tarndb";
}

StoreKind StoreKindFromSetting(std::string_view text) {
    return text == "sparql" ? StoreKind::SparqlEndpoint : StoreKind::TarnStore;
}

}  // namespace store
