/*
 * Colours each resource by its type in two passes over the graph. The first counts, for each type
 * node, the nodes that point to it. The second ranks the types by count and fills the
 * node-to-colour map that For reads, which falls back to fixed greys. A stop flag read every 4096
 * nodes across both passes abandons the work with an empty result.
 */
#include "render/TypeColours.h"

#include <algorithm>

namespace render {

namespace {

// Ten colours told apart on white and by most colour-blind readers.
constexpr QRgb kPalette[TypeColours::kPaletteSize] = {
    0x4e79a7, 0xf28e2b, 0xe15759, 0x76b7b2, 0x59a14f,
    0xedc948, 0xb07aa1, 0xff9da7, 0x9c755f, 0x17becf,
};
const QColor kOtherType(0x99, 0x99, 0x99);
const QColor kUntyped(0x55, 0x55, 0x55);
const QColor kLiteral(0xc8, 0xc8, 0xc8);
const QColor kTypeNode(0, 0, 0);

// Only the first "a" link with a target counts, so a resource with two types is coloured by the
// first.
const layout::CGraphNode* TypeOf(const layout::CGraphNode& node) {
    for (const layout::CGraphLink& link : node.links)
        if (link.Label() == "a" && link.target)
            return link.target;
    return nullptr;
}

}  // namespace

TypeColours TypeColours::Of(const layout::VisualGraph& graph, const std::atomic<bool>* stop) {
    TypeColours colours;
    std::unordered_map<const layout::CGraphNode*, int> counts;
    std::vector<const layout::CGraphNode*> order;  // first met, for equal counts
    // Nodes visited between two looks at the stop flag.
    constexpr size_t kStopCheckNodes = 4096;
    size_t seen = 0;
    // With no stop flag the counter is never advanced; otherwise it runs across both passes, so
    // the flag is read at node 4096, 8192, and so on.
    auto stopped = [&] {
        return stop && ++seen % kStopCheckNodes == 0 && stop->load(std::memory_order_relaxed);
    };
    for (const layout::CGraphNode& node : graph) {
        if (stopped())
            return TypeColours{};
        if (const layout::CGraphNode* type = TypeOf(node)) {
            if (counts[type]++ == 0)
                order.push_back(type);
        }
    }
    // Stable, so types with equal counts keep the order they were first met in.
    std::stable_sort(order.begin(), order.end(),
                     [&](const auto* a, const auto* b) { return counts[a] > counts[b]; });
    std::unordered_map<const layout::CGraphNode*, QColor> typeColour;
    for (size_t i = 0; i < order.size(); ++i) {
        // Only the first kPaletteSize types get a palette colour and a legend entry; the eleventh
        // commonest is drawn in the other-type grey and not listed.
        const QColor colour = i < kPaletteSize ? QColor::fromRgb(kPalette[i]) : kOtherType;
        typeColour[order[i]] = colour;
        if (i < kPaletteSize)
            colours.m_legend.push_back({std::string(order[i]->Label()), colour, counts[order[i]]});
    }
    for (const layout::CGraphNode& node : graph) {
        if (stopped())
            return TypeColours{};
        if (node.IsLiteral())
            continue;
        // A typed node takes its type's colour even when it is itself a type; only a type node
        // with no type of its own is drawn black.
        if (const layout::CGraphNode* type = TypeOf(node))
            colours.m_colours[&node] = typeColour[type];
        else if (counts.count(&node))
            colours.m_colours[&node] = kTypeNode;
    }
    return colours;
}

QString LegendHtml(const TypeColours& colours, int entries) {
    QString html;
    int shown = 0;
    for (const TypeLegendEntry& entry : colours.Legend()) {
        // A negative `entries` is never matched, so every entry shows.
        if (shown++ == entries)
            break;
        html += QStringLiteral("<span style='color:%1'>&#9632;</span>&nbsp;%2&nbsp;&nbsp;")
                    .arg(entry.colour.name(), QString::fromStdString(entry.label).toHtmlEscaped());
    }
    return html;
}

QColor TypeColours::For(const layout::CGraphNode& node) const {
    if (node.IsLiteral())
        return kLiteral;
    auto found = m_colours.find(&node);
    return found == m_colours.end() ? kUntyped : found->second;
}

}  // namespace render
