#pragma once
// Label measuring with the label fonts of a set of drawing objects, so boxes are
// as large as the text drawn in them with a small blank on either side
// (LabelPadding). MeasureNodes uses it.
#include <QFontMetricsF>
#include <optional>

#include "layout/TextMeasurer.h"
#include "render/DrawingObjects.h"

namespace render {

class QtTextMeasurer : public layout::TextMeasurer {
public:
    // Keeps its own references to the fonts: `objects` may change afterwards.
    explicit QtTextMeasurer(const DrawingObjects& objects);

    std::optional<layout::RectF> MeasureLabel(layout::NodeKind kind, std::string_view label,
                                              layout::PointF topLeft) const override;
    bool HasBoxBorder(layout::NodeKind kind) const override;

private:
    struct Kind {
        std::shared_ptr<const QFont> font;
        std::optional<QFontMetricsF> metrics;
        bool border = false;
    };
    const Kind& For(layout::NodeKind kind) const {
        return kind == layout::NodeKind::Literal ? m_literals : m_resources;
    }
    Kind m_resources;
    Kind m_literals;
};

}  // namespace render
