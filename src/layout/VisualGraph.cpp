/*
 * Out-of-line members of the link and node records. A link's shared text is replaced, never edited
 * in place. A node keeps its label as a length into its term's text when it can. The extras are
 * made on first write and deep-copied with the node.
 */
#include "layout/VisualGraph.h"

#include <limits>

namespace layout {

const std::string& CGraphLink::Empty() {
    static const std::string empty;
    return empty;
}

void CGraphLink::SetLabel(std::string label) {
    // Copies the shared text, or starts from an empty one, so the other links sharing it keep
    // their label; this link then owns a fresh copy with its predicate and graph name kept.
    LinkText text = m_text ? *m_text : LinkText{};
    text.label = std::move(label);
    m_text = std::make_shared<const LinkText>(std::move(text));
}

CGraphNode::CGraphNode(const CGraphNode& other)
    : links(other.links),
      ogdfNode(other.ogdfNode),
      index3d(other.index3d),
      left(other.left),
      top(other.top),
      width(other.width),
      height(other.height),
      grownBy(other.grownBy),
      selected(other.selected),
      hidden(other.hidden),
      m_labelFromTerm(other.m_labelFromTerm),
      m_term(other.m_term),
      m_label(other.m_label),
      m_extras(other.m_extras ? std::make_unique<NodeExtras>(*other.m_extras) : nullptr) {}

CGraphNode& CGraphNode::operator=(const CGraphNode& other) {
    // Builds a full copy, then move-assigns it, so the extras are deep-copied exactly as the copy
    // constructor does.
    if (this != &other)
        *this = CGraphNode(other);
    return *this;
}

void CGraphNode::SetTerm(NodeTerm term) {
    if (m_labelFromTerm == 0) {
        m_term = std::move(term);
        return;
    }
    // The label is copied out first because Label() may view the old term's text, which the move
    // frees.
    const std::string label(Label());
    m_term = std::move(term);
    SetLabel(label);
}

std::string_view CGraphNode::Label() const {
    if (m_labelFromTerm > 0)
        return std::string_view(m_term.Text()).substr(0, m_labelFromTerm);
    return m_label;
}

void CGraphNode::SetLabel(std::string_view label) {
    if (!label.empty() && label.size() <= std::numeric_limits<uint16_t>::max() &&
        std::string_view(m_term.Text()).starts_with(label)) {
        m_labelFromTerm = static_cast<uint16_t>(label.size());
        std::string().swap(m_label);
        return;
    }
    m_labelFromTerm = 0;
    m_label.assign(label);
}

const std::vector<std::string>& CGraphNode::Details() const {
    static const std::vector<std::string> none;
    return m_extras ? m_extras->details : none;
}

void CGraphNode::SetDetails(std::vector<std::string> details) {
    Extras().details = std::move(details);
}

void CGraphNode::SetExtraSize(float size) {
    Extras().extraSize = size;
}

void CGraphNode::SetMore(WaitingStatementsNode more) {
    Extras().more = std::make_shared<const WaitingStatementsNode>(std::move(more));
}

NodeExtras& CGraphNode::Extras() {
    if (!m_extras)
        m_extras = std::make_unique<NodeExtras>();
    return *m_extras;
}

}  // namespace layout
