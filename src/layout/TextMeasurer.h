#pragma once
// How MeasureNodes learns the size of a label: the renderer measures with the
// label font of the node's kind (Qt font metrics); headless callers and tests
// use FixedTextMeasurer, which gives every character the same advance.
#include <optional>
#include <string_view>

#include "layout/VisualGraph.h"

namespace layout {

enum class NodeKind { Resource, Literal };

inline NodeKind KindOf(const CGraphNode& node) {
    return node.IsLiteral() ? NodeKind::Literal : NodeKind::Resource;
}

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Bounding rectangle of `label` drawn with the label font of `kind`, its
    // top-left corner at `topLeft`. Empty when that kind has no label font (its
    // label is hidden): the box then keeps its previous geometry.
    virtual std::optional<RectF> MeasureLabel(NodeKind kind, std::string_view label,
                                              PointF topLeft) const = 0;
    // True when boxes of `kind` draw a border (the style's box width is above 0);
    // MeasureNodes then adds the box margin to the width and the height.
    virtual bool HasBoxBorder(NodeKind kind) const = 0;
};

// Fixed metrics: each UTF-8 character advances `charWidth`, a label is
// `lineHeight` high (an empty label is 0 wide).
class FixedTextMeasurer : public TextMeasurer {
public:
    struct KindMetrics {
        bool showLabel = true;
        bool border = false;
        float charWidth = 6.0f;
        float lineHeight = 14.0f;
    };

    FixedTextMeasurer() = default;
    FixedTextMeasurer(KindMetrics resources, KindMetrics literals)
        : m_resources(resources), m_literals(literals) {}

    std::optional<RectF> MeasureLabel(NodeKind kind, std::string_view label,
                                      PointF topLeft) const override;
    bool HasBoxBorder(NodeKind kind) const override { return Metrics(kind).border; }

    KindMetrics& Metrics(NodeKind kind) {
        return kind == NodeKind::Literal ? m_literals : m_resources;
    }
    const KindMetrics& Metrics(NodeKind kind) const {
        return kind == NodeKind::Literal ? m_literals : m_resources;
    }

private:
    KindMetrics m_resources;
    KindMetrics m_literals{true, true, 6.0f, 14.0f};
};

}  // namespace layout
