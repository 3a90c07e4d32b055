#include "document/RdfXmlExport.h"

#include <deque>

#include "rdf/Namespaces.h"
#include "rdf/RdfXmlWriter.h"

namespace document {

std::string_view LinkPredicate(const layout::CGraphLink& link, const rdf::PrefixTable& prefixes,
                               std::deque<std::string>& spelt) {
    if (link.Predicate())
        return *link.Predicate();
    if (link.Label() == "a")
        return rdf::kRdfType;
    return spelt.emplace_back(rdf::ExpandPrefixedName(link.Label(), prefixes));
}

std::string ExportRdfXml(const layout::VisualGraph& graph, const rdf::PrefixTable& prefixes,
                         std::string& out) {
    std::vector<rdf::RdfXmlDescription> descriptions;
    // Predicates of links made without one, spelt out from their labels.
    std::deque<std::string> spelt;
    // The objects as the writer reads them, made from the nodes' terms.
    std::deque<rdf::StringObj> objects;
    for (const layout::CGraphNode& node : graph) {
        if (node.IsLiteral() || node.IsMore() || node.links.empty())
            continue;
        rdf::RdfXmlDescription& d = descriptions.emplace_back();
        d.subject = node.Term().Uri();
        d.properties.reserve(node.links.size());
        for (const layout::CGraphLink& link : node.links) {
            if (!link.target->IsMore())  // a drawing aid, no statement
                d.properties.push_back({LinkPredicate(link, prefixes, spelt),
                                        &objects.emplace_back(link.target->Term().ToStringObj())});
        }
    }
    return rdf::WriteRdfXml(descriptions, prefixes, out);
}

}  // namespace document
