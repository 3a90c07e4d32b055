#pragma once
// What the namespaces dialog does with its rows, without the dialog: the rows
// of a prefix table, the checks of OK that turn rows back into a table, and the
// prefixes Suggest proposes for namespaces a graph uses without one.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "layout/VisualGraph.h"
#include "rdf/PrefixTable.h"

namespace document {

struct NamespaceRow {
    std::string uri;
    std::string prefix;
    bool standard = false;  // a standard prefix: shown, never edited or deleted
};

// One row per entry in table order; rows with a standard prefix are standard.
std::vector<NamespaceRow> NamespaceRowsOf(const rdf::PrefixTable& table);

// The URI as stored: "#" appended when it ends in neither "#" nor "/".
std::string NamespaceWithHash(std::string uri);

// The checks of OK, in order: a standard prefix on another row, a prefix used
// twice, a prefix without a URI. Rows left entirely empty are dropped. A later
// row with the same URI wins. Either `table` or `warning` is set.
struct NamespaceRowsCheck {
    std::optional<rdf::PrefixTable> table;
    std::string warning;
};
NamespaceRowsCheck CheckNamespaceRows(const std::vector<NamespaceRow>& rows);

// A namespace the graph's resources use without a prefix, with how often.
struct UnprefixedBase {
    std::string base;
    size_t count = 0;
};
// The base of a URI: up to the last "/", else up to the last "#", else all of it.
std::string BaseOfUri(const std::string& uri);
// The bases of the graph's resources that no row names exactly, most used
// first (equal counts in byte order).
std::vector<UnprefixedBase> UnprefixedBases(const layout::VisualGraph& graph,
                                            const std::vector<NamespaceRow>& rows);
// "ns0", "ns1", ...: the first that no row uses as its prefix.
std::string FreeSuggestedPrefix(const std::vector<NamespaceRow>& rows);
// The question asked for one base.
std::string SuggestQuestion(size_t count, const std::string& prefix, const std::string& base);

// Suggest: for each unprefixed base, most used first, asks `ask` with the
// question text; Yes appends a row for it (with "#" appended where needed and
// the next free "ns%d"), No stops. Returns how many rows were appended.
size_t SuggestPrefixes(const layout::VisualGraph& graph, std::vector<NamespaceRow>& rows,
                       const std::function<bool(const std::string& question)>& ask);

}  // namespace document
