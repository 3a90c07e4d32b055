#pragma once
// How a store is spoken to: the TarnDB store's own URL forms, or a standard
// SPARQL 1.1 endpoint (Protocol GET and form POST, every list a CONSTRUCT).
// Kept in the settings (storeKind) beside the store URL.
#include <string_view>

namespace store {

enum class StoreKind { TarnStore, SparqlEndpoint };

// "TarnDB store" or "SPARQL 1.1 endpoint": as the Connect dialog shows it.
std::string_view StoreKindLabel(StoreKind kind);
// "tarndb" or "sparql": as the settings keep it.
std::string_view StoreKindSetting(StoreKind kind);
// The kind a setting names; anything else is the TarnDB store.
StoreKind StoreKindFromSetting(std::string_view text);

}  // namespace store
