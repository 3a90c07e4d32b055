#include "document/NamespaceRows.h"

#include <algorithm>
#include <map>
#include <set>

namespace document {

namespace {

bool EndsWithSeparator(const std::string& uri) {
    return !uri.empty() && (uri.back() == '#' || uri.back() == '/');
}

}  // namespace

std::vector<NamespaceRow> NamespaceRowsOf(const rdf::PrefixTable& table) {
    std::vector<NamespaceRow> rows;
    rows.reserve(table.size());
    // The rows follow the table's iteration order.
    for (const auto& [uri, prefix] : table)
        rows.push_back({uri, prefix, rdf::IsReservedPrefix(prefix)});
    return rows;
}

std::string NamespaceWithHash(std::string uri) {
    if (!EndsWithSeparator(uri))
        uri += '#';
    return uri;
}

NamespaceRowsCheck CheckNamespaceRows(const std::vector<NamespaceRow>& rows) {
    std::vector<const NamespaceRow*> kept;
    // A row is dropped only when it is not standard and both its URI and its prefix are empty.
    for (const NamespaceRow& row : rows)
        if (row.standard || !row.uri.empty() || !row.prefix.empty())
            kept.push_back(&row);

    NamespaceRowsCheck check;
    for (const NamespaceRow* row : kept) {
        // Each check scans every kept row before the next check runs, so the first failing check
        // decides the warning, whatever the row order.
        if (!row->standard && rdf::IsReservedPrefix(row->prefix)) {
            check.warning = "prefix " + row->prefix +
                            " is standard and could not be redefined for:\n" +
                            NamespaceWithHash(row->uri);
            return check;
        }
    }
    // Counts are over kept rows, so two rows with URIs but empty prefixes also count as a prefix
    // used twice.
    std::map<std::string, int> uses;
    for (const NamespaceRow* row : kept)
        ++uses[row->prefix];
    for (const NamespaceRow* row : kept) {
        if (uses[row->prefix] > 1) {
            check.warning = "Prefix: '" + row->prefix + "' is define twice";
            return check;
        }
    }
    for (const NamespaceRow* row : kept) {
        if (row->uri.empty()) {
            check.warning = "Prefix: '" + row->prefix + "' has no namespace URI";
            return check;
        }
    }
    rdf::PrefixTable table;
    for (const NamespaceRow* row : kept)
        table[NamespaceWithHash(row->uri)] = row->prefix;
    check.table = std::move(table);
    return check;
}

std::string BaseOfUri(const std::string& uri) {
    size_t cut = uri.rfind('/');
    if (cut == std::string::npos)
        cut = uri.rfind('#');
    return cut == std::string::npos ? uri : uri.substr(0, cut + 1);
}

std::vector<UnprefixedBase> UnprefixedBases(const layout::VisualGraph& graph,
                                            const std::vector<NamespaceRow>& rows) {
    std::set<std::string, std::less<>> named;
    for (const NamespaceRow& row : rows)
        named.insert(NamespaceWithHash(row.uri));
    std::map<std::string, size_t> counts;
    for (const layout::CGraphNode& node : graph) {
        if (node.IsLiteral())
            continue;
        std::string base = BaseOfUri(node.Term().Uri());
        if (!named.contains(NamespaceWithHash(base)))
            ++counts[std::move(base)];
    }
    std::vector<UnprefixedBase> bases;
    bases.reserve(counts.size());
    for (auto& [base, count] : counts)
        bases.push_back({base, count});
    // The map yields bases in byte order, and a stable sort keeps that order among equal counts.
    std::stable_sort(
        bases.begin(), bases.end(),
        [](const UnprefixedBase& a, const UnprefixedBase& b) { return a.count > b.count; });
    return bases;
}

std::string FreeSuggestedPrefix(const std::vector<NamespaceRow>& rows) {
    std::set<std::string, std::less<>> used;
    for (const NamespaceRow& row : rows)
        used.insert(row.prefix);
    // The row set is finite, so some "nsN" is always free and the loop ends.
    for (size_t n = 0;; ++n) {
        std::string prefix = "ns" + std::to_string(n);
        if (!used.contains(prefix))
            return prefix;
    }
}

std::string SuggestQuestion(size_t count, const std::string& prefix, const std::string& base) {
    return "no prefix found for base URI\n" + std::to_string(count) +
           " occurences\nDo you want to add prefix \"" + prefix + ":\" for '" + base + "' ?";
}

size_t SuggestPrefixes(const layout::VisualGraph& graph, std::vector<NamespaceRow>& rows,
                       const std::function<bool(const std::string& question)>& ask) {
    size_t added = 0;
    // The bases are computed once, before any row is added. The free prefix is looked up again
    // each time, against rows that include those just appended, so the answers yield ns0, then
    // ns1, and so on.
    for (const UnprefixedBase& found : UnprefixedBases(graph, rows)) {
        const std::string base = NamespaceWithHash(found.base);
        const std::string prefix = FreeSuggestedPrefix(rows);
        if (!ask(SuggestQuestion(found.count, prefix, base)))
            break;
        rows.push_back({base, prefix, false});
        ++added;
    }
    return added;
}

}  // namespace document
