/*
 * Builds a ClassOverview from a loaded graph in one pass over its subjects. Each subject is put
 * into groups (its types, else its namespace or the blank-node group), and each of its statements
 * is counted either as a literal predicate of those groups or as a link from each subject group to
 * each object group. The Add methods only add to what is there, so counts that arrive in parts sum
 * up.
 */
#include "store/ClassOverview.h"

#include <unordered_set>

#include "rdf/BlankNodeLabel.h"

namespace store {
namespace {

// The group of a resource without a type.
OverviewGroup UntypedGroup(std::string_view resource) {
    if (rdf::IsBlankNodeLabel(resource))
        return {GroupKind::BlankNodes, ""};
    return {GroupKind::Namespace, NamespaceOf(resource)};
}

// The groups of a resource: its types, or the one group of an untyped resource.
std::vector<OverviewGroup> GroupsOf(const rdf::CDOMRDFgraph& graph, std::string_view resource) {
    std::vector<OverviewGroup> groups;
    if (const auto item = graph.FindItem(resource); item != graph.items.end()) {
        for (const rdf::InternedString& type : item->second.types)
            groups.push_back({GroupKind::Class, type});
    }
    // An untyped resource still lands in exactly one group, so none of its statements go
    // uncounted.
    if (groups.empty())
        groups.push_back(UntypedGroup(resource));
    return groups;
}

}  // namespace

void ClassOverview::AddInstances(const OverviewGroup& group, long long count) {
    groups[group].instances += count;
}

void ClassOverview::AddLink(const OverviewGroup& from, const std::string& predicate,
                            const OverviewGroup& to, long long count) {
    // Both ends are made to exist, with zero instances if new, so a group reached only through
    // links still appears in groups.
    groups.try_emplace(from);
    groups.try_emplace(to);
    links[OverviewLink{from, predicate, to}] += count;
}

void ClassOverview::AddLiteral(const OverviewGroup& group, const std::string& predicate,
                               long long count) {
    groups[group].literalPredicates[predicate] += count;
}

long long ClassOverview::StatementCount() const {
    long long total = 0;
    for (const auto& [link, count] : links)
        total += count;
    for (const auto& [group, counts] : groups) {
        for (const auto& [predicate, count] : counts.literalPredicates)
            total += count;
    }
    return total;
}

std::string NamespaceOf(std::string_view iri) {
    // Cuts after the last separator: "urn:isbn:123" gives "urn:isbn:", and "abc" gives "".
    const size_t end = iri.find_last_of("/#:");
    return end == std::string_view::npos ? std::string() : std::string(iri.substr(0, end + 1));
}

ClassOverview OverviewOfGraph(const rdf::CDOMRDFgraph& graph) {
    ClassOverview overview;
    // Objects that are never subjects count as resources once each.
    std::unordered_set<std::string_view> objectsOnly;
    for (const auto& [subject, item] : graph.items) {
        const std::vector<OverviewGroup> from = GroupsOf(graph, subject);
        for (const OverviewGroup& group : from)
            overview.AddInstances(group, 1);
        for (const auto& [predicate, object] : item.properties) {
            const std::string predicateText(predicate);
            if (object.IsLiteral()) {
                for (const OverviewGroup& group : from)
                    overview.AddLiteral(group, predicateText, 1);
                continue;
            }
            const std::vector<OverviewGroup> to = GroupsOf(graph, object.uri);
            // A subject with two types and an object with two types make four links, each counting
            // the statement once.
            for (const OverviewGroup& source : from) {
                for (const OverviewGroup& target : to)
                    overview.AddLink(source, predicateText, target, 1);
            }
            // Only objects with no item of their own count here, and the set's insert fails on a
            // repeat, so two subjects pointing at the same such object add one instance.
            if (graph.FindItem(object.uri) == graph.items.end() &&
                objectsOnly.insert(object.uri).second)
                overview.AddInstances(UntypedGroup(object.uri), 1);
        }
    }
    return overview;
}

}  // namespace store
