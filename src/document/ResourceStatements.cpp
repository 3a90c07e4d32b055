/*
 * Lists the statements around one resource, either from the drawing or from a fetched graph page.
 * Each statement is marked outgoing or incoming and carries the term at its other end. Both
 * sources go through JoinStatements, which sorts the list and drops duplicates. Its second
 * argument merges another list into it.
 */
#include "document/ResourceStatements.h"

#include <algorithm>
#include <tuple>

#include "rdf/Namespaces.h"

namespace document {

namespace {

std::string PredicateOf(const layout::CGraphLink& link) {
    return link.PredicateOrLabel();
}

}  // namespace

std::vector<ResourceStatement> DrawnStatements(const layout::VisualGraph& graph,
                                               const std::string& iri) {
    std::vector<ResourceStatement> found;
    for (const layout::CGraphNode& node : graph) {
        if (node.IsLiteral() || node.IsMore())
            continue;
        const bool isIt = node.Term().Uri() == iri;
        for (const layout::CGraphLink& link : node.links) {
            // Links to "more" boxes and links without a target make no statement.
            if (link.target == nullptr || link.target->IsMore())
                continue;
            // A link from the resource back to itself is recorded once, as outgoing; the else
            // branch is not reached for it.
            if (isIt)
                found.push_back({true, PredicateOf(link), link.target->Term()});
            else if (!link.target->IsLiteral() && link.target->Term().Uri() == iri)
                found.push_back({false, PredicateOf(link), node.Term()});
        }
    }
    // Joining with an empty list only sorts the found statements and drops their duplicates.
    return JoinStatements(std::move(found), {});
}

std::vector<ResourceStatement> FetchedStatements(const rdf::CDOMRDFgraph& page,
                                                 const std::string& iri) {
    std::vector<ResourceStatement> found;
    for (const auto& [subject, item] : page.items) {
        const rdf::StringObj subjectTerm = rdf::StringObj::Resource(subject);
        const bool isIt = subject == iri;
        // A type is listed as an rdf:type statement, so a class also shows the subjects typed with
        // it as incoming statements.
        for (const rdf::InternedString& type : item.types) {
            if (isIt)
                found.push_back({true, std::string(rdf::kRdfType), rdf::StringObj::Resource(type)});
            else if (type == iri)
                found.push_back({false, std::string(rdf::kRdfType), subjectTerm});
        }
        for (const auto& [predicate, object] : item.properties) {
            if (isIt)
                found.push_back({true, std::string(predicate), object.ToStringObj()});
            else if (!object.IsLiteral() && object.uri == iri)
                found.push_back({false, std::string(predicate), subjectTerm});
        }
    }
    return JoinStatements(std::move(found), {});
}

std::vector<ResourceStatement> JoinStatements(std::vector<ResourceStatement> a,
                                              const std::vector<ResourceStatement>& b) {
    a.insert(a.end(), b.begin(), b.end());
    // Outgoing first, then by predicate.
    const auto key = [](const ResourceStatement& s) {
        return std::tie(s.predicate, s.other.uri, s.other.value, s.other.datatype, s.other.lang);
    };
    // True sorts before false, so all outgoing statements come first. Within each direction,
    // statements are ordered by predicate and then by the other term's fields.
    std::sort(a.begin(), a.end(), [&](const ResourceStatement& x, const ResourceStatement& y) {
        if (x.outgoing != y.outgoing)
            return x.outgoing;
        return key(x) < key(y);
    });
    // After sorting, std::unique drops each statement equal to the one before it, so a statement
    // found twice in adjacent places is listed once.
    a.erase(std::unique(a.begin(), a.end()), a.end());
    return a;
}

}  // namespace document
