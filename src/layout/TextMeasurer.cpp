/*
 * Gives FixedTextMeasurer its label rectangles: the width is the kind's character advance times
 * the label's UTF-8 character count, the height is the kind's line height.
 */
#include "layout/TextMeasurer.h"

namespace layout {

namespace {

size_t CountCharacters(std::string_view text) {
    size_t count = 0;
    // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), so "é", two bytes, counts
    // once.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

}  // namespace

std::optional<RectF> FixedTextMeasurer::MeasureLabel(NodeKind kind, std::string_view label,
                                                     PointF topLeft) const {
    const KindMetrics& metrics = Metrics(kind);
    if (!metrics.showLabel)
        return std::nullopt;
    return RectF{topLeft.x, topLeft.y,
                 metrics.charWidth * static_cast<float>(CountCharacters(label)),
                 metrics.lineHeight};
}

}  // namespace layout
