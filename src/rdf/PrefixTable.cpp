/*
 * Fills, reads and merges namespace-to-prefix tables. It shortens a URI for display (prefix:rest)
 * or for RDF/XML entities (&prefix;rest), and expands prefix:local back to a URI. Every lookup
 * walks the table in key byte order and takes the first match. Among namespaces that all begin one
 * URI, a shorter one sorts before a longer one, so abbreviation uses the shortest namespace.
 * Expansion by prefix uses the smallest namespace carrying that prefix.
 */
#include "rdf/PrefixTable.h"

#include "rdf/Namespaces.h"

namespace rdf {

void AddStandardPrefixes(PrefixTable& table) {
    // operator[] overwrites, so calling this on a table that already holds one of these namespaces
    // resets its prefix to the standard one.
    table[std::string(kRdfNs)] = "rdf";
    table[std::string(kRdfsNs)] = "rdfs";
    table[std::string(kGroNs)] = "gro";
    table[std::string(kOwlNs)] = "owl";
    table[std::string(kXsdNs)] = "xsd";
}

PrefixTable StandardPrefixes() {
    PrefixTable table;
    AddStandardPrefixes(table);
    return table;
}

bool IsReservedPrefix(std::string_view prefix) {
    return prefix == "rdf" || prefix == "rdfs" || prefix == "xsd" || prefix == "owl" ||
           prefix == "gro";
}

std::string AbbreviateUri(std::string_view uri, const PrefixTable& table) {
    // Text is UTF-8 throughout, so the code-page conversion is the identity.
    for (const auto& [ns, prefix] : table) {
        if (uri.starts_with(ns)) {
            std::string out = prefix;
            // An empty prefix marks a default namespace: for namespace N, N+"a" becomes "a", not
            // ":a".
            if (!prefix.empty())
                out += ':';
            out += uri.substr(ns.size());
            return out;
        }
    }
    return std::string(uri);
}

const PrefixTable::value_type* EntityFor(std::string_view text, const PrefixTable& table) {
    for (const auto& entry : table) {
        // Default-namespace entries are skipped because an entity needs a name; the next matching
        // entry in key order may still be used.
        if (!entry.second.empty() && text.starts_with(entry.first))
            return &entry;
    }
    return nullptr;
}

std::string EntityUri(std::string_view text, const PrefixTable& table) {
    const PrefixTable::value_type* entity = EntityFor(text, table);
    if (!entity)
        return std::string(text);
    std::string out = "&" + entity->second + ";";
    out += text.substr(entity->first.size());
    return out;
}

std::string ExpandPrefixedName(std::string_view text, const PrefixTable& table) {
    const auto colon = text.find(':');
    // A full URI also contains a colon, so it is expanded only when some entry carries its scheme
    // as prefix.
    if (text.empty() || colon == std::string_view::npos)
        return std::string(text);
    const std::string_view prefix = text.substr(0, colon);
    for (const auto& [ns, p] : table) {
        if (p == prefix)
            return ns + std::string(text.substr(colon + 1));
    }
    return std::string(text);
}

std::string UriOfPrefix(const PrefixTable& table, std::string_view prefix) {
    for (const auto& [ns, p] : table) {
        if (p == prefix)
            return ns;
    }
    // The same empty result comes back when the prefix belongs to an entry whose namespace key is
    // empty.
    return {};
}

void MergeGlobalPrefixes(PrefixTable& target, const PrefixTable& global) {
    for (const auto& [ns, prefix] : global) {
        // A namespace already in target keeps its own prefix, whatever prefix global gives it.
        if (target.contains(ns))
            continue;
        bool prefixTaken = false;  // by any entry, even one whose namespace is empty
        for (const auto& entry : target) {
            if (entry.second == prefix) {
                prefixTaken = true;
                break;
            }
        }
        // This keeps two namespaces from sharing a prefix, which ExpandPrefixedName would resolve
        // to whichever sorts first.
        if (!prefixTaken)
            target.emplace(ns, prefix);
    }
}

}  // namespace rdf
