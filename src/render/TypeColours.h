#pragma once
// Colours by rdf:type for drawings too small to read: each resource is a dot
// in the colour of its type (its first "a" link), the commonest types taking
// the palette's colours in turn; a legend names them.
#include <QColor>
#include <QString>
#include <atomic>
#include <string>
#include <unordered_map>
#include <vector>

#include "layout/VisualGraph.h"

namespace render {

struct TypeLegendEntry {
    std::string label;  // the type node's label
    QColor colour;
    int count = 0;  // resources of this type
};

class TypeColours {
public:
    // `stop`, when set meanwhile, ends the work early with no colours (a
    // worker making them for a drawing that is no longer wanted).
    static TypeColours Of(const layout::VisualGraph& graph,
                          const std::atomic<bool>* stop = nullptr);

    // The dot colour of `node`: its type's colour, else a grey for untyped
    // resources, a light grey for literals and black for the types themselves.
    QColor For(const layout::CGraphNode& node) const;
    // The coloured types, commonest first.
    const std::vector<TypeLegendEntry>& Legend() const { return m_legend; }

    static constexpr int kPaletteSize = 10;

private:
    std::unordered_map<const layout::CGraphNode*, QColor> m_colours;
    std::vector<TypeLegendEntry> m_legend;
};

// The legend as rich text for a status bar: a coloured square and the type's
// label for each entry, the commonest first, at most `entries` of them.
QString LegendHtml(const TypeColours& colours, int entries = 6);

}  // namespace render
