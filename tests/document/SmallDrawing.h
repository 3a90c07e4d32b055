#pragma once
// The drawing the drawing-file and graph-tool tests share: a small graph with
// the kinds of terms a drawing holds, laid out and arranged as a user leaves it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/COrbDoc.h"
#include "layout/LinkTextTable.h"

namespace document::test {

inline const std::string kEx = "http://example.org/";
inline const std::string kXsd = "http://www.w3.org/2001/XMLSchema#";
inline const std::string kRdfType = "http://www.w3.org/1999/02/22-rdf-syntax-ns#type";

// A small graph with the kinds of terms a drawing holds: IRIs, a named and an
// unnamed blank node, literals with a language and a datatype, types.
class SmallGraphLoader : public GraphLoader {
public:
    bool Load(const std::string&, rdf::CDOMRDFgraph& g, std::string&) override {
        g.AddNamespace("ex", kEx);
        g.AddTriple(kEx + "alice", kRdfType, rdf::StringObj::Resource(kEx + "Person"));
        g.AddTriple(kEx + "alice", kEx + "knows", rdf::StringObj::Resource(kEx + "bob"));
        g.AddTriple(kEx + "alice", kEx + "knows", rdf::StringObj::Resource("_friend"));
        g.AddTriple(kEx + "alice", kEx + "name",
                    rdf::StringObj::Literal("Alice \"A\"\n", kXsd + "string", "en"));
        g.AddTriple(kEx + "bob", kEx + "age", rdf::StringObj::Literal("42", kXsd + "integer"));
        g.AddTriple("_friend", kEx + "pet", rdf::StringObj::Resource("genid1"));
        g.AddTriple("genid1", kRdfType, rdf::StringObj::Resource(kEx + "Cat"));
        return true;
    }
};

// A drawing as a user leaves it: laid out, another style, literals hidden,
// one node selected, a statement in a named graph.
inline std::unique_ptr<COrbDoc> ArrangedDrawing(GraphLoader& loader,
                                                const rdf::PrefixTable& globalPrefixes) {
    auto doc = std::make_unique<COrbDoc>(loader, globalPrefixes);
    EXPECT_TRUE(doc->OnOpenDocument("http://user:secret@h/store?graph=people"));
    doc->SetPathName("http://user:secret@h/store?graph=people");
    EXPECT_TRUE(doc->ApplyLayout(layout::kHierarchical));
    style::CDrawStyle style = style::DefaultDrawStyle();
    style.name = "warm";
    style.resources.fill = 0xFFFFE0C0;
    style.resources.fontFamily = "DejaVu Sans";
    style.relations.showLabel = 1;
    style.relations.width = 2.5f;
    doc->SetStyle(style);
    doc->SetViewFilter({.hideLiterals = true, .hideTypeLinks = false});
    doc->SetHighlightMode(kInOutEdges);
    doc->SelectByPattern(PatternKind::Resources, false, "*bob*");
    for (layout::CGraphNode& node : doc->m_graph)
        for (layout::CGraphLink& link : node.links)
            if (link.target->Term().Uri() == kEx + "Person") {
                const std::string* predicate = link.Predicate();
                link.SetText(
                    layout::MakeLinkText(link.Label(), predicate ? *predicate : "", kEx + "g1"));
            }
    return doc;
}

}  // namespace document::test
