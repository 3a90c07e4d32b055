/*
 * Builds the prefix table a drawing uses and answers questions about prefixes. DrawingPrefixes
 * starts from the catalog, then adds the graph's own prefixes and then the well-known ones. Each
 * is added only where both its namespace and its prefix are still free, so earlier sources win.
 * WellKnownPrefixesUsedBy picks out the well-known namespaces that a graph's URIs fall in.
 * UndeclaredPrefix spots a prefixed name whose prefix the table cannot resolve.
 */
#include "document/DrawingPrefixes.h"

#include <algorithm>
#include <string>

#include "rdf/Namespaces.h"

namespace document {

namespace {

bool PrefixTaken(const rdf::PrefixTable& table, const std::string& prefix) {
    // The table is keyed by namespace, so a prefix can only be found by scanning every entry.
    return std::any_of(table.begin(), table.end(),
                       [&prefix](const auto& entry) { return entry.second == prefix; });
}

// Adds the entries of `more` whose namespace and prefix are both still free.
void AddFree(rdf::PrefixTable& into, const rdf::PrefixTable& more, bool skipGeneratedOfKnown) {
    for (const auto& [ns, prefix] : more) {
        if (into.contains(ns) || PrefixTaken(into, prefix))
            continue;
        // A generated name such as "ns3" for a well-known namespace is skipped. That leaves the
        // namespace free for its usual prefix in the later well-known pass.
        if (skipGeneratedOfKnown && IsGeneratedPrefix(prefix) && WellKnownPrefixes().contains(ns))
            continue;
        into.emplace(ns, prefix);
    }
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

}  // namespace

const rdf::PrefixTable& WellKnownPrefixes() {
    // Built once, on the first call, and shared by every later caller.
    static const rdf::PrefixTable table = {
        {std::string(rdf::kRdfNs), "rdf"},
        {std::string(rdf::kRdfsNs), "rdfs"},
        {std::string(rdf::kOwlNs), "owl"},
        {std::string(rdf::kXsdNs), "xsd"},
        {"http://xmlns.com/foaf/0.1/", "foaf"},
        {"http://purl.org/dc/elements/1.1/", "dc"},
        {"http://purl.org/dc/terms/", "dcterms"},
        {"http://www.w3.org/2004/02/skos/core#", "skos"},
        {"http://schema.org/", "schema"},
        {"https://schema.org/", "schemas"},
        {"http://www.w3.org/ns/org#", "org"},
        {"http://www.w3.org/2003/01/geo/wgs84_pos#", "geo"},
        {"http://www.w3.org/ns/prov#", "prov"},
        {"http://www.w3.org/ns/dcat#", "dcat"},
        {"http://rdfs.org/ns/void#", "void"},
        {"http://www.w3.org/2006/vcard/ns#", "vcard"},
        {"http://www.w3.org/ns/shacl#", "sh"},
        {"http://www.w3.org/2000/10/swap/pim/contact#", "contact"},
    };
    return table;
}

bool IsGeneratedPrefix(std::string_view prefix) {
    // "ns" followed by one or more digits: "ns12" counts, while "ns" and "nsx1" do not.
    return prefix.size() > 2 && prefix.starts_with("ns") &&
           std::all_of(prefix.begin() + 2, prefix.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

rdf::PrefixTable DrawingPrefixes(const rdf::PrefixTable& catalog, const rdf::PrefixTable& graph,
                                 const rdf::PrefixTable& wellKnown) {
    // The catalog is copied whole, so its entries win any clash.
    rdf::PrefixTable table = catalog;
    AddFree(table, graph, true);
    AddFree(table, wellKnown, false);
    return table;
}

rdf::PrefixTable WellKnownPrefixesUsedBy(const rdf::CDOMRDFgraph& graph) {
    const rdf::PrefixTable& known = WellKnownPrefixes();
    rdf::PrefixTable used;
    const auto look = [&](std::string_view uri) {
        // The namespace candidate: up to the last '#' or '/'.
        const size_t end = uri.find_last_of("#/");
        if (end == std::string_view::npos)
            return;
        const auto found = known.find(uri.substr(0, end + 1));
        if (found != known.end())
            used.insert(*found);
    };
    for (const auto& [subject, item] : graph.items) {
        look(subject);
        for (const auto& [predicate, object] : item.properties) {
            look(predicate);
            // Literal objects are not looked at, not even their datatype.
            if (!object.IsLiteral())
                look(object.uri);
        }
        for (const rdf::InternedString& type : item.types)
            look(type);
    }
    return used;
}

std::string_view UndeclaredPrefix(std::string_view text, const rdf::PrefixTable& table) {
    const size_t colon = text.find(':');
    // No colon, or a colon in first place, means there is no prefix.
    if (colon == std::string_view::npos || colon == 0)
        return {};
    const std::string_view prefix = text.substr(0, colon);
    if (!std::all_of(prefix.begin(), prefix.end(), IsNameCharacter))
        return {};
    if (text.substr(colon + 1).starts_with("//"))  // a URL, not a prefixed name
        return {};
    // "foaf:name" with no foaf entry gives "foaf" as a view into `text`; a declared prefix gives
    // an empty view.
    return rdf::UriOfPrefix(table, prefix).empty() ? prefix : std::string_view();
}

}  // namespace document
