#pragma once
// The boxes and arrows the view draws: one node per resource (by URI) and per
// literal occurrence, one link per statement plus an "a" link per rdf:type.
// Nodes live in a deque so their addresses stay valid while links point at them.
// A million statements are drawn at once, so both records are kept small:
// what the links of one predicate have in common is shared, and what few
// nodes have sits behind one pointer.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "layout/LinkPoints.h"
#include "layout/NodeTerm.h"

namespace layout {

struct RectF {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    float right() const { return left + width; }
    float bottom() const { return top + height; }
};

struct CGraphNode;

// What a "N more" node stands for: statements of the resource `of` that the
// store holds beyond the pages drawn, the next page starting at `nextOffset`.
struct WaitingStatementsNode {
    std::string of;
    long long count = 0;
    int nextOffset = 0;
    friend bool operator==(const WaitingStatementsNode&, const WaitingStatementsNode&) = default;
};

// What the links of one predicate (in one named graph) have in common; shared
// by them and never changed in place (see LinkTextTable.h).
struct LinkText {
    std::string label;      // the predicate as shown
    std::string predicate;  // its full URI (rdf:type for "a"); empty: the label stands for it
    std::string graphName;  // the named graph (N-Quads, TriG); empty: the default graph
    friend bool operator==(const LinkText&, const LinkText&) = default;
};

struct CGraphLink {
    CGraphLink() = default;
    CGraphLink(CGraphNode* to, std::shared_ptr<const LinkText> text)
        : target(to), m_text(std::move(text)) {}

    CGraphNode* target = nullptr;
    LinkPoints points;     // first on the source border, last on the target border
    int ogdfEdge = -1;     // edge index in the layout engine's graph; -1 until built
    unsigned grownBy = 0;  // the expansion of the drawing that added it; 0: the load
    bool hidden = false;   // left out of the drawing and the layout by a view toggle (ViewFilter.h)

    // The predicate as shown.
    const std::string& Label() const { return m_text ? m_text->label : Empty(); }
    // The predicate's full URI, whatever the prefixes say now; the exports
    // write it. Null for links made without one: the label then stands for it.
    const std::string* Predicate() const {
        return m_text && !m_text->predicate.empty() ? &m_text->predicate : nullptr;
    }
    const std::string& PredicateOrLabel() const {
        const std::string* predicate = Predicate();
        return predicate ? *predicate : Label();
    }
    // The named graph the statement came in; empty for the default graph.
    const std::string& GraphName() const { return m_text ? m_text->graphName : Empty(); }

    const std::shared_ptr<const LinkText>& Text() const { return m_text; }
    void SetText(std::shared_ptr<const LinkText> text) { m_text = std::move(text); }
    // This link alone gets its own label (its predicate and graph kept).
    void SetLabel(std::string label);

private:
    static const std::string& Empty();
    std::shared_ptr<const LinkText> m_text;
};

// What only some nodes have (see CGraphNode).
struct NodeExtras {
    std::vector<std::string> details;
    float extraSize = 0;
    std::shared_ptr<const WaitingStatementsNode> more;
};

struct CGraphNode {
    CGraphNode() = default;
    CGraphNode(const CGraphNode& other);
    CGraphNode(CGraphNode&&) noexcept = default;
    CGraphNode& operator=(const CGraphNode& other);
    CGraphNode& operator=(CGraphNode&&) noexcept = default;
    ~CGraphNode() = default;

    std::vector<CGraphLink> links;  // outgoing, in creation order
    int ogdfNode = -1;              // node index in the layout engine's graph; -1 until built
    int index3d = -1;
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    unsigned grownBy = 0;  // the expansion of the drawing that added it; 0: the load
    bool selected = true;  // all nodes selected means no selection
    bool hidden = false;   // left out of the drawing and the layout (ViewFilter.h)

    // Resource: uri only; literal: the whole literal. Empty on a "N more" node.
    const NodeTerm& Term() const { return m_term; }
    // A new term keeps the label shown (set the label again to change it).
    void SetTerm(NodeTerm term);

    std::string_view Label() const;
    void SetLabel(std::string_view label);

    // Lines drawn under the label inside the box (a class overview's counts),
    // and room added to the box on each side beyond its text (a bigger class
    // draws bigger). Most nodes have neither.
    const std::vector<std::string>& Details() const;
    void SetDetails(std::vector<std::string> details);
    float ExtraSize() const { return m_extras ? m_extras->extraSize : 0; }
    void SetExtraSize(float size);

    // Set on a "N more" node (its term is empty): no statement of the graph,
    // the place to fetch the next page from. Shared and never changed in
    // place, so copies stay cheap.
    const WaitingStatementsNode* More() const { return m_extras ? m_extras->more.get() : nullptr; }
    void SetMore(WaitingStatementsNode more);

    bool IsLiteral() const { return m_term.IsLiteral(); }
    bool IsMore() const { return More() != nullptr; }
    RectF Box() const { return {left, top, width, height}; }

private:
    NodeExtras& Extras();
    // The label is mostly the start of the term's text (a URI no prefix
    // abbreviates, a short literal): then only its length is kept, here.
    uint16_t m_labelFromTerm = 0;
    NodeTerm m_term;
    std::string m_label;
    std::unique_ptr<NodeExtras> m_extras;  // null for ordinary nodes
};

using VisualGraph = std::deque<CGraphNode>;

}  // namespace layout
