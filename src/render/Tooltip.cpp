/*
 * Builds a node's tool-tip text. A node for which IsMore holds gets one fixed sentence. Any other
 * node gets a head (URI, or datatype and value) cut to kTooltipBytes, then a line for each link
 * that is hidden or leads to a hidden node, at most kTooltipHiddenLines of them, and a count of
 * the rest.
 */
#include "render/Tooltip.h"

#include "rdf/Utf8.h"

namespace render {

std::string TooltipText(const layout::CGraphNode* node) {
    if (!node)
        return {};
    if (node->IsMore())
        return std::string(node->Label()) + " statements of " + node->More()->of +
               " wait in the store: double-click to fetch the next page";
    // A literal's head keeps its line break and any in its value; only the link lines below are
    // flattened.
    const std::string head = node->IsLiteral()
                                 ? node->Term().Datatype() + "\n" + node->Term().Value()
                                 : node->Term().Uri();
    std::string text(rdf::Utf8Prefix(head, kTooltipBytes));
    size_t lines = 0, more = 0;
    for (const layout::CGraphLink& link : node->links) {
        if (!link.hidden && !(link.target && link.target->hidden))
            continue;
        // Links with no target are skipped before the limit, so they neither take a line nor count
        // as more.
        if (!link.target)
            continue;
        // Past the limit links are only counted: 15 hidden links give 12 lines and "(3 more)".
        if (lines == kTooltipHiddenLines) {
            ++more;
            continue;
        }
        const layout::CGraphNode& target = *link.target;
        std::string line = link.Label() + " " +
                           std::string(target.IsLiteral() ? std::string_view(target.Term().Value())
                                                          : target.Label());
        for (char& c : line)  // one line per link, whatever the value holds
            if (c == '\n' || c == '\r' || c == '\t')
                c = ' ';
        text += "\n";
        text += rdf::Utf8Prefix(line, kTooltipBytes);
        ++lines;
    }
    if (more > 0)
        text += "\n(" + std::to_string(more) + " more)";
    return text;
}

}  // namespace render
