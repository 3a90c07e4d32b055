/*
 * Measures node labels for layout with the fonts the drawing will use, so boxes match the drawn
 * text. The constructor reads resource and literal settings once; MeasureLabel and HasBoxBorder
 * then pick the literal set for literal nodes and the resource set for every other kind.
 */
#include "render/QtTextMeasurer.h"

#include <QString>

#include "render/DrawGraph.h"
#include "render/LabelFont.h"

namespace render {
namespace {

void Fill(const NodeObjects& objects, std::shared_ptr<const QFont>& font,
          std::optional<QFontMetricsF>& metrics, bool& border) {
    // Metrics exist only when the kind has a label font; MeasureLabel treats their absence as
    // "cannot measure".
    font = objects.labelFont;
    if (font)
        metrics.emplace(*font);
    border = objects.fullBox != nullptr;
}

}  // namespace

QtTextMeasurer::QtTextMeasurer(const DrawingObjects& objects) {
    Fill(objects.resources, m_resources.font, m_resources.metrics, m_resources.border);
    Fill(objects.literals, m_literals.font, m_literals.metrics, m_literals.border);
}

std::optional<layout::RectF> QtTextMeasurer::MeasureLabel(layout::NodeKind kind,
                                                          std::string_view label,
                                                          layout::PointF topLeft) const {
    const Kind& k = For(kind);
    if (!k.metrics)
        return std::nullopt;
    const QString text = LabelText(label);
    // The text and a blank on either side (none for an empty label).
    // The drawing may take another face for this label (LabelFont): measure that one.
    const QFont& font = LabelFont(*k.font, text);
    // When LabelFont returns the kind's own font, the cached metrics are reused; another face gets
    // fresh metrics for each call.
    const double advance = &font == k.font.get() ? k.metrics->horizontalAdvance(text)
                                                 : QFontMetricsF(font).horizontalAdvance(text);
    // Advance 40 with padding 3 gives width 46, while an empty label gets width 0. The padding and
    // the height always come from the kind's own font.
    const float width =
        static_cast<float>(text.isEmpty() ? 0.0 : advance + 2 * LabelPadding(*k.font));
    const float height = static_cast<float>(k.metrics->height());
    return layout::RectF{topLeft.x, topLeft.y, width, height};
}

bool QtTextMeasurer::HasBoxBorder(layout::NodeKind kind) const {
    return For(kind).border;
}

}  // namespace render
