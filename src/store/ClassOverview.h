#pragma once
// What a graph holds, told by class: one group per class (the rdf:type values)
// with how many resources it has, the predicates that link the groups with how
// many statements each, and the literal predicates of each group. Resources
// without a type are grouped by the namespace of their IRI, blank nodes
// without a type form one group of their own.
//
// A resource with two types belongs to both groups, so its statements count
// once for each. The resources are the subjects and the objects that are not
// literals, leaving out the objects of rdf:type (the classes themselves).
#include <compare>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "rdf/CDOMRDFgraph.h"

namespace store {

enum class GroupKind { Class, Namespace, BlankNodes };

struct OverviewGroup {
    GroupKind kind = GroupKind::Class;
    std::string name;  // the class IRI, the namespace, empty for blank nodes
    friend auto operator<=>(const OverviewGroup&, const OverviewGroup&) = default;
};

struct OverviewGroupCounts {
    long long instances = 0;
    std::map<std::string, long long> literalPredicates;  // predicate IRI -> statements
};

struct OverviewLink {
    OverviewGroup from;
    std::string predicate;
    OverviewGroup to;
    friend auto operator<=>(const OverviewLink&, const OverviewLink&) = default;
};

struct ClassOverview {
    std::map<OverviewGroup, OverviewGroupCounts> groups;
    std::map<OverviewLink, long long> links;  // -> statements

    // Each adds to what is there, so counts that come in several parts sum up.
    void AddInstances(const OverviewGroup& group, long long count);
    void AddLink(const OverviewGroup& from, const std::string& predicate, const OverviewGroup& to,
                 long long count);
    void AddLiteral(const OverviewGroup& group, const std::string& predicate, long long count);

    // Statements the overview stands for, rdf:type left out.
    long long StatementCount() const;
};

// The namespace of an IRI: everything up to its last '/', '#' or ':'
// ("http://x.org/id/person/7" -> "http://x.org/id/person/"); empty when it
// has none of them.
std::string NamespaceOf(std::string_view iri);

// The overview of a loaded graph, in one pass over its statements.
ClassOverview OverviewOfGraph(const rdf::CDOMRDFgraph& graph);

}  // namespace store
