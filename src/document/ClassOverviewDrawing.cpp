/*
 * Turns a class overview into a drawing in two passes around the build of the visual graph.
 * OverviewStatements writes one subject per group and one triple per group-to-group link, then
 * makes up prefixes for namespaces no table names. After the build, DecorateOverview finds each
 * group's node again by GroupNodeIri and adds the count lines, the extra size and the counted link
 * labels. Both passes, and GroupOfNode, depend on GroupNodeIri giving the same IRI for a group
 * each time. CountText formats every number shown, and ClassOverviewStyle gives the drawing its
 * look.
 */
#include "document/ClassOverviewDrawing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "document/DrawingPrefixes.h"
#include "rdf/PrefixTable.h"

namespace document {
namespace {

// Literal predicates listed in a box before the rest are summed up.
constexpr size_t kListedLiteralPredicates = 12;

// The word after the instance count is singular only when the count is exactly 1. The empty string
// after the switch is reached only for a kind the switch does not list.
std::string Noun(const store::OverviewGroup& group, long long count) {
    switch (group.kind) {
        case store::GroupKind::Class:
            return count == 1 ? " resource" : " resources";
        case store::GroupKind::Namespace:
            return count == 1 ? " untyped resource" : " untyped resources";
        case store::GroupKind::BlankNodes:
            return count == 1 ? " untyped blank node" : " untyped blank nodes";
    }
    return {};
}

// The first line is the count with its noun, such as "3 resources". At most 12 literal predicates
// follow as "abbreviated predicate (count)", and one line sums up the rest: 15 predicates give 12
// lines plus "and 3 more literal predicates".
std::vector<std::string> DetailLines(const store::OverviewGroup& group,
                                     const store::OverviewGroupCounts& counts,
                                     const rdf::PrefixTable& prefixes) {
    std::vector<std::string> lines = {CountText(counts.instances) + Noun(group, counts.instances)};
    std::vector<std::pair<std::string, long long>> literals(counts.literalPredicates.begin(),
                                                            counts.literalPredicates.end());
    // The most used first; equal counts by predicate.
    std::stable_sort(literals.begin(), literals.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (size_t i = 0; i < literals.size() && i < kListedLiteralPredicates; ++i)
        lines.push_back(rdf::AbbreviateUri(literals[i].first, prefixes) + " (" +
                        CountText(literals[i].second) + ")");
    if (literals.size() > kListedLiteralPredicates)
        lines.push_back("and " + std::to_string(literals.size() - kListedLiteralPredicates) +
                        " more literal predicates");
    return lines;
}

// A prefix from the last word of a namespace, lower case, letters and
// digits only; "ns" when it has none.
std::string PrefixFromNamespace(std::string_view ns) {
    std::string_view word = ns;
    while (!word.empty() && (word.back() == '/' || word.back() == '#' || word.back() == ':'))
        word.remove_suffix(1);
    // Only the part after the last '/', '#', ':' or '.' is kept, so the example above leaves
    // "library".
    if (const size_t cut = word.find_last_of("/#:."); cut != std::string_view::npos)
        word.remove_prefix(cut + 1);
    std::string prefix;
    for (char c : word) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            prefix += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // A prefix must start with a letter: "2020" becomes "ns2020", and a word with no letters or
    // digits becomes "ns".
    if (prefix.empty() || !std::isalpha(static_cast<unsigned char>(prefix[0])))
        prefix = "ns" + prefix;
    return prefix;
}

void NameNamespaces(const store::ClassOverview& overview, rdf::CDOMRDFgraph& graph) {
    std::set<std::string> namespaces;
    // A namespace group's name is already a namespace, while class and blank-node groups
    // contribute the namespace of their name.
    for (const auto& [group, counts] : overview.groups) {
        namespaces.insert(group.kind == store::GroupKind::Namespace
                              ? group.name
                              : store::NamespaceOf(group.name));
        for (const auto& [predicate, count] : counts.literalPredicates)
            namespaces.insert(store::NamespaceOf(predicate));
    }
    for (const auto& [link, count] : overview.links)
        namespaces.insert(store::NamespaceOf(link.predicate));
    // Every prefix in the well-known table or the graph's own table is taken, so a made-up prefix
    // never clashes with one of them.
    const rdf::PrefixTable& wellKnown = WellKnownPrefixes();
    std::set<std::string> taken;
    const rdf::PrefixTable* const tables[] = {&wellKnown, &graph.prefixes};
    for (const rdf::PrefixTable* table : tables) {
        for (const auto& [uri, prefix] : *table)
            taken.insert(prefix);
    }
    for (const std::string& ns : namespaces) {
        // Namespaces shorter than two characters, including the empty one, get no prefix, and
        // neither does a namespace that either table already names.
        if (ns.size() < 2 || wellKnown.contains(ns) || graph.prefixes.contains(ns))
            continue;
        const std::string base = PrefixFromNamespace(ns);
        std::string prefix = base;
        // When the base is taken or reserved, numbers from 2 are tried: "library", then
        // "library2", "library3" and so on.
        for (int n = 2; taken.contains(prefix) || rdf::IsReservedPrefix(prefix); ++n)
            prefix = base + std::to_string(n);
        // The new prefix counts as taken at once, so two namespaces ending in the same word get
        // different prefixes. The set is sorted, so the first of them in string order gets the
        // plain form.
        taken.insert(prefix);
        graph.AddNamespace(prefix, ns);
    }
}

}  // namespace

std::string GroupNodeIri(const store::OverviewGroup& group) {
    switch (group.kind) {
        case store::GroupKind::Class:
            return group.name;
        case store::GroupKind::Namespace:
            // A namespace group with an empty name has no IRI of its own, so it shares one fixed
            // blank-node name.
            return group.name.empty() ? "_:untyped-resources" : group.name;
        case store::GroupKind::BlankNodes:
            return "_:untyped-blank-nodes";
    }
    return {};
}

void OverviewStatements(const store::ClassOverview& overview, rdf::CDOMRDFgraph& graph) {
    // Each group gets its subject first, so a group without links still gets a box.
    for (const auto& [group, counts] : overview.groups)
        graph.Item(GroupNodeIri(group));
    for (const auto& [link, count] : overview.links)
        graph.AddTriple(GroupNodeIri(link.from), link.predicate,
                        rdf::StringObj::Resource(GroupNodeIri(link.to)));
    // Prefixes are named last, after any the caller put in graph.prefixes, so those names are kept
    // and not made up again.
    NameNamespaces(overview, graph);
}

style::CDrawStyle ClassOverviewStyle() {
    // Starts from the default style and changes only the resource boxes' fill, frame colour and
    // width, and the relations' colour and label toggle.
    style::CDrawStyle look = style::DefaultDrawStyle();
    look.name = "Class overview";
    look.resources.fill = 0xFFEAF1FB;
    look.resources.boxColour = 0xFF3A6EA5;
    look.resources.boxWidth = 1.5f;
    look.relations.showLabel = 1;
    look.relations.colour = 0xFF5A5A5A;
    return look;
}

void DecorateOverview(const store::ClassOverview& overview, layout::VisualGraph& graph,
                      const rdf::PrefixTable& prefixes) {
    // Maps each group's IRI to its group, so each node costs one lookup instead of a scan of all
    // groups.
    std::map<std::string, const store::OverviewGroup*, std::less<>> groupOfIri;
    for (const auto& [group, counts] : overview.groups)
        groupOfIri.emplace(GroupNodeIri(group), &group);
    for (layout::CGraphNode& node : graph) {
        const auto found = groupOfIri.find(node.Term().Uri());
        // A literal node is skipped even when its text equals a group's IRI.
        if (node.IsLiteral() || found == groupOfIri.end())
            continue;
        const store::OverviewGroup& group = *found->second;
        const store::OverviewGroupCounts& counts = overview.groups.at(group);
        if (group.kind == store::GroupKind::BlankNodes)
            node.SetLabel("blank nodes");
        node.SetDetails(DetailLines(group, counts, prefixes));
        node.SetExtraSize(
            static_cast<float>(6.0 * std::log10(static_cast<double>(counts.instances) + 1.0)));
        for (layout::CGraphLink& link : node.links) {
            const auto target = groupOfIri.find(link.target->Term().Uri());
            // Links without a predicate URI, and links to nodes that stand for no group, keep
            // their label.
            if (!link.Predicate() || target == groupOfIri.end())
                continue;
            const auto count =
                overview.links.find(store::OverviewLink{group, *link.Predicate(), *target->second});
            if (count != overview.links.end())
                link.SetLabel(link.Label() + " (" + CountText(count->second) + ")");
        }
    }
}

std::optional<store::OverviewGroup> GroupOfNode(const store::ClassOverview& overview,
                                                const layout::CGraphNode& node) {
    if (node.IsLiteral())
        return std::nullopt;
    // A linear search in which the first group whose IRI matches the node's URI wins.
    for (const auto& [group, counts] : overview.groups) {
        if (GroupNodeIri(group) == node.Term().Uri())
            return group;
    }
    return std::nullopt;
}

std::string CountText(long long count) {
    const std::string digits = std::to_string(count);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A space goes before each digit that has a multiple of three digits left from it to the
        // end. For 1234567, spaces come before the digits at positions 1 and 4, giving "1 234
        // 567". After a leading minus no space is added, so -123 stays "-123".
        if (i > 0 && (digits.size() - i) % 3 == 0 && digits[i - 1] != '-')
            text += ' ';
        text += digits[i];
    }
    return text;
}

}  // namespace document
