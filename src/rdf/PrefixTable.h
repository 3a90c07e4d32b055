#pragma once
// A namespace-to-prefix table: namespace URI (key, byte-ordered, unique) to
// prefix (not unique; empty means a default namespace). Every walk of a table
// follows the byte order of the namespace URIs, and several rules depend on it.
#include <map>
#include <string>
#include <string_view>

namespace rdf {

using PrefixTable = std::map<std::string, std::string, std::less<>>;

// The five standard entries: rdf, rdfs, owl, xsd, gro.
void AddStandardPrefixes(PrefixTable& table);
PrefixTable StandardPrefixes();

// True for exactly "rdf", "rdfs", "xsd", "owl", "gro" (case-sensitive).
bool IsReservedPrefix(std::string_view prefix);

// Display form: prefix:rest with the shortest matching namespace, or the URI itself.
std::string AbbreviateUri(std::string_view uri, const PrefixTable& table);

// Form inside exported RDF/XML: &prefix;rest (entries with an empty prefix skipped).
std::string EntityUri(std::string_view text, const PrefixTable& table);
// The entry EntityUri shortens `text` with: the first in table order whose
// namespace begins `text` and whose prefix is not empty; null when none.
const PrefixTable::value_type* EntityFor(std::string_view text, const PrefixTable& table);

// prefix:local to a full URI with the first entry carrying that prefix; unchanged otherwise.
std::string ExpandPrefixedName(std::string_view text, const PrefixTable& table);

// URI of the first entry (table order) whose prefix is exactly `prefix`; empty if none.
std::string UriOfPrefix(const PrefixTable& table, std::string_view prefix);

// Completes a document table with the global one; entries already in `target` win.
void MergeGlobalPrefixes(PrefixTable& target, const PrefixTable& global);

}  // namespace rdf
