#include "render/Tooltip.h"

#include "rdf/Utf8.h"

namespace render {

std::string TooltipText(const layout::CGraphNode* node) {
    if (!node)
        return {};
    const std::string text =
        node->IsLiteral() ? node->term.datatype + "\n" + node->term.value : node->term.uri;
    return std::string(rdf::Utf8Prefix(text, kTooltipBytes));
}

}  // namespace render
